// Canvas layout and batch building, running tweens, and heap allocations per frame.
//   bench_ui --benchmark_counters_tabular=true
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "AllocCounter.h"
#include "engine/core/Engine.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/UiTexture.h"

using namespace engine;

namespace {
// Measures the UI in parts and then as a frame: layout with batch building, the same with changing
// texts, tweens alone, and finally all of it with pointer input. The canvas benchmarks share the
// tree from BuildCanvas, and UpdateLayout runs before BuildBatch because the batch is made from
// the laid-out elements. Where allocations are reported, the work runs at least once before the
// shared counter is read, and the difference is divided by the iterations.
RectTransform* Child(Transform* parent, const char* name, Vector2 size) {
  auto* o = GameObject::CreateWith<RectTransform>(name, parent);
  auto* r = static_cast<RectTransform*>(&o->transform());
  r->SetSizeDelta(size);
  return r;
}

// 250 rows of a background, an icon, a label and a value bar: 1,000 drawn elements, laid out by
// one vertical group holding 250 horizontal groups, like the console's property list.
Canvas* BuildCanvas(std::shared_ptr<UiTexture> icon) {
  GameObject* canvasObject = GameObject::CreateWith<RectTransform>("Canvas");
  Canvas* canvas = canvasObject->AddComponent<Canvas>();
  RectTransform* list = Child(&canvasObject->transform(), "list", {1080, 1920});
  // The list gives up the fixed size passed to Child: its anchors go to opposite corners and its
  // size delta to zero, so it follows the canvas.
  list->SetAnchors({0, 0}, {1, 1});
  list->SetSizeDelta({0, 0});
  auto* column = list->gameObject().AddComponent<VerticalLayoutGroup>();
  column->childControlWidth = true;
  // Rows keep the height of 6 given to Child. With the spacing of 2 they need 250 * 6 + 249 * 2 =
  // 1998 units, a little more than the screen height of 1920.
  column->childControlHeight = false;
  column->childForceExpandHeight = false;
  column->spacing = 2;
  for (int i = 0; i < 250; ++i) {
    RectTransform* row = Child(list, "row", {1080, 6});
    row->gameObject().AddComponent<Image>()->color = Color(0.1f, 0.1f, 0.15f, 0.8f);
    auto* line = row->gameObject().AddComponent<HorizontalLayoutGroup>();
    // The group sets its children's widths, so the preferred widths of 6 and 300 below guide the
    // layout, not the widths passed to Child. The bar states no preference.
    line->childControlWidth = true;
    line->childControlHeight = true;
    line->spacing = 8;
    line->padding = {4, 4, 1, 1};
    RectTransform* iconRect = Child(row, "icon", {6, 6});
    iconRect->gameObject().AddComponent<Image>()->sprite = icon;
    iconRect->gameObject().AddComponent<LayoutElement>()->preferredWidth = 6;
    RectTransform* label = Child(row, "label", {200, 6});
    Text* text = label->gameObject().AddComponent<Text>();
    text->fontSize = 5;
    text->SetText("Item " + std::to_string(i));
    label->gameObject().AddComponent<LayoutElement>()->preferredWidth = 300;
    RectTransform* bar = Child(row, "bar", {100, 6});
    bar->gameObject().AddComponent<Image>()->color = Color(1, 0.5f, 0.1f, 1);
  }
  return canvas;
}

void BM_CanvasLayoutAndBatch1000(benchmark::State& state) {
  Runtime runtime;
  Canvas::SetScreenSize(1080, 1920);
  Canvas* canvas = BuildCanvas(std::make_shared<UiTexture>(8, 8));
  CanvasBatch batch;
  // One unmeasured pass lets the canvas and the batch do their first-time work before the
  // allocation count is taken. The same batch is then reused in the loop.
  canvas->UpdateLayout();
  canvas->BuildBatch(batch);
  const uint64_t allocations = bench::AllocationCount();
  for (auto _ : state) {
    canvas->UpdateLayout();
    canvas->BuildBatch(batch);
    // Uses the result, so that the compiler cannot drop the building of the batch as dead work.
    benchmark::DoNotOptimize(batch.Vertices().data());
  }
  // Read the count before the counters below add their own map entries.
  const double perFrame =
      static_cast<double>(bench::AllocationCount() - allocations) / static_cast<double>(state.iterations());
  state.counters["allocs/frame"] = perFrame;
  state.counters["elements"] = static_cast<double>(canvas->DrawOrder().size());
  state.counters["quads"] = static_cast<double>(batch.QuadCount());
  state.counters["drawCalls"] = static_cast<double>(batch.Commands().size());
}
BENCHMARK(BM_CanvasLayoutAndBatch1000)->Unit(benchmark::kMicrosecond);

// The same canvas with every label changing each frame (re-layout of the texts).
void BM_CanvasAllTextsChanging(benchmark::State& state) {
  Runtime runtime;
  Canvas* canvas = BuildCanvas(std::make_shared<UiTexture>(8, 8));
  std::vector<Text*> texts;
  // The labels are collected once, outside the timed loop. The pointers stay valid because nothing
  // is destroyed while it runs.
  runtime.FindObjectsOfType<Text>(texts);
  CanvasBatch batch;
  int frame = 0;
  const char* values[] = {"12.5", "13.0", "99.9", "100.0"};
  for (auto _ : state) {
    ++frame;
    // All labels get the same string within a frame, and it differs from the previous frame's, so
    // no SetText call repeats the current text. Since frame is raised first, the order starts at
    // "13.0"; "100.0" is one character longer than the others, so the length changes too.
    for (Text* t : texts) t->SetText(values[frame % 4]);
    canvas->UpdateLayout();
    canvas->BuildBatch(batch);
  }
  state.counters["texts"] = static_cast<double>(texts.size());
}
BENCHMARK(BM_CanvasAllTextsChanging)->Unit(benchmark::kMicrosecond);

void BM_Tweens500(benchmark::State& state) {
  Runtime runtime;
  // Declared after the runtime it refers to, and so destroyed before it.
  TweenRunner runner(runtime);
  for (int i = 0; i < 500; ++i) {
    GameObject* o = GameObject::Create("t");
    // Spreads the load over three kinds of tween: 167 local moves, 167 scales and 166 relative
    // moves, with different durations so that they do not all loop on the same frame. The loop
    // count of -1 keeps them running, so the load does not shrink during the measurement.
    switch (i % 3) {
      case 0:
        Tween::LocalMove(o->transform(), {1, 2, 3}, 1).SetLoops(-1, LoopType::Yoyo).SetEase(Ease::OutBack);
        break;
      case 1:
        Tween::Scale(o->transform(), 2.0f, 0.7f).SetLoops(-1, LoopType::Restart).SetEase(Ease::InOutQuad);
        break;
      default:
        Tween::Move(o->transform(), {0, 5, 0}, 1.3f).SetLoops(-1, LoopType::Yoyo).SetRelative();
        break;
    }
  }
  // The first advance comes before the count is read, which keeps any start-up work of the tweens
  // out of the per-frame figure.
  runner.Advance(1.0f / 60, 1.0f / 60);
  const uint64_t allocations = bench::AllocationCount();
  for (auto _ : state) runner.Advance(1.0f / 60, 1.0f / 60);
  const double perFrame =
      static_cast<double>(bench::AllocationCount() - allocations) / static_cast<double>(state.iterations());
  state.counters["allocs/frame"] = perFrame;
  state.counters["tweens"] = Tween::ActiveCount();
}
BENCHMARK(BM_Tweens500)->Unit(benchmark::kMicrosecond);

// A whole frame of the runtime with the canvas system (batches built, as when drawing) and 500
// tweens, no text changing: the heap allocations per frame.
void BM_FrameAllocations(benchmark::State& state) {
  Runtime runtime;
  TweenRunner runner(runtime);
  UiSystem ui(runtime);
  BuildCanvas(std::make_shared<UiTexture>(8, 8));
  for (int i = 0; i < 500; ++i) {
    GameObject* o = GameObject::Create("t");
    Tween::LocalMove(o->transform(), {1, 2, 3}, 1).SetLoops(-1, LoopType::Yoyo);
  }
  // Three full frames before measuring let buffers reach their working size. The pointer is not
  // fed here, so the first Feed falls inside the measured loop.
  for (int i = 0; i < 3; ++i) {
    runtime.Step(1.0f / 60);
    ui.UpdateCanvases(true);
  }
  PointerState pointer;
  pointer.position = {500, 900};
  // Separate sums for the three stages show where an allocation comes from; their total is the
  // figure per frame.
  uint64_t step = 0, batch = 0, feed = 0;
  for (auto _ : state) {
    uint64_t before = bench::AllocationCount();
    runtime.Step(1.0f / 60);
    step += bench::AllocationCount() - before;
    before = bench::AllocationCount();
    ui.UpdateCanvases(true);
    batch += bench::AllocationCount() - before;
    // Makes every iteration an edge: the first has held and down set, the second only up, and so
    // on. One full click at a fixed position thus takes two frames, and Feed is never measured
    // with an idle pointer.
    pointer.held = !pointer.held;
    pointer.down = pointer.held;
    pointer.up = !pointer.held;
    // The counter is read again for each stage, so that nothing between two stages is charged to
    // either.
    before = bench::AllocationCount();
    ui.Events().Feed(pointer);
    feed += bench::AllocationCount() - before;
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["allocs/frame"] = static_cast<double>(step + batch + feed) / n;
  state.counters["inStep"] = static_cast<double>(step) / n;
  state.counters["inBatch"] = static_cast<double>(batch) / n;
  state.counters["inPointer"] = static_cast<double>(feed) / n;
}
BENCHMARK(BM_FrameAllocations)->Unit(benchmark::kMicrosecond);
}  // namespace

BENCHMARK_MAIN();
