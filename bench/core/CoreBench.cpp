// Frame-loop costs: hook dispatch, sequence resumption and allocations in a steady frame.
//   build/release/bench/core/bench_core
#include <benchmark/benchmark.h>

#include "AllocCounter.h"
#include "engine/core/Engine.h"

namespace {

// Each benchmark fills its own runtime, steps it untimed to get past first-frame work, then times
// one 1/60 s step per iteration. The load is Update overrides, then sequences on a single host,
// then both together. The first two turn elapsed time into a cost per call; the last counts
// allocations around each step.
constexpr int kCount = 10000;

struct Ticker : engine::Component {
  int ticks = 0;
  void Update() override { ++ticks; }
};

// The reference is kept across suspensions, so the counter must outlive every step that resumes
// the sequence. The loop has no exit, which keeps the load constant.
engine::Coroutine EveryFrame(int& counter) {
  for (;;) {
    ++counter;
    co_await engine::NextFrame();
  }
}

void BM_UpdateDispatch(benchmark::State& state) {
  engine::Runtime runtime;
  for (int i = 0; i < kCount; ++i) engine::GameObject::Create("t")->AddComponent<Ticker>();
  runtime.Step(1.0f / 60);
  for (auto _ : state) runtime.Step(1.0f / 60);
  // The inverted rate is seconds per update: 100 iterations in 0.01 s make 1,000,000 updates, so
  // 1e-8 s, or 10 ns each.
  state.counters["ns_per_update"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * kCount, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_UpdateDispatch)->Unit(benchmark::kMicrosecond);

void BM_SequenceResume(benchmark::State& state) {
  engine::Runtime runtime;
  int counter = 0;
  auto* host = engine::GameObject::Create("host")->AddComponent<engine::Component>();
  host->SetEnabled(false);  // only the sequences cost anything
  host->gameObject().SetActive(true);
  for (int i = 0; i < kCount; ++i) host->StartCoroutine(EveryFrame(counter));
  runtime.Step(1.0f / 60);
  for (auto _ : state) runtime.Step(1.0f / 60);
  state.counters["ns_per_resume"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * kCount, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_SequenceResume)->Unit(benchmark::kMicrosecond);

void BM_SteadyFrameAllocations(benchmark::State& state) {
  engine::Runtime runtime;
  int counter = 0;
  for (int i = 0; i < kCount; ++i) {
    auto* t = engine::GameObject::Create("t")->AddComponent<Ticker>();
    t->StartCoroutine(EveryFrame(counter));
  }
  for (int i = 0; i < 3; ++i) runtime.Step(1.0f / 60);  // warm-up: lists reach their size
  uint64_t allocations = 0;
  for (auto _ : state) {
    // The count is cumulative, so only the difference across the step belongs to this frame.
    const uint64_t before = bench::AllocationCount();
    runtime.Step(1.0f / 60);
    allocations += bench::AllocationCount() - before;
  }
  state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_SteadyFrameAllocations)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
