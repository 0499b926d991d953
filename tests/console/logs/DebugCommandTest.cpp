#include <gtest/gtest.h>

#include "console/core/DebugConsole.h"
#include "console/core/Debuggable.h"
#include "console/core/ReflectionCore.h"
#include "console/logs/BuiltinCommands.h"
#include "console/logs/CommandRegistry.h"
#include "engine/core/Engine.h"

// A marked component standing in for any of the game's: the debug commands reach it only through
// the registry, like the panel.
class Dial : public engine::Component {
 public:
  float speed = 2;
  engine::Color tint{1, 1, 1, 1};
  engine::Vector3 place{0, 0, 0};
  int resets = 0;
  std::string GetLabel() const { return "dial"; }
  void Reset() { ++resets; }
  void Wipe() { ++wipes; }
  int wipes = 0;
  static inline bool muted = false;
};
DEBUGGABLE_TYPE(Dial, DEBUGGABLE_FIELD(speed, "Dial"), DEBUGGABLE_FIELD(tint, "Dial"), DEBUGGABLE_FIELD(place, "Dial"),
                DEBUGGABLE_FIELD(muted, "Dial"), DEBUGGABLE_PROPERTY(Label, "Dial"), DEBUGGABLE_ACTION(Reset, "Dial"),
                DEBUGGABLE_ACTION_CONFIRMED(Wipe, "Wipe it all?", "Dial"))

namespace {

class DebugCommandTest : public ::testing::Test {
 protected:
  void SetUp() override {
    DebugConsole::ClearForTests();
    ReflectionCore::LoadDebuggableData({{"dial_module", {DebuggableTypeOf<Dial>()}}});
    RegisterConsoleCommands(registry);
  }
  void TearDown() override { DebugConsole::ClearForTests(); }
  CommandResult Run(const std::string& line) { return registry.Execute(line); }
  engine::Runtime runtime;
  CommandRegistry registry;
};

TEST_F(DebugCommandTest, ListGetSetAndInvokeGoThroughTheRegistry) {
  EXPECT_NE(Run("debug list").output.find("speed (float)"), std::string::npos);
  EXPECT_NE(Run("debug list Dial").output.find("Label (text, read-only)"), std::string::npos);
  EXPECT_FALSE(Run("debug get Dial speed").ok) << "no live Dial yet";

  Dial* dial = engine::GameObject::Create("Dial")->AddComponent<Dial>();
  struct Case {
    const char* line;
    bool ok;
    const char* output;
  };
  const Case cases[] = {
      {"debug get Dial speed", true, "speed = 2"},
      {"debug set Dial speed 3.5", true, "speed = 3.5"},
      {"debug set Dial speed fast", false, "'fast' is not a finite number for speed."},
      {"debug set Dial speed nan", false, "'nan' is not a finite number for speed."},
      // Beyond the float range: an infinity in the member, refused like any other non-number.
      {"debug set Dial speed 1e39", false, "'1e39' is not a finite number for speed."},
      {"debug set Dial speed -1e39", false, "'-1e39' is not a finite number for speed."},
      {"debug set Dial speed +-7", false, "'+-7' is not a finite number for speed."},
      {"debug set Dial tint 1e39,0,0,1", false, "'1e39,0,0,1' is not #RRGGBB[AA] or r,g,b,a for tint."},
      {"debug set Dial place 1,,2,3", false, "'1,,2,3' is not x,y,z for place."},
      {"debug set Dial place 1,2,", false, "'1,2,' is not x,y,z for place."},
      {"debug set Dial place 1e39,0,0", false, "'1e39,0,0' is not x,y,z for place."},
      {"debug set Dial tint #FF000080", true, "tint = #FF000080"},
      {"debug set Dial tint 0,1,0,1", true, "tint = #00FF00FF"},
      {"debug set Dial place 1,2", false, "'1,2' is not x,y,z for place."},
      {"debug set Dial place \"1, 2, 3\"", true, "place = 1,2,3"},
      {"debug set Dial muted yes", true, "muted = true"},
      {"debug set Dial Label other", false, "Label is read-only."},
      {"debug invoke Dial speed", false, "speed is not an action."},
      {"debug invoke Dial Reset", true, "Ran Reset."},
      {"debug get Dial nothing", false, "No item nothing in group Dial (see debug list)."},
  };
  for (const Case& c : cases) {
    const CommandResult r = Run(c.line);
    EXPECT_EQ(r.ok, c.ok) << c.line;
    EXPECT_EQ(r.output, c.output) << c.line;
  }
  EXPECT_FLOAT_EQ(dial->speed, 3.5f);
  EXPECT_EQ(dial->place, engine::Vector3(1, 2, 3));
  EXPECT_TRUE(Dial::muted);
  EXPECT_EQ(dial->resets, 1);
  Dial::muted = false;

  // An action whose mark asks first runs only after "yes".
  EXPECT_EQ(Run("debug invoke Dial Wipe").output, "Wipe: Wipe it all? Type yes to confirm, anything else cancels.");
  EXPECT_EQ(dial->wipes, 0);
  Run("no");
  EXPECT_EQ(dial->wipes, 0);
  Run("debug invoke Dial Wipe");
  EXPECT_EQ(Run("yes").output, "Ran Wipe.");
  EXPECT_EQ(dial->wipes, 1);

  // Completion offers the groups, then the items of the typed group.
  EXPECT_EQ(registry.Complete("debug get D").line, "debug get Dial ");
  EXPECT_EQ(registry.Complete("debug get Dial sp").line, "debug get Dial speed ");
  EXPECT_EQ(registry.Complete("debug get \"Di").line, "debug get Dial ");
}

TEST_F(DebugCommandTest, OverlayCommandsSaySoWithoutAnOverlay) {
  const CommandResult r = Run("overlay preset fps_full");
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.output, "The performance overlay is not running.");
  // The name is checked even while no overlay runs: fps_full gets as far as the overlay message,
  // an unknown name gets the usage.
  EXPECT_FALSE(Run("overlay preset fastest").ok) << "only the presets' names";
  EXPECT_NE(Run("overlay preset fastest").output.find("Usage: overlay preset"), std::string::npos);
}

}  // namespace
