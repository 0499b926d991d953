#include <gtest/gtest.h>

#include <cmath>

#include "console/logs/BuiltinCommands.h"
#include "console/logs/CommandLine.h"
#include "console/logs/CommandRegistry.h"
#include "data/DataBankSaver.h"
#include "data/DataProvider.h"
#include "data/TempSettings.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"

namespace {

TEST(CommandLineTest, SplitsWordsAndKeepsQuotedSpaces) {
  struct Case {
    const char* text;
    std::vector<std::string> words;
    bool endsInSpace;
  };
  // Backslash escapes work inside double quotes but stay literal inside single ones. A quoted part
  // joins the characters it touches, so ab"c d"e is one word, and an empty pair of quotes still
  // counts as a word. The trailing-space flag tells a finished last word from one still being
  // typed.
  const Case cases[] = {
      {"", {}, false},
      {"help", {"help"}, false},
      {"  prefs   set a 5 ", {"prefs", "set", "a", "5"}, true},
      {"prefs set \"my key\" 'two words'", {"prefs", "set", "my key", "two words"}, false},
      {"say \"a \\\"quoted\\\" \\\\ word\"", {"say", "a \"quoted\" \\ word"}, false},
      {"say 'no \\escape'", {"say", "no \\escape"}, false},
      {"x \"\"", {"x", ""}, false},
      {"ab\"c d\"e", {"abc de"}, false},
  };
  for (const Case& c : cases) {
    const CommandLine line = CommandLine::Parse(c.text);
    EXPECT_TRUE(line.error.empty()) << c.text;
    EXPECT_EQ(line.words, c.words) << c.text;
    EXPECT_EQ(line.endsInSpace, c.endsInSpace) << c.text;
  }
  EXPECT_EQ(CommandLine::Parse("prefs set \"open").error, "unterminated quote");
  // Quote has to be the inverse of Parse for one word, including the empty word, which would
  // vanish if it were not quoted.
  for (const char* word : {"plain", "two words", "a\"b", "back\\slash", ""}) {
    EXPECT_EQ(CommandLine::Parse(CommandLine::Quote(word)).words, std::vector<std::string>{word}) << word;
  }
}

TEST(CommandLineTest, NumbersTakeTheWholeTextAndStayFinite) {
  long long i = 0;
  double d = 0;
  EXPECT_TRUE(ParseCommandInt("-42", i));
  EXPECT_EQ(i, -42);
  EXPECT_TRUE(ParseCommandInt("+7", i));
  for (const char* bad : {"", "4x", "1.5", " 3", "99999999999999999999", "+", "+-5", "++5", "--5"})
    EXPECT_FALSE(ParseCommandInt(bad, i)) << bad;
  EXPECT_TRUE(ParseCommandFloat("0.25", d));
  EXPECT_EQ(d, 0.25);
  for (const char* bad : {"nan", "inf", "-inf", "1e999", "1,5", "0.5s", "", "+-0.5", "++1"})
    EXPECT_FALSE(ParseCommandFloat(bad, d)) << bad;
}

// Each test gets a fresh registry, but the time scale is static and would carry over, so it is put
// back to 1 both before and after.
class CommandFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterBuiltinCommands(registry);
    engine::Time::SetTimeScale(1);
  }
  void TearDown() override { engine::Time::SetTimeScale(1); }
  CommandResult Run(const std::string& line) { return registry.Execute(line); }
  CommandRegistry registry;
};

TEST_F(CommandFixture, BadArgumentsGiveTheUsageAndRunNothing) {
  struct Case {
    const char* line;
    const char* expected;  // part of the output
  };
  // The rows go through the separate refusals: wrong kind, out of range, too many or missing
  // arguments, a word outside a fixed choice, an unreadable line and an unknown command. A bare
  // group name such as prefs lists its subcommands and still counts as not ok.
  const Case cases[] = {
      {"time scale abc", "'abc' is not a finite number for <scale>"},
      {"time scale nan", "not a finite number"},
      {"time scale inf", "not a finite number"},
      {"time scale 101", "<scale> must be from 0 to 100, not 101"},
      {"time scale -0.5", "must be from 0 to 100"},
      {"time scale 1 2", "too many arguments ('2')"},
      {"scene load 1.5", "'1.5' is not a whole number for <index>"},
      {"scene load", "missing <index>"},
      {"prefs set onlykey", "missing <value>"},
      {"prefs set k v float", "'float' is not one of int, text for <type>"},
      {"prefs set k \"unclosed", "Cannot read the line: unterminated quote"},
      {"warp 9", "Unknown command 'warp'"},
      {"prefs", "prefs list"},
  };
  for (const Case& c : cases) {
    const CommandResult r = Run(c.line);
    EXPECT_FALSE(r.ok) << c.line;
    EXPECT_NE(r.output.find(c.expected), std::string::npos) << c.line << " gave: " << r.output;
  }
  EXPECT_EQ(engine::Time::TimeScale(), 1) << "no refused line changed the time scale";
  EXPECT_NE(Run("time scale 1 2").output.find("Usage: time scale [scale]"), std::string::npos);
}

TEST_F(CommandFixture, TimeScaleIsSetAndShown) {
  EXPECT_TRUE(Run("time scale 0.5").ok);
  // 0.5 is exact in binary, so comparing float with == is sound here.
  EXPECT_EQ(engine::Time::TimeScale(), 0.5f);
  EXPECT_EQ(Run("time scale").output, "Time scale 0.5");
  // Zero is the lower end of the allowed range and must be accepted.
  EXPECT_TRUE(Run("time scale 0").ok);
  EXPECT_EQ(engine::Time::TimeScale(), 0);
}

TEST_F(CommandFixture, SceneLoadRefusesAnUnknownIndexAndLoadsAKnownOne) {
  engine::SceneManager::Clear();
  int built = 0;
  engine::SceneManager::Register(0, "First", [&] { ++built; });
  engine::Runtime runtime;
  engine::SceneManager::LoadSceneNow(0);
  EXPECT_EQ(Run("scene current").output, "Scene 0 (First)");
  const CommandResult refused = Run("scene load 3");
  EXPECT_FALSE(refused.ok);
  EXPECT_EQ(refused.output, "There is no scene with build index 3.");
  EXPECT_FALSE(Run("scene load -1").ok);
  // The step gives a load that was queued in spite of the refusal the chance to run before the
  // count is read.
  runtime.Step(1.0f / 60);
  EXPECT_EQ(built, 1) << "a refused load loads nothing";
  EXPECT_TRUE(Run("scene reload").ok);
  runtime.Step(1.0f / 60);
  EXPECT_EQ(built, 2);
  // One load comes from LoadSceneNow and one from the reload; the two refused indices add nothing.
  EXPECT_EQ(engine::SceneManager::LoadCount(), 2);
  // The registered builder holds a reference to the local counter, so it must be gone from the
  // static scene list before this function returns.
  engine::SceneManager::Clear();
}

TEST_F(CommandFixture, PrefsSetSurvivesARelaunchAndTypesAreKept) {
  TempSettings settings;
  EXPECT_TRUE(Run("prefs set MoneyAmount 250").ok);
  EXPECT_TRUE(Run("prefs set Name \"Tide breaker\"").ok);
  // Without a type the value decides: 250 is stored as int and the quoted name as text. Naming
  // text here keeps the leading zeros, which an int would lose.
  EXPECT_TRUE(Run("prefs set Code 0042 text").ok);
  EXPECT_FALSE(Run("prefs set Big 99999999999 int").ok) << "outside int";
  EXPECT_FALSE(Run("prefs set Word abc int").ok);
  settings.Relaunch();
  EXPECT_EQ(engine::Settings::GetInt("MoneyAmount"), 250);
  EXPECT_EQ(Run("prefs get MoneyAmount").output, "MoneyAmount = 250 (int)");
  EXPECT_EQ(Run("prefs get Name").output, "Name = \"Tide breaker\" (text)");
  EXPECT_EQ(Run("prefs get Code").output, "Code = 0042 (text)");
  EXPECT_FALSE(Run("prefs get Missing").ok);
  // The list is ordered by key, not by the order of the set commands, where Code came last.
  EXPECT_EQ(Run("prefs list").output,
            "3 saved settings:\nCode = 0042 (text)\nMoneyAmount = 250 (int)\nName = \"Tide breaker\" (text)");
  EXPECT_TRUE(Run("prefs delete Code").ok);
  EXPECT_FALSE(Run("prefs delete Code").ok);
  // A key is data, never SQL.
  EXPECT_TRUE(Run("prefs set \"x'); DROP TABLE settings; --\" 1").ok);
  settings.Relaunch();
  EXPECT_EQ(engine::Settings::GetInt("x'); DROP TABLE settings; --"), 1);
  EXPECT_EQ(engine::Settings::GetInt("MoneyAmount"), 250);
}

TEST_F(CommandFixture, PrefsClearAsksAndTheEraseSticksThroughFocusLossAndRelaunch) {
  TempSettings settings;
  DataProvider<int>::SetValue("SizeStep", 4);
  DataBankSaver<int>::RegisterKeyForPersistence("SizeStep");
  // Changing the value after registration gives the saver something newer than the 4 it was
  // registered with, so a write on focus loss would be noticed.
  DataProvider<int>::SetValue("SizeStep", 5);
  engine::Settings::SetInt("CurrentLevel", 3);

  CommandResult asked = Run("prefs clear");
  EXPECT_TRUE(asked.ok);
  EXPECT_NE(asked.output.find("Type yes to confirm"), std::string::npos);
  // The waiting question takes the next line, whatever it is. Only the first ten characters are
  // compared, the length of "Cancelled.".
  EXPECT_EQ(Run("prefs list").output.substr(0, 10), "Cancelled.") << "any other line cancels";
  EXPECT_EQ(engine::Settings::GetInt("CurrentLevel"), 3);

  Run("prefs clear");
  EXPECT_EQ(Run("no").output, "Cancelled.");
  EXPECT_TRUE(engine::Settings::HasKey("CurrentLevel"));

  // The two earlier questions were used up by their cancellations, so yes needs a new one to
  // answer.
  Run("prefs clear");
  EXPECT_TRUE(Run("yes").ok);
  EXPECT_FALSE(engine::Settings::HasKey("CurrentLevel"));
  engine::Application::NotifyFocus(false);  // the saver used to write its table back here
  EXPECT_FALSE(engine::Settings::HasKey(DataBankSaver<int>::DataBankSaveKey()));
  settings.Relaunch();
  EXPECT_TRUE(settings.Store().Entries().empty());
  EXPECT_FALSE(DataBankSaver<int>::IsInitialized());
}

TEST_F(CommandFixture, CompletionOffersCommandsAndArguments) {
  TempSettings settings;
  engine::Settings::SetInt("MoneyAmount", 1);
  engine::Settings::SetInt("MusicOn", 1);
  engine::Settings::SetString("My Key", "v");
  struct Case {
    const char* typed;
    const char* line;
    std::vector<std::string> candidates;
  };
  const Case cases[] = {
      {"pr", "prefs ", {"prefs"}},
      {"prefs ", "prefs ", {"clear", "delete", "get", "list", "set"}},
      {"prefs d", "prefs delete ", {"delete"}},
      {"prefs get M", "prefs get M", {"MoneyAmount", "MusicOn", "My Key"}},
      {"prefs get Mo", "prefs get MoneyAmount ", {"MoneyAmount"}},
      {"prefs get My", "prefs get \"My Key\" ", {"My Key"}},
      {"prefs set k v ", "prefs set k v ", {"int", "text"}},
      {"prefs set k v te", "prefs set k v text ", {"text"}},
      {"time s", "time scale ", {"scale"}},
      {"zzz", "zzz", {}},
      {"help ti", "help time ", {"time"}},
      // Inside an open quote the word still completes; a shared start keeps the quote open.
      {"prefs get \"My", "prefs get \"My Key\" ", {"My Key"}},
      {"prefs get 'Mo", "prefs get MoneyAmount ", {"MoneyAmount"}},
      {"prefs get \"M", "prefs get \"M", {"MoneyAmount", "MusicOn", "My Key"}},
  };
  for (const Case& c : cases) {
    const CommandCompletion done = registry.Complete(c.typed);
    EXPECT_EQ(done.line, c.line) << c.typed;
    EXPECT_EQ(done.candidates, c.candidates) << c.typed;
  }
}

TEST(CommandHistoryTest, BrowsesBackAndForthAndKeepsTheDraft) {
  CommandHistory history;
  EXPECT_EQ(history.Previous("draft"), "draft") << "nothing to go back to";
  history.Add("help");
  history.Add("time scale 2");
  history.Add("time scale 2");
  history.Add("   ");
  // The repeated line is stored once and the blank one not at all.
  EXPECT_EQ(history.Lines(), (std::vector<std::string>{"help", "time scale 2"}));
  // The first step back from the input line keeps the text passed in, here "pre", as the draft
  // that Next returns at the end.
  EXPECT_EQ(history.Previous("pre"), "time scale 2");
  EXPECT_EQ(history.Previous("time scale 2"), "help");
  EXPECT_EQ(history.Previous("help"), "help") << "stops at the oldest";
  EXPECT_EQ(history.Next("help"), "time scale 2");
  EXPECT_EQ(history.Next("time scale 2"), "pre") << "past the newest the draft comes back";
  EXPECT_EQ(history.Next("pre"), "pre");
  for (int i = 0; i < 150; ++i) history.Add("line " + std::to_string(i));
  EXPECT_EQ(history.Lines().size(), CommandHistory::kCapacity);
  EXPECT_EQ(history.Lines().front(), "line 50");
}

}  // namespace
