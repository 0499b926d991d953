// The overlay as the game builds it, stepped by hand. The frame clock reads the engine's frame
// time here, so every frame lasts exactly what the test says.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "console/core/ModuleLink.h"
#include "console/core/PerformanceModule.h"
#include "console/core/ToviConsole.h"
#include "console/performance/PerformanceManager.h"
#include "console/performance/Performance_AudioGraph.h"
#include "console/performance/Performance_AudioManager.h"
#include "console/performance/Performance_AudioMonitor.h"
#include "console/performance/Performance_AudioText.h"
#include "console/performance/Performance_FloatString.h"
#include "console/performance/Performance_FpsGraph.h"
#include "console/performance/Performance_FpsManager.h"
#include "console/performance/Performance_FpsMonitor.h"
#include "console/performance/Performance_FpsText.h"
#include "console/performance/Performance_FrameClock.h"
#include "console/performance/Performance_IntString.h"
#include "console/performance/Performance_RamGraph.h"
#include "console/performance/Performance_RamManager.h"
#include "console/performance/Performance_RamMonitor.h"
#include "console/performance/Performance_RamText.h"
#include "content/ConsoleContent.h"
#include "content/PerformanceContent.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSynth.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/platform/Platform.h"
#include "engine/render/Camera.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiMaterial.h"

namespace {

using engine::Input;
using engine::Key;
using engine::Vector2;
using Manager = PerformanceManager;
using State = PerformanceManager::ModuleState;
using Preset = PerformanceManager::ModulePreset;
using Position = PerformanceManager::ModulePosition;
using Type = PerformanceManager::ModuleType;

constexpr float kFrame = 1.0f / 64;  // exact in binary: 64 fps truncates and rounds to 64

struct States {
  State fps, ram, audio;
  bool operator==(const States&) const = default;
};
// GoogleTest finds this operator next to the type and uses it to print both sides of a failed
// comparison as three numbers, in the order frame rate, memory, audio.
std::ostream& operator<<(std::ostream& out, const States& s) {
  return out << static_cast<int>(s.fps) << "/" << static_cast<int>(s.ram) << "/" << static_cast<int>(s.audio);
}

// Holds a runtime, a headless platform attached to it and the overlay under test. Members are
// destroyed in reverse order, so the platform goes before the runtime it was attached to. The
// manager pointer does not own its object.
class Overlay : public testing::Test {
 protected:
  void SetUp() override {
    // SDL reads this variable when it starts audio, so it has to be set before the platform is
    // created. The dummy driver needs no sound device.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    engine::AudioMixer::Close();
    // With engine time as the source, the seconds given to Step decide the measured frame rate.
    // TearDown puts the wall clock back because the setting outlives the fixture.
    Performance_FrameClock::SetSource(Performance_FrameClock::Source::EngineTime);
    Input::Reset();
    engine::PlatformConfig config;
    config.headless = true;
    std::string error;
    platform = engine::Platform::Create(config, &error);
    // A fatal failure here leaves SetUp and skips the test body, but TearDown still runs, then
    // with logId at its initial -1.
    ASSERT_NE(platform, nullptr) << error;
    platform->Attach(runtime);
    // The listener captures the fixture and fills its warnings list, so it must be removed before
    // the fixture dies. TearDown does that first.
    logId = engine::Log::AddListener([this](engine::LogType type, std::string_view message) {
      if (type == engine::LogType::Warning) warnings.emplace_back(message);
    });
  }
  void TearDown() override {
    engine::Log::RemoveListener(logId);
    Input::Reset();
    engine::AudioMixer::Close();
    Performance_FrameClock::SetSource(Performance_FrameClock::Source::WallClock);
  }

  // The overlay, initialised by its first frame.
  Manager& Build() {
    // Building only creates the objects; initialisation waits for the first frame. Tests of
    // settings made before that frame call the content function themselves instead of this helper.
    manager = content::BuildPerformanceOverlay();
    Step();
    return *manager;
  }
  void Step(int frames = 1, float seconds = kFrame) {
    for (int i = 0; i < frames; ++i) runtime.Step(seconds);
  }
  // The held keys go down one frame before the last key, so the last one arrives while the others
  // are already down. The final frame lets the releases register, so that a following press counts
  // as new. A call takes three frames of kFrame.
  void Press(std::initializer_list<Key> held, Key last) {
    for (Key k : held) Input::InjectKey(k, true);
    Step();
    Input::InjectKey(last, true);
    Step();
    for (Key k : held) Input::InjectKey(k, false);
    Input::InjectKey(last, false);
    Step();
  }
  States Current() const {
    return {manager->FpsManager()->CurrentState(), manager->RamManager()->CurrentState(),
            manager->AudioManager()->CurrentState()};
  }
  States Previous() const {
    return {manager->FpsManager()->PreviousState(), manager->RamManager()->PreviousState(),
            manager->AudioManager()->PreviousState()};
  }
  std::vector<Performance_ModuleManager*> Modules() const {
    return {manager->FpsManager(), manager->RamManager(), manager->AudioManager()};
  }

  engine::Runtime runtime;
  std::unique_ptr<engine::Platform> platform;
  Manager* manager = nullptr;
  std::vector<std::string> warnings;
  int logId = -1;
};

// Indexed by preset number, in the order frame rate, memory, audio. Entries 9 and 10 are equal,
// and so are 0 and 11, so the states alone do not identify a preset and the cycle test compares
// the number as well.
const States kPresetStates[Manager::kPresetCount] = {
    {State::BASIC, State::OFF, State::OFF},  {State::TEXT, State::OFF, State::OFF},
    {State::FULL, State::OFF, State::OFF},   {State::TEXT, State::TEXT, State::OFF},
    {State::FULL, State::TEXT, State::OFF},  {State::FULL, State::FULL, State::OFF},
    {State::TEXT, State::TEXT, State::TEXT}, {State::FULL, State::TEXT, State::TEXT},
    {State::FULL, State::FULL, State::TEXT}, {State::FULL, State::FULL, State::FULL},
    {State::FULL, State::FULL, State::FULL}, {State::BASIC, State::OFF, State::OFF},
};

// --- manager ------------------------------------------------------------------------------------

TEST_F(Overlay, CtrlGCyclesThePresetsAndWraps) {
  Build();
  EXPECT_EQ(Current(), (States{State::FULL, State::FULL, State::FULL})) << "the configured states at start";
  // The first press selects preset 0, not 1, although the overlay starts with the states of preset
  // 9. With twelve presets the thirteenth press has index 12, and 12 % 12 brings it back to 0.
  for (int press = 0; press < 13; ++press) {
    const int expected = press % Manager::kPresetCount;
    // Either Ctrl key, and the combination fires on whichever key goes down last.
    if (press % 3 == 0) Press({Key::LeftControl}, Key::G);
    if (press % 3 == 1) Press({Key::RightControl}, Key::G);
    if (press % 3 == 2) Press({Key::G}, Key::LeftControl);
    ASSERT_EQ(static_cast<int>(manager->CurrentPreset()), expected) << "press " << press;
    EXPECT_EQ(Current(), kPresetStates[expected]) << "preset " << expected;
  }
  EXPECT_EQ(manager->FpsModuleState(), State::FULL) << "presets leave the configured states alone";

  Press({}, Key::G);
  EXPECT_EQ(static_cast<int>(manager->CurrentPreset()), 0) << "G alone does nothing";
  Press({Key::LeftAlt}, Key::G);
  EXPECT_EQ(static_cast<int>(manager->CurrentPreset()), 0) << "nor does Alt+G";
}

TEST_F(Overlay, CtrlAltShortcutNeedsBothModifiers) {
  Build();
  manager->m_toggleModeAlt = true;
  Press({Key::G, Key::RightControl}, Key::LeftAlt);
  EXPECT_EQ(manager->CurrentPreset(), Preset::FPS_BASIC) << "Alt pressed last, with G and right Ctrl held";
  Press({Key::LeftControl}, Key::G);
  EXPECT_EQ(manager->CurrentPreset(), Preset::FPS_BASIC) << "one modifier is not enough";
  Press({Key::LeftControl, Key::RightAlt}, Key::G);
  EXPECT_EQ(manager->CurrentPreset(), Preset::FPS_TEXT);
}

TEST_F(Overlay, CtrlHHidesAndRestoresAndDisableTwiceStillRestores) {
  Build();
  // This preset differs from the configured states, which are FULL for all three. The check after
  // restoring can therefore tell a return to what was shown from a return to the configuration.
  manager->SetPreset(Preset::FPS_FULL_RAM_TEXT);
  const States shown{State::FULL, State::TEXT, State::OFF};
  Press({Key::LeftControl}, Key::H);
  EXPECT_FALSE(manager->IsActive());
  EXPECT_EQ(Current(), (States{State::OFF, State::OFF, State::OFF}));
  for (Performance_ModuleManager* m : Modules()) EXPECT_FALSE(m->gameObject().activeSelf());
  // The overlay is already hidden here. A further Disable must not remember the present OFF states
  // as the ones to restore, or the next Ctrl+H would bring back nothing.
  manager->Disable();
  manager->Disable();
  Press({Key::RightControl}, Key::H);
  EXPECT_TRUE(manager->IsActive());
  EXPECT_EQ(Current(), shown);
  EXPECT_TRUE(manager->FpsManager()->gameObject().activeSelf());
  EXPECT_FALSE(manager->AudioManager()->gameObject().activeSelf());
}

TEST_F(Overlay, UnknownPresetWarnsAndChangesNoModule) {
  Build();
  manager->SetPreset(Preset::FPS_TEXT);
  // Presets run from 0 to 11, so 12 is the first value past the end.
  manager->SetPreset(static_cast<Preset>(12));
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_EQ(warnings[0], "[VizmoManager]::SetPreset - Tried to set a preset that is not supported.");
  EXPECT_EQ(Current(), kPresetStates[1]);
  EXPECT_EQ(static_cast<int>(manager->CurrentPreset()), 12) << "the value stays stored";
  // Advancing from the stored 12 must land on preset 0. A plain (12 + 1) % 12 would give 1, which
  // is FPS_TEXT.
  manager->ToggleModes();
  EXPECT_EQ(manager->CurrentPreset(), Preset::FPS_BASIC) << "the cycle wraps from beyond its end";
}

TEST_F(Overlay, TheCornerIsSharedAndItsDistanceMirrored) {
  Build();
  // Offsets from the top right corner are negative on both axes when they point into the screen.
  // Unequal distances of 20 and 30 would also expose swapped axes.
  manager->FpsManager()->Rect()->SetAnchoredPosition({-20, -30});
  std::vector<Vector2> before;
  for (Performance_ModuleManager* m : Modules()) before.push_back(m->Rect()->GetAnchoredPosition());

  manager->SetModulePosition(Type::ADVANCED, Position::BOTTOM_LEFT);
  EXPECT_EQ(manager->GraphModulePosition(), Position::TOP_RIGHT) << "no advanced module: nothing happens";
  EXPECT_EQ(manager->FpsManager()->Rect()->GetAnchorMin(), Vector2(1, 1));

  // Naming one module moves all three, because they share a corner. Distances keep their size and
  // take the sign that points inwards: at the bottom left, (-20, -30) becomes (20, 30).
  manager->SetModulePosition(Type::RAM, Position::BOTTOM_LEFT);
  EXPECT_EQ(manager->GraphModulePosition(), Position::BOTTOM_LEFT);
  EXPECT_EQ(manager->FpsManager()->Rect()->GetAnchoredPosition(), Vector2(20, 30));
  const std::vector<Performance_ModuleManager*> modules = Modules();
  for (size_t i = 0; i < modules.size(); ++i) {
    engine::RectTransform* r = modules[i]->Rect();
    EXPECT_EQ(r->GetAnchorMin(), Vector2(0, 0)) << i;
    EXPECT_EQ(r->GetAnchorMax(), Vector2(0, 0)) << i;
    EXPECT_EQ(r->GetAnchoredPosition(), Vector2(std::fabs(before[i].x), std::fabs(before[i].y))) << i;
  }

  // From the top left corner, inwards is right and down, so x stays 20 and y turns to -30.
  manager->SetModulePosition(Type::FPS, Position::TOP_LEFT);
  EXPECT_EQ(manager->FpsManager()->Rect()->GetAnchoredPosition(), Vector2(20, -30));
  manager->SetModulePosition(Type::AUDIO, Position::FREE);
  EXPECT_EQ(manager->FpsManager()->Rect()->GetAnchorMin(), Vector2(0, 1)) << "FREE leaves every module as it is";
  EXPECT_EQ(manager->FpsManager()->Rect()->GetAnchoredPosition(), Vector2(20, -30));
}

TEST_F(Overlay, BackgroundsFollowTheStateOrStayHidden) {
  Build();
  // Returns the indexes of the backgrounds whose own active flag is set, whatever the state of
  // their parents. An empty list means that none is shown.
  auto shown = [](Performance_ModuleManager* m) {
    std::vector<int> on;
    for (size_t i = 0; i < m->m_backgroundImages.size(); ++i) {
      if (m->m_backgroundImages[i]->gameObject().activeSelf()) on.push_back(static_cast<int>(i));
    }
    return on;
  };
  Performance_FpsManager* fps = manager->FpsManager();
  Performance_RamManager* ram = manager->RamManager();
  // The frame rate module has a background of its own for FULL, TEXT and BASIC, at indexes 0, 1
  // and 2. The memory module shows its TEXT background for BASIC too, and BACKGROUND shows none in
  // either.
  const struct {
    State state;
    std::vector<int> fps, ram;
  } cases[] = {{State::FULL, {0}, {0}}, {State::TEXT, {1}, {1}}, {State::BASIC, {2}, {1}}, {State::BACKGROUND, {}, {}}};
  for (const auto& c : cases) {
    fps->SetState(c.state, false);
    ram->SetState(c.state, false);
    EXPECT_EQ(shown(fps), c.fps) << static_cast<int>(c.state);
    EXPECT_EQ(shown(ram), c.ram) << static_cast<int>(c.state);
  }
  fps->SetState(State::BASIC, false);
  EXPECT_FALSE(fps->FpsText()->m_avgFpsText->gameObject().activeSelf()) << "BASIC keeps only the frame rate";
  EXPECT_TRUE(fps->FpsText()->m_fpsText->gameObject().activeSelf());
  fps->SetState(State::BACKGROUND, false);
  EXPECT_TRUE(fps->gameObject().activeSelf()) << "the monitor keeps measuring";
  EXPECT_FALSE(fps->FpsText()->m_fpsText->gameObject().activeSelf());

  // With backgrounds off, setting a state must not switch one on again, so the states are applied
  // afresh after the setting has changed.
  manager->SetBackground(false);
  for (State s : {State::FULL, State::TEXT, State::BASIC}) {
    for (Performance_ModuleManager* m : Modules()) {
      m->SetState(s, false);
      EXPECT_TRUE(shown(m).empty()) << static_cast<int>(s);
    }
  }
}

TEST_F(Overlay, RegainingFocusReappliesStatesAndKeepsThePreviousOnes) {
  Build();
  manager->SetPreset(Preset::FPS_FULL_RAM_TEXT);
  // Both sets are taken before the focus changes. Reapplying on return must not count as a state
  // change, which would push the current states into the previous ones and spoil a later restore.
  const States previous = Previous(), current = Current();
  manager->FpsManager()->m_graphGameObject->SetActive(false);  // something hid the graph
  runtime.NotifyApplicationFocus(false);
  EXPECT_FALSE(manager->IsFocused());
  // The overlay is visible and its window unfocused, so a shortcut that was still listened to
  // would hide it and fail the next check.
  Press({Key::LeftControl}, Key::H);
  EXPECT_TRUE(manager->IsActive()) << "shortcuts sleep while the window has no focus";
  runtime.NotifyApplicationFocus(true);
  EXPECT_TRUE(manager->FpsManager()->m_graphGameObject->activeSelf());
  EXPECT_EQ(Current(), current);
  EXPECT_EQ(Previous(), previous);
}

// A setting changed while the overlay is hidden is pushed, but the module stays hidden and comes
// back in its configured state with the next Ctrl+H.
TEST_F(Overlay, SettingsChangedWhileHiddenKeepTheModulesHidden) {
  Build();
  manager->Disable();
  manager->SetGoodFPSColor({0, 1, 0, 1});
  manager->SetRamModuleState(State::TEXT);
  EXPECT_EQ(Current(), (States{State::OFF, State::OFF, State::OFF}));
  EXPECT_FALSE(manager->FpsManager()->gameObject().activeSelf());
  EXPECT_EQ(manager->FpsManager()->FpsGraph()->ShaderGraph()->GoodColor, engine::Color(0, 1, 0, 1)) << "pushed";
  Press({Key::LeftControl}, Key::H);
  EXPECT_EQ(Current(), (States{State::FULL, State::TEXT, State::FULL}));
  EXPECT_TRUE(manager->FpsManager()->gameObject().activeSelf());
}

// Settings and Disable called before initialisation are kept and take effect in the first frame.
// The overlay then comes up hidden in the chosen corner, with FULL as the previous states, so
// Enable has something to return to.
TEST_F(Overlay, OperationsBeforeTheFirstFrameTakeEffectAtInit) {
  manager = content::BuildPerformanceOverlay();
  ASSERT_FALSE(manager->IsInitialized());
  manager->SetFpsGraphResolution(100);
  manager->SetGraphModulePosition(Position::BOTTOM_RIGHT);
  manager->Disable();
  Step();
  ASSERT_TRUE(manager->IsInitialized());
  EXPECT_FALSE(manager->IsActive());
  EXPECT_EQ(Current(), (States{State::OFF, State::OFF, State::OFF}));
  EXPECT_EQ(Previous(), (States{State::FULL, State::FULL, State::FULL}));
  EXPECT_EQ(manager->RamManager()->Rect()->GetAnchorMin(), Vector2(1, 0));
  manager->Enable();
  Step();
  EXPECT_EQ(Current(), (States{State::FULL, State::FULL, State::FULL}));
  EXPECT_EQ(manager->FpsManager()->FpsGraph()->Resolution(), 100);
}

TEST_F(Overlay, ARejectedSecondManagerLeavesTheNumberTablesInPlace) {
  Build();
  // As with the number tables on their own, the bound is one above the last entry, 16386.
  ASSERT_EQ(Performance_IntString::MaxValue(), 16387);
  Manager* second = content::BuildPerformanceOverlay();
  // The reference turns false once its object is destroyed, whereas the plain pointer would
  // dangle. Two frames give the newcomer time to start, be rejected and be removed.
  engine::Ref<Manager> secondRef(second);
  Step(2);
  EXPECT_FALSE(secondRef) << "the newcomer's object is destroyed";
  EXPECT_EQ(Manager::Instance(), manager);
  EXPECT_EQ(Performance_IntString::MaxValue(), 16387);
  EXPECT_EQ(Performance_FloatString::MaxValue(), 100.0f);
  engine::Destroy(&manager->gameObject());
  Step();
  EXPECT_EQ(Performance_IntString::MaxValue(), 0) << "the registered manager releases them";
}

TEST_F(Overlay, ASettingChangeReplacesTheGraphMaterialsAndReleasesTheOldOnes) {
  Build();
  Performance_FpsGraph* graph = manager->FpsManager()->FpsGraph();
  // A weak pointer watches the material without keeping it alive. Holding a shared pointer here
  // would itself prevent the release that the test looks for.
  std::weak_ptr<engine::UiMaterial> old = graph->m_imageGraph->material;
  ASSERT_FALSE(old.expired());
  manager->SetGoodFPSColor({0, 0, 1, 1});
  EXPECT_TRUE(old.expired());
  ASSERT_NE(graph->m_imageGraph->material, nullptr);
  EXPECT_EQ(graph->m_imageGraph->material->GetColor(engine::UiMaterial::PropertyToID("_GoodColor")),
            engine::Color(0, 0, 1, 1));
}

TEST_F(Overlay, OutOfRangeSettingsAreClampedWhereUsedWithOneWarning) {
  Build();
  // The manager stores what it was given, and the limit is applied where the value is used. Here 0
  // becomes 10 columns, a text rate of 0 becomes 1, and spectrum sizes of 1000 and 0 become 512
  // and 64.
  manager->SetFpsGraphResolution(0);
  EXPECT_EQ(manager->FpsGraphResolution(), 0) << "the setting keeps what was given";
  EXPECT_EQ(manager->FpsManager()->FpsGraph()->Resolution(), 10);
  EXPECT_EQ(warnings.size(), 1u);
  manager->SetFpsTextUpdateRate(0);
  EXPECT_EQ(manager->FpsManager()->FpsText()->UpdateRate(), 1);
  manager->SetSpectrumSize(1000);
  EXPECT_EQ(manager->AudioManager()->AudioMonitor()->SpectrumSize(), 512);
  manager->SetSpectrumSize(0);
  EXPECT_EQ(manager->AudioManager()->AudioMonitor()->SpectrumSize(), 64);
  EXPECT_EQ(warnings.size(), 4u);
  for (const std::string& w : warnings) EXPECT_NE(w.find("using"), std::string::npos) << w;
  // The four bad values gave one warning apiece. Running on shows that the limited values are
  // settled when a setting is pushed and are not checked aloud again in later frames.
  Step(30);
  EXPECT_EQ(warnings.size(), 4u) << "frames do not repeat the warning";
}

// --- frame rate ---------------------------------------------------------------------------------

TEST_F(Overlay, FrameRateTextsShowTheIntervalAndAreColouredByBand) {
  Build();
  Step(30);  // 64 fps: 22 frames pass a third of a second
  Performance_FpsText* text = manager->FpsManager()->FpsText();
  EXPECT_EQ(text->m_fpsText->GetText(), "64");
  // One frame lasts 1000 / 64 = 15.625 ms, shown in tenths as 15.6.
  EXPECT_EQ(text->m_msText->GetText(), "15.6");
  EXPECT_EQ(text->m_avgFpsText->GetText(), "64");
  EXPECT_EQ(text->m_fpsText->color, manager->GoodFPSColor());
  EXPECT_FLOAT_EQ(manager->CurrentFPS(), 64);
  EXPECT_FLOAT_EQ(manager->MaxFPS(), 64) << "the 0.1% low";

  // The rate is rounded before it is compared with 60 and 30. So 59.5 counts as 60 and is good,
  // 59.4 counts as 59 and is caution; likewise 29.5 is caution and 29.4 critical.
  const struct {
    float fps;
    engine::Color color;
  } bands[] = {{60.0f, manager->GoodFPSColor()},    {59.5f, manager->GoodFPSColor()},
               {59.4f, manager->CautionFPSColor()}, {30.0f, manager->CautionFPSColor()},
               {29.5f, manager->CautionFPSColor()}, {29.4f, manager->CriticalFPSColor()},
               {0.0f, manager->CriticalFPSColor()}};
  engine::Text* probe = text->m_fpsText.Get();
  for (const auto& b : bands) {
    text->SetFpsRelatedTextColor(probe, b.fps);
    EXPECT_EQ(probe->color, b.color) << b.fps;
  }
}

// Fixed-step runs step a chosen time whatever a frame costs; the overlay reports the real cost.
TEST_F(Overlay, FrameRatesComeFromTheWallClockWhateverTheSteppedTime) {
  // The fixture selected engine time, so the wall clock has to be chosen before the overlay takes
  // its first frame.
  Performance_FrameClock::SetSource(Performance_FrameClock::Source::WallClock);
  Build();
  for (int i = 0; i < 4; ++i) {
    // A sleep lasts at least the requested time but may last longer, so only one side can be
    // checked: 1 / 0.025 gives at most 40. Reading the stepped 1 ms instead would show 1000.
    std::this_thread::sleep_for(std::chrono::milliseconds(25));
    Step(1, 1.0f / 1000);
  }
  EXPECT_GE(Performance_FrameClock::UnscaledDeltaTime(), 0.025f);
  EXPECT_GT(manager->CurrentFPS(), 0);
  EXPECT_LE(manager->CurrentFPS(), 40) << "25 ms frames, stepped as 1 ms";
  EXPECT_LE(manager->FpsManager()->FpsGraph()->History().back(), 40);
}

TEST_F(Overlay, GraphScaleJumpsToASpikeAndSinksOncePerFrameAfterIt) {
  Build();
  Performance_FpsGraph* graph = manager->FpsManager()->FpsGraph();
  // The graph has 150 columns, so 200 frames fill it entirely with 64 before the spike arrives.
  Step(200);
  EXPECT_EQ(graph->HighestFps(), 64);
  Step(1, 1.0f / 128);
  EXPECT_EQ(graph->HighestFps(), 128);
  // After 149 more frames the spike has moved to the oldest column. It still sets the scale, so
  // the newest value is drawn at 64 / 128 = 0.5, and the average and the threshold are divided by
  // the same 128.
  Step(149);
  EXPECT_EQ(graph->HighestFps(), 128) << "the spike is still on screen";
  EXPECT_FLOAT_EQ(graph->ShaderGraph()->ShaderArrayValues.back(), 0.5f);
  EXPECT_FLOAT_EQ(graph->ShaderGraph()->Average, static_cast<float>(manager->AverageFPS()) / 128);
  EXPECT_FLOAT_EQ(graph->ShaderGraph()->GoodThreshold, 60.0f / 128);
  // The next frame scrolls the spike out. The scale then drops by one per frame instead of
  // jumping, taking 64 frames from 128 down to 64, where the values on screen hold it.
  for (int expected = 127; expected >= 64; --expected) {
    Step();
    ASSERT_EQ(graph->HighestFps(), expected);
  }
  Step(5);
  EXPECT_EQ(graph->HighestFps(), 64);
}

TEST_F(Overlay, FramesWithNoTimeLeaveTheMonitorAndGraphAlone) {
  Build();
  Step(10);
  Performance_FpsGraph* graph = manager->FpsManager()->FpsGraph();
  const std::vector<int> history = graph->History();
  const int count = manager->FpsMonitor()->Samples().Count();
  // A frame of zero length has no rate, since 1 / 0 is not finite. Such frames add neither a
  // sample nor a column, so the graph does not scroll during them.
  Step(3, 0.0f);
  EXPECT_EQ(graph->History(), history);
  EXPECT_EQ(manager->FpsMonitor()->Samples().Count(), count);
  // One microsecond would be 1,000,000 frames per second. The value is capped at 32767, the
  // largest signed 16-bit number.
  Step(1, 1.0e-6f);
  EXPECT_EQ(manager->CurrentFPS(), 32767);
  EXPECT_EQ(graph->History().back(), 32767);
}

TEST_F(Overlay, ResolutionChangeClearsTheGraph) {
  Build();
  Step(20);
  Performance_FpsGraph* graph = manager->FpsManager()->FpsGraph();
  // Makes sure the graph holds real values first; zeros after the change would otherwise prove
  // nothing.
  ASSERT_EQ(graph->History().back(), 64);
  manager->SetFpsGraphResolution(100);
  ASSERT_EQ(graph->History().size(), 100u);
  for (int v : graph->History()) EXPECT_EQ(v, 0);
  for (float v : graph->ShaderGraph()->ShaderArrayValues) EXPECT_EQ(v, 0.0f);
}

TEST_F(Overlay, LightModeUploadsTheNewestValuesUpToItsCapacity) {
  Build();
  manager->SetVizmoMode(Manager::Mode::LIGHT);
  Performance_FpsGraph* graph = manager->FpsManager()->FpsGraph();
  // 150 distinct rates, the newest the highest.
  for (int i = 0; i < 150; ++i) Step(1, 1.0f / static_cast<float>(64 + i));
  const Performance_GraphShader* shader = graph->ShaderGraph();
  ASSERT_EQ(shader->ShaderArrayValues.size(), 150u);
  const engine::UiMaterial* material = graph->m_imageGraph->material.get();
  const std::vector<float>* uploaded = material->GetFloatArray(engine::UiMaterial::PropertyToID("GraphValues"));
  ASSERT_NE(uploaded, nullptr);
  // The light shader's array holds 128 values and the graph 150, so the 22 oldest are left out.
  // The order is kept, oldest first.
  ASSERT_EQ(uploaded->size(), 128u);
  // The length must agree with the number of uploaded values, as it tells the shader how much of
  // its array is in use.
  EXPECT_EQ(material->GetInt(engine::UiMaterial::PropertyToID("GraphValues_Length")), 128);
  const std::vector<float> newest(shader->ShaderArrayValues.end() - 128, shader->ShaderArrayValues.end());
  EXPECT_EQ(*uploaded, newest);
  EXPECT_FLOAT_EQ(uploaded->back(), 1.0f) << "the newest frame is the highest";
  EXPECT_EQ(material->FragmentSource(), graph->ShaderLight);
}

// --- memory -------------------------------------------------------------------------------------

TEST_F(Overlay, MemoryCurvesShareTheHighestReservedValueOnScreen) {
  Build();
  Performance_RamGraph* graph = manager->RamManager()->RamGraph();
  const int n = graph->Resolution();
  // Pushing a full width of zeros scrolls out what the first frame measured. The highest value is
  // then 0, and dividing by it would give 0 / 0 unless that case is handled.
  for (int i = 0; i < n; ++i) graph->Push(0, 0, 0);
  for (float v : graph->ShaderGraphReserved()->ShaderArrayValues) ASSERT_EQ(v, 0.0f) << "nothing reserved: 0, not NaN";

  // The arguments are allocated, reserved and mono. Only reserved sets the scale, so the top is
  // 250 although mono is 300, and mono is drawn at 300 / 250 = 1.2.
  graph->Push(100, 250, 300);
  for (int i = 1; i < n; ++i) graph->Push(100, 200, 300);
  EXPECT_FLOAT_EQ(graph->HighestMemory(), 250);
  EXPECT_FLOAT_EQ(graph->ShaderGraphReserved()->ShaderArrayValues[0], 1.0f);
  EXPECT_FLOAT_EQ(graph->ShaderGraphAllocated()->ShaderArrayValues.back(), 100.0f / 250);
  EXPECT_FLOAT_EQ(graph->ShaderGraphMono()->ShaderArrayValues.back(), 300.0f / 250) << "may draw above the top";
  // The loop above left the 250 column as the oldest one. This push drops it, the highest falls to
  // 200, and allocated rises from 0.4 to 100 / 200 = 0.5.
  graph->Push(100, 200, 300);
  EXPECT_FLOAT_EQ(graph->HighestMemory(), 200) << "the 250 column has scrolled out";
  EXPECT_FLOAT_EQ(graph->ShaderGraphAllocated()->ShaderArrayValues.back(), 0.5f);
}

TEST_F(Overlay, MemoryReadingsFollowTheRealHeap) {
  Build();
  Performance_RamMonitor* monitor = manager->RamMonitor();
  monitor->Sample();
  const float before = monitor->AllocatedRam();
  // Takes 64 MiB and writes to every byte. Memory that is reserved but never touched need not be
  // resident, so the resident set could not be checked without the writing.
  std::vector<char> block(64u << 20, 1);
  monitor->Sample();
  // The bound is 1 MiB below the block size, which leaves room for small changes elsewhere in the
  // heap between the two samples.
  EXPECT_GT(monitor->AllocatedRam() - before, 63.0f) << "MiB";
  EXPECT_GE(monitor->ReservedRam(), monitor->AllocatedRam());
  EXPECT_GT(monitor->MonoRam(), 64.0f) << "the resident set holds the touched block";
  EXPECT_EQ(block[12345], 1);
  // Swapping with an empty temporary frees the storage at the end of the statement. Calling
  // clear() would keep the capacity, and the allocated figure would not fall.
  std::vector<char>().swap(block);
  monitor->Sample();
  EXPECT_LT(monitor->AllocatedRam() - before, 1.0f);

  // The texts refresh at intervals, not in each frame, so enough frames pass for a new one. They
  // show whole numbers with the fraction cut off.
  Step(30);
  Performance_RamText* text = manager->RamManager()->RamText();
  EXPECT_EQ(text->m_allocatedSystemMemorySizeText->GetText(),
            std::to_string(static_cast<int>(manager->AllocatedRam())));
  EXPECT_EQ(text->m_monoSystemMemorySizeText->GetText(), std::to_string(static_cast<int>(manager->MonoRam())));
}

// --- audio --------------------------------------------------------------------------------------

TEST(AudioConversions, DecibelsAndTheirZeroToOneScale) {
  // Decibels are 20 * log10(linear), kept between -160 and 0, so 4.0 stops at 0 and 1.0e-9, which
  // would be -180, stops at -160. The scale is (dB + 160) / 160: 0.1 gives -20 dB and 140 / 160 =
  // 0.875.
  const struct {
    float linear, db, normalized;
  } cases[] = {{0.0f, -160, 0}, {1.0f, 0, 1}, {4.0f, 0, 1}, {0.1f, -20, 0.875f}, {1.0e-9f, -160, 0}};
  for (const auto& c : cases) {
    EXPECT_NEAR(Performance_AudioMonitor::lin2dB(c.linear), c.db, 1e-4) << c.linear;
    EXPECT_NEAR(Performance_AudioMonitor::dBNormalized(Performance_AudioMonitor::lin2dB(c.linear)), c.normalized, 1e-6);
  }
}

TEST(AudioColumns, BinsFormGroupsOfAGapAndTwoEqualColumns) {
  std::vector<float> spectrum(512);
  // With 512 bins and 81 columns, a column spans 512 / 81 = 6 whole bins. The six bins of column i
  // all hold (i + 1) / 1000, so the expected heights are known exactly. The columns use 81 * 6 =
  // 486 bins, and the remaining 26 get a huge value that would show if it leaked in.
  for (size_t b = 0; b < spectrum.size(); ++b) spectrum[b] = static_cast<float>(b / 6 + 1) * 1.0e-3f;
  for (size_t b = 486; b < 512; ++b) spectrum[b] = 1.0e6f;  // beyond the last column: never shown
  std::vector<float> columns(81);
  Performance_AudioGraph::Fill(spectrum, columns);
  auto height = [](float mean) {
    return Performance_AudioMonitor::dBNormalized(Performance_AudioMonitor::lin2dB(mean));
  };
  for (int g = 0; g < 27; ++g) {
    const int i = 3 * g;
    EXPECT_EQ(columns[i], -1.0f) << i;
    // Three columns form a group: a gap marked -1, then two columns sharing one height. That
    // height averages all three, including the bins under the gap. For the first group 0.001,
    // 0.002 and 0.003 give heights of about 0.625, 0.663 and 0.685, and so 0.657.
    const float mean = (height((i + 1) * 1e-3f) + height((i + 2) * 1e-3f) + height((i + 3) * 1e-3f)) / 3;
    EXPECT_NEAR(columns[i + 1], mean, 1e-5) << i;
    EXPECT_EQ(columns[i + 1], columns[i + 2]) << i;
  }

  // Fewer bins than columns: every column reads silence, none is 0 / 0.
  std::vector<float> few(64, 0.5f);
  // In whole numbers 64 / 81 is 0 bins per column, so an average would have nothing to divide by.
  Performance_AudioGraph::Fill(few, columns);
  for (size_t i = 0; i < columns.size(); ++i) {
    ASSERT_TRUE(std::isfinite(columns[i])) << i;
    EXPECT_EQ(columns[i], i % 3 == 0 ? -1.0f : 0.0f) << i;
  }
}

// A main camera with the scene's listener and a speaker; the mixer runs on the frame clock.
class AudioOverlay : public Overlay {
 protected:
  void SetUp() override {
    Overlay::SetUp();
    // A false result is wanted here: without an output device the stepped frames drive the sound,
    // so the outcome does not depend on how fast the test runs.
    ASSERT_FALSE(engine::AudioMixer::Open());
    engine::GameObject* camera = engine::GameObject::Create("Main Camera");
    camera->AddComponent<engine::Camera>()->isMainCamera = true;
    camera->AddComponent<engine::AudioListener>();
    speaker = engine::GameObject::Create("Speaker")->AddComponent<engine::AudioSource>();
    speaker->clip =
        engine::AudioClip::Create("sine", engine::AudioSynth::Sine(3000, 1.0f), 1, engine::AudioMixer::kSampleRate);
    // Looping keeps the tone going however many frames a test steps after starting it.
    speaker->loop = true;
  }
  engine::AudioSource* speaker = nullptr;
};

TEST_F(AudioOverlay, SilenceReadsMinus80AndAFullScaleSineMinus3) {
  Build();
  Performance_AudioMonitor* monitor = manager->AudioMonitor();
  ASSERT_TRUE(monitor->SpectrumDataAvailable()) << "the main camera's listener";
  Step(30);
  // The level bottoms out at -80 dB, and silent columns read 0 between the gaps of -1.
  EXPECT_FLOAT_EQ(manager->MaxDB(), -80);
  Performance_AudioText* text = manager->AudioManager()->AudioText();
  EXPECT_EQ(text->m_DBText->GetText(), "-80");
  const std::vector<float>& columns = manager->AudioManager()->AudioGraph()->Columns();
  for (size_t i = 0; i < columns.size(); ++i) ASSERT_EQ(columns[i], i % 3 == 0 ? -1.0f : 0.0f) << i;

  speaker->Play();
  Step(30);
  // A full-scale sine has an effective value of 1 / sqrt(2), and 20 * log10(0.7071) is -3.01 dB.
  // The text shows it as a whole number.
  EXPECT_NEAR(manager->MaxDB(), -3.01, 0.02);
  EXPECT_EQ(text->m_DBText->GetText(), "-3");
  // 3 kHz lands in bin 64 of 512, so in column 10 (bins 60..65): the group of columns 10 and 11.
  EXPECT_GT(columns[10], 0.5f);
  EXPECT_EQ(columns[10], columns[11]);
  // Column 40 belongs to the group of columns 39 to 41, which averages bins 234 to 251, far from
  // the tone.
  EXPECT_LT(columns[40], columns[10]);
}

TEST_F(AudioOverlay, HeldPeaksFallByTwiceTheFrameTimePerFrame) {
  Build();
  speaker->Play();
  Step(10, 1.0f / 60);
  speaker->Stop();
  Step(3, 1.0f / 60);  // the analysed window is silent again
  Performance_AudioMonitor* monitor = manager->AudioMonitor();
  // The held peak is read only after the spectrum itself has gone quiet. From here on no new peak
  // can lift it, so what follows is pure decay.
  const float held = monitor->SpectrumHighestValues()[64];
  ASSERT_GT(held, 0.1f);
  EXPECT_LT(monitor->Spectrum()[64], 1e-6f);
  Step(60, 1.0f / 60);
  // Each frame multiplies the peak by 1 - 2 * (1 / 60). Over 60 frames that is 0.9667 to the power
  // 60, about 0.131. Comparing the ratio makes the test independent of the starting level.
  EXPECT_NEAR(monitor->SpectrumHighestValues()[64] / held, std::pow(1.0f - 2.0f / 60, 60.0f), 1e-4);
  EXPECT_NEAR(monitor->SpectrumHighestValues()[64] / held, 0.13f, 0.01f);
}

TEST_F(AudioOverlay, NoListenerInModeNeverMeansNoReadings) {
  Build();
  speaker->Play();
  // No frame passes between Play and this call, so the text and level saved below still come from
  // silence. If measuring went on, the playing tone would lift the level to about -3 dB.
  manager->SetFindAudioListenerInCameraIfNull(Manager::LookForAudioListener::NEVER);
  Performance_AudioMonitor* monitor = manager->AudioMonitor();
  EXPECT_FALSE(monitor->SpectrumDataAvailable());
  const std::string shown = manager->AudioManager()->AudioText()->m_DBText->GetText();
  const float level = manager->MaxDB();
  Step(60);
  EXPECT_EQ(manager->AudioManager()->AudioText()->m_DBText->GetText(), shown);
  EXPECT_EQ(manager->MaxDB(), level) << "the playing sine is not measured";

  // Looking on every frame finds the camera's listener again.
  manager->SetFindAudioListenerInCameraIfNull(Manager::LookForAudioListener::ALWAYS);
  Step(30);
  EXPECT_TRUE(monitor->SpectrumDataAvailable());
  EXPECT_NEAR(manager->MaxDB(), -3.01, 0.02);
}

}  // namespace

// --- hosting in the console -----------------------------------------------------------------------

class HostedOverlay : public Overlay {
 protected:
  void SetUp() override {
    Overlay::SetUp();
    engine::SceneManager::Register(0, "Empty", [] {});
    content::RegisterConsoleContent();
    content::InstallPerformanceOverlay();
    engine::SceneManager::LoadSceneNow(0);
    Step(2);
    manager = content::PerformanceOverlay();
    console = runtime.FindFirstObjectOfType<ToviConsole>();
  }
  void TearDown() override {
    // The console may already be gone, so the reference is checked. It is closed while the runtime
    // and the platform still exist, before the base class cleans up.
    if (ToviConsole* c = console.Get()) c->SetIsOpen(false);
    Overlay::TearDown();
  }
  std::string ParentName() const { return manager->transform().GetParent()->gameObject().name; }
  // Finds the performance tab by its dynamic type, not by position, so the order of the tabs does
  // not matter. A null entry is passed over, since dynamic_cast of null gives null, and the result
  // is null if there is no such tab.
  PerformanceModule* Module() const {
    for (const auto& m : console->modules) {
      if (auto* p = dynamic_cast<PerformanceModule*>(m.Get())) return p;
    }
    return nullptr;
  }
  engine::Ref<ToviConsole> console;
};

// Follows the overlay through its homes: inactive while unpinned and closed, under the in-game
// host when pinned and closed, and under the tab while the console is open with that tab selected.
// Selecting another tab hides it even when pinned.
TEST_F(HostedOverlay, HiddenFromPlayersShownInThePerformanceTabAndPinnedInGame) {
  ASSERT_NE(manager, nullptr);
  ASSERT_TRUE(console);
  PerformanceModule* module = Module();
  ASSERT_NE(module, nullptr);
  EXPECT_FALSE(module->KeepInGame);
  EXPECT_FALSE(manager->gameObject().activeInHierarchy()) << "a player never sees the overlay";

  console->SetIsOpen(true);
  console->LinkOf(*module)->toggle->SetIsOn(true);
  // The pin call names no module, so the performance tab is selected first to make it the one that
  // is pinned.
  console->OnModulePinToggle(true);
  console->SetIsOpen(false);
  Step(2);
  EXPECT_EQ(ParentName(), "PerformanceInGame");
  EXPECT_TRUE(manager->gameObject().activeInHierarchy()) << "pinned, on screen while the console is closed";
  // The cast is unchecked and relies on the overlay, its hosts and the modules being UI objects
  // with a rectangle transform.
  auto bounds = [](engine::Transform& t) { return static_cast<engine::RectTransform&>(t).GetWorldBounds(); };
  EXPECT_EQ(bounds(manager->transform()), bounds(*manager->transform().GetParent())) << "fills its host";
  const engine::Rect fps = bounds(manager->FpsManager()->transform());
  EXPECT_GT(fps.size.x, 0);
  // Both rectangles are aligned to the axes, so holding two opposite corners means holding the
  // whole module.
  EXPECT_TRUE(bounds(manager->transform()).Contains(fps.min) && bounds(manager->transform()).Contains(fps.Max()));
  EXPECT_TRUE(manager->FpsManager()->gameObject().activeInHierarchy());
  Press({Key::LeftControl}, Key::H);
  EXPECT_FALSE(manager->IsActive()) << "the shortcuts work in game";
  // Shows the overlay again, so that the visibility checks below depend on tabs and pinning and
  // not on the shortcut.
  Press({Key::LeftControl}, Key::H);

  console->SetIsOpen(true);
  // Selects the first tab that is not the performance one; a single switch is enough to hide the
  // overlay.
  for (const auto& m : console->modules) {
    if (m.Get() != module) {
      console->LinkOf(*m)->toggle->SetIsOn(true);
      break;
    }
  }
  EXPECT_FALSE(manager->gameObject().activeInHierarchy()) << "another tab is selected";
  console->LinkOf(*module)->toggle->SetIsOn(true);
  EXPECT_TRUE(manager->gameObject().activeInHierarchy());
  EXPECT_EQ(manager->transform().GetParent(), &module->transform()) << "inside the tab";
  auto* rect = static_cast<engine::RectTransform*>(&manager->transform());
  EXPECT_EQ(rect->GetOffsetMin(), Vector2(0, 0));
  EXPECT_EQ(rect->GetOffsetMax(), Vector2(0, 0)) << "fills the tab";
  EXPECT_EQ(bounds(manager->transform()), bounds(module->transform()));
  // Moving between hosts deactivates and reactivates the overlay, so a few frames pass before a
  // current rate is expected.
  Step(3);
  EXPECT_GT(manager->CurrentFPS(), 0) << "measuring in the tab";

  console->SetIsOpen(false);
  EXPECT_EQ(ParentName(), "PerformanceInGame");
  EXPECT_TRUE(manager->gameObject().activeInHierarchy());

  // Unpinned, it leaves the game with the console.
  console->SetIsOpen(true);
  console->OnModulePinToggle(false);
  console->SetIsOpen(false);
  EXPECT_FALSE(manager->gameObject().activeInHierarchy());
}
