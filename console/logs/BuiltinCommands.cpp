/*
 * Fills a command registry with commands that show or change the settings store, the loaded scene,
 * the log list and the time scale. An entry pairs a name and argument descriptions with a lambda
 * that returns the text to show. The registry checks count, type, range and choices before it
 * calls the lambda, so the lambdas test just what depends on the game's state, such as whether a
 * key or scene exists. Registration order is also the order in which help lists the commands.
 */
#include "console/logs/BuiltinCommands.h"

#include <charconv>
#include <cmath>
#include <cstdint>

#include "console/logs/CommandLine.h"
#include "console/logs/CommandRegistry.h"
#include "console/logs/LogView.h"
#include "data/SavedData.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/storage/Settings.h"
#include "engine/storage/SettingsStore.h"

namespace {

// Offers the keys unfiltered and unquoted; CommandRegistry::Complete matches them against the
// typed prefix and adds quotes where needed.
void SettingsKeys(const std::vector<std::string>&, std::vector<std::string>& out) {
  for (const engine::SettingsEntry& e : engine::Settings::Store().Entries()) out.push_back(e.key);
}

std::string Shown(const engine::SettingsEntry& e) {
  return e.isInt ? std::to_string(e.intValue) + " (int)" : CommandLine::Quote(e.text) + " (text)";
}

// The result points into `all`, so the caller has to keep that list alive while using it; prefs
// get holds it in a local. Null means no such key.
const engine::SettingsEntry* FindEntry(const std::vector<engine::SettingsEntry>& all, const std::string& key) {
  for (const engine::SettingsEntry& e : all) {
    if (e.key == key) return &e;
  }
  return nullptr;
}

// Without a precision, to_chars writes the shortest text that reads back as the same double, such
// as 0.5, whatever the locale. 32 bytes are enough for the longest such text.
std::string FloatText(double v) {
  char buffer[32];
  const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, v);
  return ec == std::errc() ? std::string(buffer, end) : std::string("?");
}

void RegisterPrefs(CommandRegistry& r) {
  r.Register({"prefs list", {}, "every saved setting, by key", [](const CommandArgs&) {
                const auto all = engine::Settings::Store().Entries();
                if (all.empty()) return CommandResult::Ok("No saved settings.");
                std::string out = std::to_string(all.size()) + " saved settings:";
                for (const auto& e : all) out += "\n" + CommandLine::Quote(e.key) + " = " + Shown(e);
                return CommandResult::Ok(out);
              }});
  CommandArg key{"key"};
  key.complete = &SettingsKeys;
  r.Register({"prefs get", {key}, "one saved setting", [](const CommandArgs& a) {
                const auto all = engine::Settings::Store().Entries();
                const engine::SettingsEntry* e = FindEntry(all, a.Word(0));
                if (!e) return CommandResult::Fail("No saved setting " + CommandLine::Quote(a.Word(0)) + ".");
                return CommandResult::Ok(CommandLine::Quote(e->key) + " = " + Shown(*e));
              }});
  CommandArg kind{"type"};
  kind.optional = true;
  kind.choices = {"int", "text"};
  r.Register({"prefs set",
              {key, CommandArg{"value"}, kind},
              "writes a setting; a whole number is stored as int unless the type says text",
              [](const CommandArgs& a) {
                const std::string& k = a.Word(0);
                const std::string& v = a.Word(1);
                long long n = 0;
                // 3000000000 parses but fails the bounds, so it is stored as text unless int was
                // asked for. The bounds also guarantee that the cast to int below keeps the value.
                const bool isNumber = ParseCommandInt(v, n) && n >= INT32_MIN && n <= INT32_MAX;
                // A given type wins over the guess: `5 text` stores text, `abc int` fails at the
                // next test, and `5` alone becomes an int.
                const bool asInt = a.Has(2) ? a.Word(2) == "int" : isNumber;
                if (asInt && !isNumber) {
                  return CommandResult::Fail("'" + v + "' is not a whole number from -2147483648 to 2147483647.");
                }
                const bool written = asInt ? engine::Settings::Store().SetInt(k, static_cast<int>(n))
                                           : engine::Settings::Store().SetString(k, v);
                if (!written) return CommandResult::Fail("The settings store refused the write (see the log).");
                return CommandResult::Ok(CommandLine::Quote(k) + " = " +
                                         (asInt ? std::to_string(n) + " (int)" : CommandLine::Quote(v) + " (text)"));
              }});
  r.Register({"prefs delete", {key}, "deletes one saved setting", [](const CommandArgs& a) {
                // Tested first so that a mistyped key is reported as a failure and not as deleted.
                if (!engine::Settings::HasKey(a.Word(0))) {
                  return CommandResult::Fail("No saved setting " + CommandLine::Quote(a.Word(0)) + ".");
                }
                engine::Settings::DeleteKey(a.Word(0));
                return CommandResult::Ok("Deleted " + CommandLine::Quote(a.Word(0)) + ".");
              }});
  r.Register({"prefs clear", {}, "erases every saved setting (asks first)", [&r](const CommandArgs&) {
                const size_t count = engine::Settings::Store().Entries().size();
                // Erases nothing yet: the lambda waits in the registry for the next line that
                // isn't blank. Execute drops an older question before it runs a command, so the
                // one asked here stays open. Capturing `r` by reference works because this command
                // is stored in `r` itself.
                r.AskConfirmation([] {
                  EraseAllSavedData();
                  return CommandResult::Ok("Erased every saved setting.");
                });
                return CommandResult::Ok("Erase all " + std::to_string(count) +
                                         " saved settings? Type yes to confirm, anything else cancels.");
              }});
}

void RegisterScene(CommandRegistry& r) {
  r.Register({"scene current", {}, "the loaded scene", [](const CommandArgs&) {
                const int index = engine::SceneManager::ActiveSceneIndex();
                if (index < 0) return CommandResult::Ok("No scene is loaded.");
                return CommandResult::Ok("Scene " + std::to_string(index) + " (" +
                                         engine::SceneManager::ActiveSceneName() + ")");
              }});
  r.Register({"scene reload", {}, "reloads the loaded scene at the end of the frame", [](const CommandArgs&) {
                const int index = engine::SceneManager::ActiveSceneIndex();
                if (index < 0) return CommandResult::Fail("No scene is loaded.");
                engine::SceneManager::LoadScene(index);
                return CommandResult::Ok("Reloading scene " + std::to_string(index) + ".");
              }});
  CommandArg index{"index", CommandArgType::Int};
  index.min = 0;
  index.max = 9999;
  index.complete = [](const std::vector<std::string>&, std::vector<std::string>& out) {
    // Scans 0 to 99 for registered scenes; a higher index, up to 9999, can still be typed by hand.
    for (int i = 0; i < 100; ++i) {
      if (engine::SceneManager::IsRegistered(i)) out.push_back(std::to_string(i));
    }
  };
  r.Register({"scene load", {index}, "loads the scene with this build index", [](const CommandArgs& a) {
                // The range check has run by now, so the value is from 0 to 9999 and fits an int.
                // An index in range may still have no scene, hence the next test.
                const int i = static_cast<int>(a.Int(0));
                if (!engine::SceneManager::IsRegistered(i)) {
                  return CommandResult::Fail("There is no scene with build index " + std::to_string(i) + ".");
                }
                engine::SceneManager::LoadScene(i);
                return CommandResult::Ok("Loading scene " + std::to_string(i) + ".");
              }});
}

}  // namespace

void RegisterBuiltinCommands(CommandRegistry& r) {
  CommandArg topic{"command"};
  topic.optional = true;
  topic.complete = [&r](const std::vector<std::string>&, std::vector<std::string>& out) {
    // First words repeat, as prefs begins five commands; Complete removes the duplicates. front()
    // relies on a name having at least one word.
    for (const Command& c : r.Commands()) out.push_back(CommandLine::Parse(c.name).words.front());
  };
  r.Register({"help", {topic}, "lists the commands, or those that begin with a word", [&r](const CommandArgs& a) {
                std::string out;
                for (const Command& c : r.Commands()) {
                  if (a.Has(0) && CommandLine::Parse(c.name).words.front() != a.Word(0)) continue;
                  out += (out.empty() ? "" : "\n") + c.Usage() + "  -  " + c.help;
                }
                // Reached just when a word was given: without one, help itself is in the list and
                // `out` has text. So Word(0), which throws on a missing argument, has something to
                // return.
                if (out.empty()) return CommandResult::Fail("No command begins with '" + a.Word(0) + "'.");
                return CommandResult::Ok(out);
              }});
  r.Register({"clear", {}, "empties the log list (the log itself is kept for bug reports)", [](const CommandArgs&) {
                LogView::ClearAll();
                return CommandResult::Ok();
              }});
  RegisterPrefs(r);
  RegisterScene(r);
  CommandArg scale{"scale", CommandArgType::Float, true};
  scale.min = 0;
  scale.max = 100;
  r.Register({"time scale", {scale}, "shows or sets the game's time scale (0 stops time)", [](const CommandArgs& a) {
                // The argument is optional, so Has comes before Float. The reply reads the scale
                // back from the engine and so shows the value in force.
                if (a.Has(0)) engine::Time::SetTimeScale(static_cast<float>(a.Float(0)));
                return CommandResult::Ok("Time scale " + FloatText(engine::Time::TimeScale()));
              }});
}
