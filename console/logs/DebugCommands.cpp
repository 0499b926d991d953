#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "console/core/DebugConsole.h"
#include "console/logs/BuiltinCommands.h"
#include "console/logs/CommandLine.h"
#include "console/logs/CommandRegistry.h"
#include "console/performance/PerformanceManager.h"
#include "engine/core/Engine.h"

// The console's `debug` commands reach marked members only through the registry, by group and item
// name, exactly as the panel's widgets do; the `overlay` commands drive the performance overlay.

namespace {

// Uses the shortest decimal text that reads back as the same double, so 2.5 gives "2.5" and 3
// gives "3". The longest such text is 24 characters, which fits the buffer.
std::string Number(double v) {
  char buffer[32];
  const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, v);
  // to_chars writes no terminating zero, so the string is built from the range it filled.
  return ec == std::errc() ? std::string(buffer, end) : std::string("?");
}

// A number a float member can hold: finite and within the float range, so the narrowing is exact
// enough and never undefined (1e39 would become an infinity).
bool ParseFloatValue(std::string_view text, float& out) {
  double d = 0;
  if (!ParseCommandFloat(text, d) || std::fabs(d) > std::numeric_limits<float>::max()) return false;
  out = static_cast<float>(d);
  return true;
}

// Several numbers in one word: "1,2,3" (commas, with spaces beside them if wished) or "1 2 3"
// (spaces only). An empty part ("1,,2") is refused rather than skipped.
bool ParseNumbers(const std::string& text, float* out, size_t count) {
  std::vector<std::string_view> parts;
  const std::string_view all(text);
  const auto trimmed = [](std::string_view part) {
    const size_t first = part.find_first_not_of(' ');
    if (first == std::string_view::npos) return std::string_view();
    return part.substr(first, part.find_last_not_of(' ') - first + 1);
  };
  if (all.find(',') != std::string_view::npos) {
    size_t start = 0;
    while (true) {
      const size_t comma = all.find(',', start);
      parts.push_back(
          trimmed(all.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start)));
      if (comma == std::string_view::npos) break;
      start = comma + 1;
    }
  } else {
    for (size_t start = all.find_first_not_of(' '); start != std::string_view::npos;
         start = all.find_first_not_of(' ', start)) {
      const size_t end = std::min(all.find(' ', start), all.size());
      parts.push_back(all.substr(start, end - start));
      start = end;
    }
  }
  if (parts.size() != count) return false;
  for (size_t i = 0; i < count; ++i) {
    if (parts[i].empty() || !ParseFloatValue(parts[i], out[i])) return false;
  }
  return true;
}

// Gives the label that debug list prints after an item. A type_index cannot be a switch case,
// hence the chain; a type without a line here is listed as "other".
std::string TypeName(std::type_index t) {
  if (t == typeid(bool)) return "bool";
  if (t == typeid(int)) return "int";
  if (t == typeid(float)) return "float";
  if (t == typeid(std::string)) return "text";
  if (t == typeid(engine::Color)) return "colour";
  if (t == typeid(engine::Vector2)) return "vector2";
  if (t == typeid(engine::Vector3)) return "vector3";
  if (t == typeid(JoystickData)) return "joystick";
  if (t == typeid(ZoomSliderData)) return "slider";
  if (t == typeid(DebugAction)) return "action";
  return "other";
}

// std::visit picks the overload for the alternative the value holds. Vectors and joysticks come
// out as comma-separated numbers and a slider as its bare value, the shapes ParseValue takes, so a
// printed value can be typed back in that form. A new alternative in DebugValue needs an overload
// here.
std::string ValueText(const DebugValue& v) {
  struct Visitor {
    std::string operator()(std::monostate) const { return "(none)"; }
    std::string operator()(bool b) const { return b ? "true" : "false"; }
    std::string operator()(int i) const { return std::to_string(i); }
    std::string operator()(float f) const { return Number(f); }
    std::string operator()(const std::string& s) const { return CommandLine::Quote(s); }
    std::string operator()(const engine::Color& c) const { return "#" + c.ToHex(true); }
    std::string operator()(const engine::Vector2& p) const { return Number(p.x) + "," + Number(p.y); }
    std::string operator()(const engine::Vector3& p) const {
      return Number(p.x) + "," + Number(p.y) + "," + Number(p.z);
    }
    std::string operator()(const JoystickData& j) const { return Number(j.value.x) + "," + Number(j.value.y); }
    std::string operator()(const ZoomSliderData& z) const { return Number(z.value); }
    std::string operator()(const DebugAny&) const { return "(no text form)"; }
  };
  return std::visit(Visitor{}, v);
}

// Parses a typed value for an item of type t; false when the text does not fit the type.
bool ParseValue(std::type_index t, const std::string& text, DebugValue& out) {
  if (t == typeid(bool)) {
    bool b = false;
    if (!ParseCommandBool(text, b)) return false;
    out = b;
  } else if (t == typeid(int)) {
    long long n = 0;
    if (!ParseCommandInt(text, n) || n < INT32_MIN || n > INT32_MAX) return false;
    out = static_cast<int>(n);
  } else if (t == typeid(float) || t == typeid(ZoomSliderData)) {
    float f = 0;
    if (!ParseFloatValue(text, f)) return false;
    if (t == typeid(float)) {
      out = f;
    } else {
      out = ZoomSliderData{f};
    }
  } else if (t == typeid(std::string)) {
    out = text;
  } else if (t == typeid(engine::Color)) {
    engine::Color c;
    float f[4];
    if (engine::Color::TryParseHex(text, c)) {
      out = c;
    } else if (ParseNumbers(text, f, 4)) {
      out = engine::Color{f[0], f[1], f[2], f[3]};
    } else {
      return false;
    }
  } else if (t == typeid(engine::Vector2) || t == typeid(JoystickData)) {
    float f[2];
    if (!ParseNumbers(text, f, 2)) return false;
    if (t == typeid(engine::Vector2)) {
      out = engine::Vector2(f[0], f[1]);
    } else {
      out = JoystickData{{f[0], f[1]}};
    }
  } else if (t == typeid(engine::Vector3)) {
    float f[3];
    if (!ParseNumbers(text, f, 3)) return false;
    out = engine::Vector3(f[0], f[1], f[2]);
  } else {
    return false;
  }
  return true;
}

// The wording completes the refusal in debug set, such as "'abc' is not a whole number for" and
// the item's name. Keep the branches in step with ParseValue, or the message will ask for a form
// that is refused.
const char* Form(std::type_index t) {
  if (t == typeid(bool)) return "true or false";
  if (t == typeid(int)) return "a whole number";
  if (t == typeid(float) || t == typeid(ZoomSliderData)) return "a finite number";
  if (t == typeid(engine::Color)) return "#RRGGBB[AA] or r,g,b,a";
  if (t == typeid(engine::Vector2) || t == typeid(JoystickData)) return "x,y";
  if (t == typeid(engine::Vector3)) return "x,y,z";
  return "text";
}

// The object an instance item acts on: the first live object of its type, as the panel uses.
engine::Object* TargetOf(const PropertyMeta& meta, std::string* error) {
  // A static item has no object, so null is the right answer here and error stays empty. Callers
  // must therefore test the error text and not the pointer.
  if (meta.isStatic) return nullptr;
  if (!engine::Runtime::HasCurrent()) {
    *error = "No scene is running.";
    return nullptr;
  }
  engine::Object* target = engine::Runtime::Current().FindFirstObjectOfType(meta.targetType);
  if (!target) *error = "No live object carries " + meta.propertyName + ".";
  return target;
}

// Completes the group word. It needs no earlier words, so that parameter is ignored.
void Groups(const std::vector<std::string>&, std::vector<std::string>& out) {
  for (const auto& [name, group] : DebugConsole::Groups()) out.push_back(name);
}

// Completes the item word from the group typed before it, before[0]. With no group yet, or an
// unknown one, it offers nothing.
void Items(const std::vector<std::string>& before, std::vector<std::string>& out) {
  if (before.empty()) return;
  const DebugGroup* group = DebugConsole::Groups().Find(before[0]);
  if (!group) return;
  for (const auto& [name, meta] : *group) out.push_back(name);
}

// Returns null and fills failure when the group and item words match nothing; on success failure
// is left as it was. Handlers return failure at once on null, so code after that check may use the
// pointer freely.
const PropertyMeta* FindItem(const CommandArgs& a, CommandResult& failure) {
  const PropertyMeta* meta = DebugConsole::Find(a.Word(0), a.Word(1));
  if (!meta) {
    failure = CommandResult::Fail("No item " + CommandLine::Quote(a.Word(1)) + " in group " +
                                  CommandLine::Quote(a.Word(0)) + " (see debug list).");
  }
  return meta;
}

void RegisterDebug(CommandRegistry& r) {
  CommandArg group{"group"};
  group.complete = &Groups;
  CommandArg optionalGroup = group;
  optionalGroup.optional = true;
  CommandArg item{"item"};
  item.complete = &Items;

  r.Register(
      {"debug list", {optionalGroup}, "the console's items by group, with their types", [](const CommandArgs& a) {
         std::string out;
         for (const auto& [name, items] : DebugConsole::Groups()) {
           if (a.Has(0) && name != a.Word(0)) continue;
           out += (out.empty() ? "" : "\n") + CommandLine::Quote(name) + ":";
           for (const auto& [itemName, meta] : items) {
             out += "\n  " + CommandLine::Quote(itemName) + " (" + TypeName(meta.propertyType) +
                    (meta.IsReadOnly() ? ", read-only" : "") + (meta.isStatic ? ", static" : "") + ")";
           }
         }
         if (out.empty()) {
           return a.Has(0) ? CommandResult::Fail("No group " + CommandLine::Quote(a.Word(0)) + ".")
                           : CommandResult::Ok("The console has no items yet.");
         }
         return CommandResult::Ok(out);
       }});
  r.Register({"debug get", {group, item}, "reads one item", [](const CommandArgs& a) {
                CommandResult failure;
                const PropertyMeta* meta = FindItem(a, failure);
                if (!meta) return failure;
                if (!meta->Get) return CommandResult::Fail(CommandLine::Quote(a.Word(1)) + " cannot be read.");
                std::string error;
                engine::Object* target = TargetOf(*meta, &error);
                if (!error.empty()) return CommandResult::Fail(error);
                return CommandResult::Ok(CommandLine::Quote(a.Word(1)) + " = " + ValueText(meta->Get(target)));
              }});
  r.Register({"debug set",
              {group, item, CommandArg{"value"}},
              "writes one item (colours #RRGGBBAA, vectors x,y,z)",
              [](const CommandArgs& a) {
                CommandResult failure;
                const PropertyMeta* meta = FindItem(a, failure);
                if (!meta) return failure;
                if (!meta->Set) return CommandResult::Fail(CommandLine::Quote(a.Word(1)) + " is read-only.");
                DebugValue value;
                if (!ParseValue(meta->propertyType, a.Word(2), value)) {
                  return CommandResult::Fail("'" + a.Word(2) + "' is not " + Form(meta->propertyType) + " for " +
                                             CommandLine::Quote(a.Word(1)) + ".");
                }
                std::string error;
                engine::Object* target = TargetOf(*meta, &error);
                if (!error.empty()) return CommandResult::Fail(error);
                meta->Set(target, value);
                const DebugValue now = meta->Get ? meta->Get(target) : value;
                return CommandResult::Ok(CommandLine::Quote(a.Word(1)) + " = " + ValueText(now));
              }});
  r.Register(
      {"debug invoke", {group, item}, "runs one action (asks first when its mark says so)", [&r](const CommandArgs& a) {
         CommandResult failure;
         const PropertyMeta* meta = FindItem(a, failure);
         if (!meta) return failure;
         if (!meta->Invoke) return CommandResult::Fail(CommandLine::Quote(a.Word(1)) + " is not an action.");
         std::string error;
         engine::Object* target = TargetOf(*meta, &error);
         if (!error.empty()) return CommandResult::Fail(error);
         const std::string ran = "Ran " + CommandLine::Quote(a.Word(1)) + ".";
         if (meta->confirmation.empty()) {
           meta->Invoke(target);
           return CommandResult::Ok(ran);
         }
         const DebugInvoker invoke = meta->Invoke;
         const engine::Ref<engine::Object> kept(target);
         const bool needsTarget = !meta->isStatic;
         r.AskConfirmation([invoke, kept, needsTarget, ran] {
           if (needsTarget && !kept) return CommandResult::Fail("The target is gone; nothing ran.");
           invoke(kept.Get());
           return CommandResult::Ok(ran);
         });
         return CommandResult::Ok(CommandLine::Quote(a.Word(1)) + ": " + meta->confirmation +
                                  " Type yes to confirm, anything else cancels.");
       }});
}

// Indexed by the numeric value of ModulePreset, so the order must follow that enum: both overlay
// preset and overlay mode cast between index and preset. Too few names would leave null pointers
// at the end, which the string comparison below cannot take.
const char* const kPresetNames[PerformanceManager::kPresetCount] = {
    "fps_basic",
    "fps_text",
    "fps_full",
    "fps_text_ram_text",
    "fps_full_ram_text",
    "fps_full_ram_full",
    "fps_text_ram_text_audio_text",
    "fps_full_ram_text_audio_text",
    "fps_full_ram_full_audio_text",
    "fps_full_ram_full_audio_full",
    "fps_full_ram_full_audio_full_advanced_full",
    "fps_basic_advanced_full",
};

// Current() is called only when a scene runs. No scene and no manager in the scene give the same
// failure, and callers return it when the result is null.
PerformanceManager* Overlay(CommandResult& failure) {
  PerformanceManager* m =
      engine::Runtime::HasCurrent() ? engine::Runtime::Current().FindFirstObjectOfType<PerformanceManager>() : nullptr;
  if (!m) failure = CommandResult::Fail("The performance overlay is not running.");
  return m;
}

void RegisterOverlay(CommandRegistry& r) {
  CommandArg preset{"preset"};
  // The choices come from the same table the handler searches, so the offered words and the
  // matched ones cannot drift apart.
  preset.choices.assign(std::begin(kPresetNames), std::end(kPresetNames));
  r.Register({"overlay preset", {preset}, "shows the overlay's modules as the preset says", [](const CommandArgs& a) {
                CommandResult failure;
                PerformanceManager* m = Overlay(failure);
                if (!m) return failure;
                for (int i = 0; i < PerformanceManager::kPresetCount; ++i) {
                  // The names differ, so at most one index matches: "fps_full" is entry 2 and
                  // becomes the preset with value 2.
                  if (a.Word(0) == kPresetNames[i]) m->SetPreset(static_cast<PerformanceManager::ModulePreset>(i));
                }
                return CommandResult::Ok("Overlay preset " + a.Word(0) + ".");
              }});
  r.Register({"overlay toggle", {}, "shows or hides the overlay (Ctrl+H)", [](const CommandArgs&) {
                CommandResult failure;
                PerformanceManager* m = Overlay(failure);
                if (!m) return failure;
                m->ToggleActive();
                // Asked after the toggle, so the reply names the new state.
                return CommandResult::Ok(m->IsActive() ? "Overlay shown." : "Overlay hidden.");
              }});
  r.Register({"overlay mode", {}, "cycles the overlay's presets (Ctrl+G)", [](const CommandArgs&) {
                CommandResult failure;
                PerformanceManager* m = Overlay(failure);
                if (!m) return failure;
                m->ToggleModes();
                // CurrentPreset is read after ToggleModes has moved on, so the name is that of the
                // preset now showing.
                return CommandResult::Ok(std::string("Overlay preset ") +
                                         kPresetNames[static_cast<int>(m->CurrentPreset())] + ".");
              }});
}

}  // namespace

void RegisterConsoleCommands(CommandRegistry& registry) {
  RegisterDebug(registry);
  RegisterOverlay(registry);
}
