// Keyed store costs: a value change announced to its subscribers, with a read per change, and the
// heap allocations of a steady run (the goal is none).
//   build/release/bench/data/bench_data
#include <benchmark/benchmark.h>

#include <memory>

#include "AllocCounter.h"
#include "data/Extensions.h"
#include "engine/core/Engine.h"

namespace {

// A HUD-like subscriber: a component that keeps the last value it heard.
struct MoneyView : engine::Component {
  int shown = 0;
  void OnMoneyChanged(int value) { shown = value; }
};

struct Listener {
  long long sum = 0;
  void OnMoneyChanged(int value) { sum += value; }
};

// Get, then Set to a new value: three subscribers hear every set.
void BM_SetValueThreeSubscribers(benchmark::State& state) {
  engine::Runtime runtime;
  Extensions::Set(Datakeys::MoneyAmount, 0);
  MoneyView* views[3];
  for (MoneyView*& view : views) {
    view = engine::GameObject::Create("view")->AddComponent<MoneyView>();
    Extensions::Subscribe(Datakeys::MoneyAmount, {view, &MoneyView::OnMoneyChanged});
  }
  // Warm-up: the raise buffers grow once.
  Extensions::Set(Datakeys::MoneyAmount, Extensions::Get(Datakeys::MoneyAmount) + 1);

  const uint64_t allocsBefore = bench::AllocationCount();
  for (auto _ : state) {
    const int money = Extensions::Get(Datakeys::MoneyAmount);
    Extensions::Set(Datakeys::MoneyAmount, money + 1);
  }
  const uint64_t allocs = bench::AllocationCount() - allocsBefore;
  benchmark::DoNotOptimize(views[2]->shown);
  state.counters["allocs_per_set"] = static_cast<double>(allocs) / static_cast<double>(state.iterations());
  state.counters["allocs_total"] = static_cast<double>(allocs);
}
BENCHMARK(BM_SetValueThreeSubscribers);

// The same with plain and shared targets (no object table lookups).
void BM_SetValueThreePlainSubscribers(benchmark::State& state) {
  Listener a, b;
  auto shared = std::make_shared<Listener>();
  const std::string_view key = "bench.plain";
  DataProvider<int>::SetValue(key, 0);
  DataProvider<int>::RegisterOnValueChange(key, {&a, &Listener::OnMoneyChanged});
  DataProvider<int>::RegisterOnValueChange(key, {&b, &Listener::OnMoneyChanged});
  DataProvider<int>::RegisterOnValueChange(key, {shared, &Listener::OnMoneyChanged});
  DataProvider<int>::SetValue(key, 1);

  const uint64_t allocsBefore = bench::AllocationCount();
  for (auto _ : state) DataProvider<int>::SetValue(key, DataProvider<int>::GetValue(key) + 1);
  const uint64_t allocs = bench::AllocationCount() - allocsBefore;
  benchmark::DoNotOptimize(a.sum);
  state.counters["allocs_per_set"] = static_cast<double>(allocs) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_SetValueThreePlainSubscribers);

// An unchanged value: the lookup and the comparison only.
void BM_SetUnchangedValue(benchmark::State& state) {
  Extensions::Set(Datakeys::CoinsInLevel, 5);
  for (auto _ : state) Extensions::Set(Datakeys::CoinsInLevel, 5);
}
BENCHMARK(BM_SetUnchangedValue);

}  // namespace

BENCHMARK_MAIN();
