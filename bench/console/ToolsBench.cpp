// The console's tools per frame: the log list scrolling through a full history, capturing a log
// line, the creative camera and an armed picker with no tap, and a picking tap among many colliders.
//   bench_console_tools --benchmark_counters_tabular=true
// "allocs" is heap allocations per iteration once running.
#include <benchmark/benchmark.h>

#include <string>

#include "AllocCounter.h"
#include "console/creatives/CreativeCamera.h"
#include "console/creatives/CreativeObjectPicker.h"
#include "console/logs/LogList.h"
#include "console/logs/LogViewer.h"
#include "content/LogsContent.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/LogHistory.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/Primitives.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

using namespace engine;

namespace {

void FillHistory() {
  Log::SetEcho(false);
  LogHistory::ResetForTesting();
  for (int i = 0; i < 2000; ++i) {
    const std::string text = "zone " + std::to_string(i) + " streamed in 150 units ahead of the wave";
    if (i % 7 == 0) {
      Log::Warning(text);
    } else {
      Log::Info(text);
    }
  }
}

// One frame of the log window while it scrolls: the list moves a row (down, then back up at the
// end) and rebinds its pooled rows, then the canvas lays out and batches what changed.
//   /1 the whole frame, /0 the list's own part alone, /2 a steady frame (nothing scrolls), /3 a
//   frame that logs a new line into the full history while the list follows the newest, /4 the
//   same without the canvas.
void BM_LogListScrollFrame(benchmark::State& state) {
  FillHistory();
  Runtime runtime;
  UiSystem ui{runtime};
  Canvas::SetScreenSize(1080, 1920);
  GameObject* canvasObject = GameObject::CreateWith<RectTransform>("Console Canvas");
  canvasObject->AddComponent<Canvas>();
  LogViewer* viewer = content::BuildLogViewer(&canvasObject->transform());
  viewer->ShowLogWindow();
  runtime.Step(1.0f / 60);
  LogList& list = *viewer->list;
  list.ScrollTo(0);
  if (state.range(0) >= 3) list.ScrollToEnd();
  float direction = 1;
  const std::string line = "Not enough capacity in pool to instantiate : Fire_explosion_2";
  const auto frame = [&] {
    if (list.ScrollRows() >= list.MaxScroll()) direction = -1;
    if (list.ScrollRows() <= 0) direction = 1;
    if (state.range(0) >= 3) {
      Log::Warning(line);
    } else if (state.range(0) != 2) {
      list.ScrollBy(direction);
    }
    list.Sync();
    if (state.range(0) != 0 && state.range(0) != 4) ui.UpdateCanvases(true);
  };
  for (int i = 0; i < 200; ++i) frame();  // every row text has its buffer, every glyph its place
  const uint64_t before = bench::AllocationCount();
  for (auto _ : state) frame();
  state.counters["allocs"] =
      benchmark::Counter(static_cast<double>(bench::AllocationCount() - before), benchmark::Counter::kAvgIterations);
  state.counters["rows"] = static_cast<double>(list.View().RowCount());
  Log::SetEcho(true);
}
BENCHMARK(BM_LogListScrollFrame)->Arg(1)->Arg(0)->Arg(2)->Arg(3)->Arg(4)->Unit(benchmark::kMicrosecond);

// One line into the full ring: the oldest is dropped and its text buffer reused.
void BM_LogCaptureLine(benchmark::State& state) {
  FillHistory();
  const std::string line = "Not enough capacity in pool to instantiate : Fire_explosion_2";
  for (int i = 0; i < 4000; ++i) Log::Info(line);
  const uint64_t before = bench::AllocationCount();
  for (auto _ : state) Log::Info(line);
  state.counters["allocs"] =
      benchmark::Counter(static_cast<double>(bench::AllocationCount() - before), benchmark::Counter::kAvgIterations);
  Log::SetEcho(true);
}
BENCHMARK(BM_LogCaptureLine);

// The creative camera's two hooks with every control held and following on.
void BM_CreativeCameraFrame(benchmark::State& state) {
  Runtime runtime;
  GameObject* game = GameObject::Create("Main Camera");
  game->AddComponent<Camera>()->isMainCamera = true;
  GameObject* o = GameObject::Create("Tovi Creative Camera");
  auto* tool = o->AddComponent<CreativeCamera>();
  tool->SetIsActive(true);
  tool->FollowMainCamera = true;
  tool->offset.value = {0.5f, 0.2f};
  tool->zoom.value = 0.3f;
  tool->yaw.value = 0.5f;
  tool->roll.value = 0.1f;
  tool->pitch.value = -0.2f;
  float z = 0;
  const uint64_t before = bench::AllocationCount();
  for (auto _ : state) {
    game->transform().SetPosition({0, 0, z += 0.01f});
    tool->Update();
    tool->LateUpdate();
  }
  state.counters["allocs"] =
      benchmark::Counter(static_cast<double>(bench::AllocationCount() - before), benchmark::Counter::kAvgIterations);
  benchmark::DoNotOptimize(tool->GetAbsolutePosition());
}
BENCHMARK(BM_CreativeCameraFrame);

// The armed picker on a frame without a tap.
void BM_PickerIdleFrame(benchmark::State& state) {
  Runtime runtime;
  auto* picker = GameObject::Create("Tovi Creative Object Picker")->AddComponent<CreativeObjectPicker>();
  picker->SetObjectPicker(true);
  const uint64_t before = bench::AllocationCount();
  for (auto _ : state) picker->Update();
  state.counters["allocs"] =
      benchmark::Counter(static_cast<double>(bench::AllocationCount() - before), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_PickerIdleFrame);

// A tap through the middle of the screen into a city of 2,000 box colliders (a 20 x 100 grid of
// drawn boxes ahead of the camera): the ray, the visibility tests of every hit and the pick.
void BM_PickingTap(benchmark::State& state) {
  Runtime runtime;
  RenderSystem render{runtime, nullptr};
  PhysicsWorld physics{runtime};
  GameObject* cam = GameObject::Create("Main Camera");
  cam->transform().SetPosition({0, 10, -20});
  cam->transform().SetEulerAngles({8, 0, 0});
  cam->AddComponent<Camera>()->isMainCamera = true;
  auto mesh = Primitives::Box();
  for (int x = 0; x < 20; ++x) {
    for (int z = 0; z < 100; ++z) {
      GameObject* b = GameObject::Create("Building");
      b->transform().SetPosition({(x - 10) * 3.0f, 1, z * 3.0f});
      b->transform().SetLocalScale({2, 2 + (x * 7 + z) % 5, 2});
      b->AddComponent<MeshFilter>(mesh);
      b->AddComponent<MeshRenderer>();
      b->AddComponent<BoxCollider>();
    }
  }
  auto* picker = GameObject::Create("Tovi Creative Object Picker")->AddComponent<CreativeObjectPicker>();
  picker->SetObjectPicker(true);
  runtime.Step(1.0f / 60);
  const Vector2 middle{static_cast<float>(cam->GetComponent<Camera>()->PixelWidth()) / 2,
                       static_cast<float>(cam->GetComponent<Camera>()->PixelHeight()) / 2};
  picker->Pick(middle);
  if (picker->GetPickedObjectName().empty()) state.SkipWithError("the tap picked nothing");
  for (auto _ : state) picker->Pick(middle);
  state.counters["colliders"] = static_cast<double>(physics.ColliderCount());
}
BENCHMARK(BM_PickingTap)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
