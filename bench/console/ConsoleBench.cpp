// The console core: registry reads, scans, the cost of a closed console per frame and opening it.
//   bench_console --benchmark_counters_tabular=true
// "allocs" is heap allocations per iteration.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "AllocCounter.h"
#include "console/core/DebugConsole.h"
#include "console/core/Debuggable.h"
#include "console/core/ReflectionCore.h"
#include "console/core/ToviConsole.h"
#include "console/core/ToviConsoleStartup.h"
#include "content/ConsoleContent.h"
#include "content/Content.h"
#include "engine/core/Engine.h"
#include "engine/ui/UiSystem.h"

namespace {

struct Probe : engine::Object {
  bool flag = true;
  int count = 3;
  float speed = 1.5f;
  std::string label = "a label longer than the small-string buffer";
  engine::Color tint{1, 0.5f, 0.25f, 1};
  engine::Vector2 pad{1, 2};
  engine::Vector3 place{1, 2, 3};
  JoystickData stick{{0.5f, 0.5f}};
  ZoomSliderData zoom{2};
};

}  // namespace

DEBUGGABLE_TYPE(Probe, DEBUGGABLE_FIELD(flag, "Probe"), DEBUGGABLE_FIELD(count, "Probe"),
                DEBUGGABLE_FIELD(speed, "Probe"), DEBUGGABLE_FIELD(label, "Probe"), DEBUGGABLE_FIELD(tint, "Probe"),
                DEBUGGABLE_FIELD(pad, "Probe"), DEBUGGABLE_FIELD(place, "Probe"), DEBUGGABLE_FIELD(stick, "Probe"),
                DEBUGGABLE_FIELD(zoom, "Probe"))

namespace {

// 1,000 items: the nine of Probe plus 991 float items spread over 20 groups.
void FillRegistry() {
  DebugConsole::ClearForTests();
  ReflectionCore::LoadDebuggableData({{"bench", {DebuggableTypeOf<Probe>()}}});
  PropertyMeta speed = *DebugConsole::Find("Probe", "speed");
  for (int i = 0; i < 991; ++i) {
    speed.propertyName = "item" + std::to_string(i);
    DebugConsole::RegisterDebugProperty("group" + std::to_string(i % 20), speed);
  }
}

template <class T>
void BM_Get(benchmark::State& state, const char* item) {
  FillRegistry();
  Probe probe;
  const uint64_t before = bench::AllocationCount();
  for (auto _ : state) benchmark::DoNotOptimize(DebugConsole::Get<T>("Probe", item, &probe));
  state.counters["allocs"] =
      benchmark::Counter(static_cast<double>(bench::AllocationCount() - before), benchmark::Counter::kAvgIterations);
  state.counters["items"] = 0;
  for (const auto& [name, group] : DebugConsole::Groups()) state.counters["items"] += group.size();
}
void BM_GetFloat(benchmark::State& s) { BM_Get<float>(s, "speed"); }
void BM_GetBool(benchmark::State& s) { BM_Get<bool>(s, "flag"); }
void BM_GetInt(benchmark::State& s) { BM_Get<int>(s, "count"); }
void BM_GetColour(benchmark::State& s) { BM_Get<engine::Color>(s, "tint"); }
void BM_GetVector2(benchmark::State& s) { BM_Get<engine::Vector2>(s, "pad"); }
void BM_GetVector3(benchmark::State& s) { BM_Get<engine::Vector3>(s, "place"); }
void BM_GetJoystick(benchmark::State& s) { BM_Get<JoystickData>(s, "stick"); }
void BM_GetZoom(benchmark::State& s) { BM_Get<ZoomSliderData>(s, "zoom"); }
void BM_GetText(benchmark::State& s) { BM_Get<std::string>(s, "label"); }
BENCHMARK(BM_GetFloat);
BENCHMARK(BM_GetBool);
BENCHMARK(BM_GetInt);
BENCHMARK(BM_GetColour);
BENCHMARK(BM_GetVector2);
BENCHMARK(BM_GetVector3);
BENCHMARK(BM_GetJoystick);
BENCHMARK(BM_GetZoom);
BENCHMARK(BM_GetText);

// The same float item in a group of the 1,000 that is not the first.
void BM_GetFloatDeepGroup(benchmark::State& state) {
  FillRegistry();
  Probe probe;
  const uint64_t before = bench::AllocationCount();
  for (auto _ : state) benchmark::DoNotOptimize(DebugConsole::Get<float>("group19", "item979", &probe));
  state.counters["allocs"] =
      benchmark::Counter(static_cast<double>(bench::AllocationCount() - before), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_GetFloatDeepGroup);

// A full scan into an empty registry: the marks the build ships.
void BM_ScanShippedMarks(benchmark::State& state) {
  const std::vector<DebuggableModule> modules = content::ConsoleScanModules();
  for (auto _ : state) {
    state.PauseTiming();
    DebugConsole::ClearForTests();
    state.ResumeTiming();
    ReflectionCore::LoadDebuggableData(modules);
  }
  size_t items = 0;
  for (const auto& [name, group] : DebugConsole::Groups()) items += group.size();
  state.counters["items"] = static_cast<double>(items);
}
BENCHMARK(BM_ScanShippedMarks)->Unit(benchmark::kMicrosecond);

// A synthetic module of 2,000 marks: 100 types of 20 marked members each, 10 groups.
std::vector<std::string>& SyntheticNames() {
  static std::vector<std::string> names = [] {
    std::vector<std::string> out;
    for (int i = 0; i < 2000; ++i) out.push_back("member" + std::to_string(i));
    return out;
  }();
  return names;
}
template <int N>
const DebuggableTypeMarks& SyntheticMarks() {
  static const DebuggableTypeMarks marks = [] {
    const DebuggableTypeMarks& probe = DebuggableMarksOf(DebuggableTag<Probe>{});
    DebuggableTypeMarks out;
    for (int i = 0; i < 20; ++i) {
      DebuggableMember member = probe.members[static_cast<size_t>(i % 9)];
      member.name = SyntheticNames()[static_cast<size_t>(N * 20 + i)];
      member.mark = DebuggableFieldAttribute({std::string_view(i % 2 ? "Synthetic A" : "Synthetic B")});
      out.members.push_back(member);
    }
    return out;
  }();
  return marks;
}
template <int... N>
DebuggableModule SyntheticModule(std::integer_sequence<int, N...>) {
  return {"synthetic", {DebuggableType{typeid(Probe), &SyntheticMarks<N>}...}};
}

void BM_ScanSyntheticModule(benchmark::State& state) {
  const std::vector<DebuggableModule> modules = {SyntheticModule(std::make_integer_sequence<int, 100>{})};
  for (auto _ : state) {
    state.PauseTiming();
    DebugConsole::ClearForTests();
    state.ResumeTiming();
    ReflectionCore::LoadDebuggableData(modules);
  }
  size_t marks = 0;
  for (const DebuggableType& type : modules[0].types) marks += type.marks().members.size();
  state.counters["marks"] = static_cast<double>(marks);
}
BENCHMARK(BM_ScanSyntheticModule)->Unit(benchmark::kMicrosecond);

// A running game frame's console part: the console made from the shipped template, closed, against
// the same frame without it. The difference is what a closed console costs.
struct World {
  engine::Runtime runtime;
  engine::UiSystem ui{runtime};
  ToviConsole* console = nullptr;
  // withContent: every module's content as the game registers it (panel, overlay, log viewer).
  explicit World(bool withConsole, bool withContent = false) {
    engine::SceneManager::Clear();
    if (withContent) content::RegisterScenes();
    engine::SceneManager::Register(0, "Empty", [] {});
    if (withConsole && !withContent) content::RegisterConsoleContent();
    engine::SceneManager::LoadSceneNow(0);
    for (int i = 0; i < 3; ++i) runtime.Step(1.0f / 60);
    console = engine::FindFirstObjectOfType<ToviConsole>();
  }
};

void BM_FrameClosedConsole(benchmark::State& state) {
  World world(state.range(0) != 0);
  if (state.range(0) != 0 && (!world.console || ToviConsole::IsOpen())) state.SkipWithError("no closed console");
  const uint64_t before = bench::AllocationCount();
  for (auto _ : state) world.runtime.Step(1.0f / 60);
  state.counters["allocs"] =
      benchmark::Counter(static_cast<double>(bench::AllocationCount() - before), benchmark::Counter::kAvgIterations);
  state.SetLabel(state.range(0) ? "with closed console" : "without console");
}
BENCHMARK(BM_FrameClosedConsole)->Arg(0)->Arg(1);

// Opening the console with its four modules, including the layout of the frame that shows it.
void BM_OpenConsole(benchmark::State& state) {
  World world(true);
  if (!world.console) state.SkipWithError("no console");
  for (auto _ : state) {
    world.console->SetIsOpen(true);
    world.ui.UpdateCanvases(true);
    state.PauseTiming();
    world.console->SetIsOpen(false);
    world.ui.UpdateCanvases(true);
    state.ResumeTiming();
  }
  state.counters["modules"] = static_cast<double>(world.console ? world.console->modules.size() : 0);
}
BENCHMARK(BM_OpenConsole)->Unit(benchmark::kMicrosecond);

// The same with the shipped module contents: the property panel over the shipped marks, the
// overlay and the log viewer. One world for both (the contents' build steps stay for the process),
// kept to the end of the process; registered last.
World& FullWorld() {
  static World* world = [] {
    // The scan benchmarks leave their synthetic items behind; without a target in the scene each
    // one would search it every frame, which no game frame does.
    DebugConsole::ClearForTests();
    return new World(true, true);
  }();
  return *world;
}

void BM_FrameClosedConsoleWithContents(benchmark::State& state) {
  World& world = FullWorld();
  if (!world.console || ToviConsole::IsOpen()) state.SkipWithError("no closed console");
  const uint64_t before = bench::AllocationCount();
  for (auto _ : state) world.runtime.Step(1.0f / 60);
  state.counters["allocs"] =
      benchmark::Counter(static_cast<double>(bench::AllocationCount() - before), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_FrameClosedConsoleWithContents);

void BM_OpenConsoleWithContents(benchmark::State& state) {
  World& world = FullWorld();
  if (!world.console) state.SkipWithError("no console");
  for (auto _ : state) {
    // Opening and the whole frame that first shows it (the panel's widgets read their items).
    world.console->SetIsOpen(true);
    world.runtime.Step(1.0f / 60);
    state.PauseTiming();
    world.console->SetIsOpen(false);
    world.runtime.Step(1.0f / 60);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_OpenConsoleWithContents)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
