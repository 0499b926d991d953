// The property panel with 40 items: the per-frame sync of steady values (goal under 30 us and no
// allocation), a full rebuild (goal under 5 ms) and one changed float formatted and shown (goal
// under 1 us).
//   build/release/bench/console/bench_console_panel --benchmark_counters_tabular=true
#include <benchmark/benchmark.h>

#include <vector>

#include "AllocCounter.h"
#include "console/core/DebugConsole.h"
#include "console/core/Debuggable.h"
#include "console/core/ReflectionCore.h"
#include "console/layout/DebugPanelWindow.h"
#include "console/layout/DebuggableFloatGUI.h"
#include "console/layout/DebuggableItemBaseGUI.h"
#include "content/LiveDebugContent.h"
#include "engine/core/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

using namespace engine;

namespace {

// 40 items as a game marks them: floats, ints, flags, vectors and colours.
struct Tuning : Component {
  // These members add up to the 40 items that the steady bench checks for: 16 floats, 8 ints, 8
  // flags, 4 Vector3, 2 Vector2 and 2 colours. Adding or dropping a marked one means changing that
  // check too.
  float f0 = 1.5f, f1 = 2, f2 = 3, f3 = 4, f4 = 5, f5 = 6, f6 = 7, f7 = 8, f8 = 9, f9 = 10, f10 = 11, f11 = 12,
        f12 = 13, f13 = 14, f14 = 15, f15 = 16.25f;
  int i0 = 1, i1 = 2, i2 = 3, i3 = 4, i4 = 5, i5 = 6, i6 = 7, i7 = 8;
  bool b0 = true, b1 = false, b2 = true, b3 = false, b4 = true, b5 = false, b6 = true, b7 = false;
  Vector3 v0{1, 2, 3}, v1{4, 5, 6}, v2{7, 8, 9}, v3{0.5f, 0.25f, 0.125f};
  Vector2 w0{1, 2}, w1{3, 4};
  Color c0{1, 0, 0, 1}, c1{0, 0.5f, 1, 0.5f};
};

}  // namespace

// Each member has to be listed here as well as declared above. The second argument sorts the items
// into six groups: eight each in Wave, Camera, Level and Ads, six in Space and two in Look.
DEBUGGABLE_TYPE(Tuning, DEBUGGABLE_FIELD(f0, "Wave"), DEBUGGABLE_FIELD(f1, "Wave"), DEBUGGABLE_FIELD(f2, "Wave"),
                DEBUGGABLE_FIELD(f3, "Wave"), DEBUGGABLE_FIELD(f4, "Wave"), DEBUGGABLE_FIELD(f5, "Wave"),
                DEBUGGABLE_FIELD(f6, "Wave"), DEBUGGABLE_FIELD(f7, "Wave"), DEBUGGABLE_FIELD(f8, "Camera"),
                DEBUGGABLE_FIELD(f9, "Camera"), DEBUGGABLE_FIELD(f10, "Camera"), DEBUGGABLE_FIELD(f11, "Camera"),
                DEBUGGABLE_FIELD(f12, "Camera"), DEBUGGABLE_FIELD(f13, "Camera"), DEBUGGABLE_FIELD(f14, "Camera"),
                DEBUGGABLE_FIELD(f15, "Camera"), DEBUGGABLE_FIELD(i0, "Level"), DEBUGGABLE_FIELD(i1, "Level"),
                DEBUGGABLE_FIELD(i2, "Level"), DEBUGGABLE_FIELD(i3, "Level"), DEBUGGABLE_FIELD(i4, "Level"),
                DEBUGGABLE_FIELD(i5, "Level"), DEBUGGABLE_FIELD(i6, "Level"), DEBUGGABLE_FIELD(i7, "Level"),
                DEBUGGABLE_FIELD(b0, "Ads"), DEBUGGABLE_FIELD(b1, "Ads"), DEBUGGABLE_FIELD(b2, "Ads"),
                DEBUGGABLE_FIELD(b3, "Ads"), DEBUGGABLE_FIELD(b4, "Ads"), DEBUGGABLE_FIELD(b5, "Ads"),
                DEBUGGABLE_FIELD(b6, "Ads"), DEBUGGABLE_FIELD(b7, "Ads"), DEBUGGABLE_FIELD(v0, "Space"),
                DEBUGGABLE_FIELD(v1, "Space"), DEBUGGABLE_FIELD(v2, "Space"), DEBUGGABLE_FIELD(v3, "Space"),
                DEBUGGABLE_FIELD(w0, "Space"), DEBUGGABLE_FIELD(w1, "Space"), DEBUGGABLE_FIELD(c0, "Look"),
                DEBUGGABLE_FIELD(c1, "Look"))

namespace {

struct PanelWorld {
  PanelWorld() {
    // The registry is static and outlives any one world, so it is emptied first; items left by
    // other code would get widgets too and break the count of 40.
    DebugConsole::ClearForTests();
    tuning = GameObject::Create("tuning")->AddComponent<Tuning>();
    ReflectionCore::LoadDebuggableData({DebuggableModule{"bench", {DebuggableTypeOf<Tuning>()}}});
    GameObject* canvasObject = GameObject::CreateWith<RectTransform>("Canvas");
    canvasObject->AddComponent<Canvas>();
    // The cast holds because the canvas object was created with a RectTransform as its transform.
    panel = content::BuildLiveDebugPanel(static_cast<RectTransform&>(canvasObject->transform()));
    for (int i = 0; i < 3; ++i) runtime.Step(1.0f / 60);
    // Collected once, after three frames have run on the new panel. The list is not refreshed
    // later, so its pointers go stale as soon as RefreshUI replaces the blocks.
    panel->gameObject().GetComponentsInChildren(widgets);
  }
  // The destructor body runs before the members are destroyed, so the registry is emptied while
  // the runtime and its scene still exist.
  ~PanelWorld() { DebugConsole::ClearForTests(); }

  // Must stay above ui, whose constructor takes it; both are ready before the constructor body
  // creates the first object.
  Runtime runtime;
  UiSystem ui{runtime};
  Tuning* tuning = nullptr;
  DebugPanelWindow* panel = nullptr;
  std::vector<DebuggableItemBaseGUI*> widgets;
};

// What the frame's late-update pass does for the panel: every widget reads its item and compares.
void BM_PanelSyncSteady40(benchmark::State& state) {
  // Built outside the loop, so neither the scene nor the three settling frames are timed.
  PanelWorld world;
  if (world.widgets.size() != 40) state.SkipWithError("expected 40 widgets");
  const uint64_t before = bench::AllocationCount();
  for (auto _ : state) {
    // LateUpdate is called directly instead of stepping the runtime, which keeps layout and the
    // rest of the frame out of the figure.
    for (DebuggableItemBaseGUI* w : world.widgets) w->LateUpdate();
  }
  state.counters["allocs_per_frame"] = benchmark::Counter(static_cast<double>(bench::AllocationCount() - before) /
                                                          static_cast<double>(state.iterations()));
}
BENCHMARK(BM_PanelSyncSteady40)->Unit(benchmark::kMicrosecond);

// A registry change: the whole list dropped and built again (the old blocks go at the frame's end).
void BM_PanelRebuild40(benchmark::State& state) {
  PanelWorld world;
  for (auto _ : state) {
    world.panel->RefreshUI();
    // The old blocks wait for a frame's end to be destroyed, so without a Step per iteration they
    // would pile up under the panel. The pause keeps that frame out of the rebuild time.
    state.PauseTiming();
    world.runtime.Step(1.0f / 60);  // destroys the old blocks
    state.ResumeTiming();
  }
}
BENCHMARK(BM_PanelRebuild40)->Unit(benchmark::kMillisecond);

// A float that changes every frame: read, compared, formatted and put in its field.
void BM_ChangedFloatShown(benchmark::State& state) {
  PanelWorld world;
  DebuggableFloatGUI* widget = nullptr;
  for (DebuggableItemBaseGUI* w : world.widgets) {
    // The cast gives null if the item got another kind of widget, which then ends in the same
    // error as a missing one.
    if (w->propertyName == "f0") widget = dynamic_cast<DebuggableFloatGUI*>(w);
  }
  if (!widget) {
    state.SkipWithError("no widget for f0");
    // SkipWithError only marks the run as failed and does not leave the function; the code below
    // uses widget, so it has to return here.
    return;
  }
  float value = 1.0f;
  const uint64_t before = bench::AllocationCount();
  for (auto _ : state) {
    // A new value each time (1.001, 1.002 and so on) makes the widget's comparison find a change;
    // a constant would measure the steady path instead.
    value += 0.001f;
    world.tuning->f0 = value;
    widget->LateUpdate();
  }
  state.counters["allocs_per_change"] = benchmark::Counter(static_cast<double>(bench::AllocationCount() - before) /
                                                           static_cast<double>(state.iterations()));
  if (widget->inputField->GetText().empty()) state.SkipWithError("nothing shown");
}
BENCHMARK(BM_ChangedFloatShown)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
