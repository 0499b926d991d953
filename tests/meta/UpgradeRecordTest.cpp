#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "../data/TempSettings.h"
#include "data/DataBankSaver.h"
#include "engine/core/Application.h"
#include "engine/core/Runtime.h"
#include "meta/AdPlacement.h"
#include "meta/FixedUpdateStepPriceStrategy.h"
#include "meta/IncreaseUpgradeStepPriceStrategy.h"
#include "meta/IncrementalDataEvent.h"
#include "meta/IncrementalDataEventListener.h"
#include "meta/IncrementalDataFloat.h"
#include "meta/IncrementalDataInt.h"
#include "meta/IncrementalParams.h"

namespace {

// The seed's type depends on TData and cannot be deduced, so callers name the asset type and may
// pass {} for zero, as Fixture does for int and float values.
template <class TData>
std::shared_ptr<TData> Asset(const std::string& name, typename TData::ValueType seed) {
  auto asset = std::make_shared<TData>();
  asset->name = name;
  asset->UseNameAsKey = true;
  asset->m_editorValue = seed;
  asset->Load();
  return asset;
}

// A record with its own step and value assets, named after `prefix`.
template <class Record>
struct Fixture {
  using TData = std::remove_reference_t<decltype(*std::declval<Record>().value)>;
  std::shared_ptr<IntScriptableData> step;
  std::shared_ptr<TData> value;
  // Declared last and so destroyed first: the record points to the two assets above without owning
  // them, and they are still alive when it goes.
  Record record;

  // The prefix has to be unique in the program, because the asset names are keys of a process-wide
  // store; a reused one would mix in values of another test.
  Fixture(const std::string& prefix, int startStep = 0) {
    step = Asset<IntScriptableData>(prefix + "Step", startStep);
    value = Asset<TData>(prefix + "Value", {});
    record.currentStep = step.get();
    record.value = value.get();
  }
};

TEST(UpgradeRecord, IntValuesAndTextsByStep) {
  struct Case {
    const char* name;
    bool add;
    int base;
    int stepAdd;
    float factor;
    std::vector<int> values;  // at steps 0, 1, 2, ...
  };
  // Integer values are rounded after each step, not once at the end: 10 x 1.5 gives 15, then 22.5
  // becomes 22, then 33, then 49.5 becomes 50. Rounding only the end result would give 34 at step
  // 3, from 33.75. For the same reason 1 x 1.4 falls back to 1 each time and never grows.
  const Case cases[] = {
      {"add", true, 100, 20, 1.0f, {100, 120, 140, 160}},
      {"multiply 1.5 (halves to even)", false, 10, 0, 1.5f, {10, 15, 22, 33, 50}},
      {"multiply 1.4 stays at 1", false, 1, 0, 1.4f, {1, 1, 1, 1}},
      {"multiply 2.5 from 1 (2.5 -> 2, 5, 12.5 -> 12)", false, 1, 0, 2.5f, {1, 2, 5, 12}},
      {"add saturates", true, INT_MAX - 1, 5, 1.0f, {INT_MAX - 1, INT_MAX, INT_MAX}},
      {"multiply saturates", false, 1 << 30, 0, 4.0f, {1 << 30, INT_MAX}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    IncrementalDataInt record;
    record.baseValue = c.base;
    record.isStepAdd = c.add;
    record.isStepMultiply = !c.add;
    record.valueStepAdd = c.stepAdd;
    record.valueStepMultiplier = c.factor;
    for (size_t s = 0; s < c.values.size(); ++s) EXPECT_EQ(record.GetValueAtStep(static_cast<int>(s)), c.values[s]);
    // A negative step counts as step 0.
    EXPECT_EQ(record.GetValueAtStep(-3), c.base);
  }

  // The worked example: step 2 of base 100 + 20 per step.
  Fixture<IncrementalDataInt> f("ur.example", 2);
  f.record.baseValue = 100;
  f.record.isStepAdd = true;
  f.record.valueStepAdd = 20;
  f.record.UpdateValue();
  EXPECT_EQ(std::get<int>(f.record.GetValue()), 140);
  EXPECT_EQ(std::get<int>(f.record.GetNextIncrease()), 20);
  EXPECT_EQ(f.record.GetFormattedValue(), "140");
  EXPECT_EQ(f.record.GetFormattedNextIncrease(), "+20");
  // The {0} in the format is replaced by the value, and the text around it stays.
  f.record.valueFormat = "x{0} coins";
  EXPECT_EQ(f.record.GetFormattedValue(), "x140 coins");
}

TEST(UpgradeRecord, FloatValuesAndTexts) {
  Fixture<IncrementalDataFloat> f("ur.float", 2);
  f.record.baseValue = 1.0f;
  f.record.isStepAdd = true;
  f.record.valueStepAdd = 0.5f;
  f.record.UpdateValue();
  // 1.0 + 2 x 0.5 = 2.0, shown with one decimal unless the precision format says otherwise.
  EXPECT_FLOAT_EQ(std::get<float>(f.record.GetValue()), 2.0f);
  EXPECT_EQ(f.record.GetFormattedValue(), "2.0");
  EXPECT_EQ(f.record.GetFormattedNextIncrease(), "+0.5");
  f.record.precisionFormat = "F2";
  EXPECT_EQ(f.record.GetFormattedValue(), "2.00");

  struct Text {
    float value;
    int decimals;
    const char* expected;
  };
  // Ties go away from zero here, while integer values round ties to even: 2.5 becomes the text
  // "3", but 2 as the value of an integer step.
  const Text texts[] = {
      {0.25f, 1, "0.3"},  // an exact tie rounds away from zero
      {-0.25f, 1, "-0.3"},
      {0.125f, 2, "0.13"},
      {0.35f, 1, "0.3"},  // stored as 0.3499999..., not a tie
      {0.15f, 1, "0.2"},  // stored as 0.1500000059...
      {2.5f, 0, "3"},
      {1.04f, 1, "1.0"},
      {-0.01f, 1, "0.0"},  // no minus sign on a zero text
      {1234.5678f, 3, "1234.568"},
  };
  for (const Text& t : texts) {
    EXPECT_EQ(IncrementalDataFloat::FormatFixed(t.value, t.decimals), t.expected) << t.value << " F" << t.decimals;
  }

  struct Format {
    const char* format;
    int decimals;
  };
  // F or f followed by digits sets the number of decimals, and F alone means 2. The other formats
  // listed, including the empty one, fall back to 1.
  for (const Format& p : {Format{"F1", 1}, Format{"F0", 0}, Format{"f3", 3}, Format{"F", 2}, Format{"N2", 1},
                          Format{"Fx", 1}, Format{"", 1}}) {
    f.record.precisionFormat = p.format;
    EXPECT_EQ(f.record.Decimals(), p.decimals) << p.format;
  }

  IncrementalDataFloat multiply;
  multiply.baseValue = 2.0f;
  multiply.isStepMultiply = true;
  multiply.valueStepMultiplier = 1.5f;
  EXPECT_FLOAT_EQ(multiply.GetValueAtStep(2), 4.5f);
}

// The value of a step by the rules' own single steps, for comparison.
template <class Record, class T>
T IteratedValue(const Record& r, T base, int step) {
  // Walks one step at a time, so an integer is rounded and limited after each step just as in the
  // record's own rule. GetValueAtStep has to give the same result for a far step.
  T v = base;
  for (int i = 0; i < step; ++i) v = r.isStepAdd ? r.ApplyValueAddStep(v) : r.ApplyValueMultiplyStep(v);
  return v;
}

TEST(UpgradeRecord, ValuesOfFarStepsSaturateAndMatchTheStepRule) {
  struct Case {
    bool add;
    int base;
    int stepAdd;
    float factor;
    int atMaxStep;  // the value at step INT_MAX
  };
  // INT_MAX is odd, which decides the cases with a negative factor: 3 x -1 ends at -3, and 7 x -2
  // swings between both limits and ends at INT_MIN. 3 x -0.7 runs -2, 1, -1, 1 and so on, with -1
  // at odd steps. 10 x 1.05 rounds back to 10 and stays there, while 1.1 is enough to grow up to
  // the limit.
  const Case cases[] = {
      {true, 100, 20, 1, INT_MAX},    {true, -100, -7, 1, INT_MIN},  {true, 5, 0, 1, 5},
      {false, 10, 0, 1.5f, INT_MAX},  {false, 1, 0, 1.4f, 1},        {false, 1000, 0, 0.5f, 0},
      {false, 3, 0, -1.0f, -3},       {false, 7, 0, -2.0f, INT_MIN}, {false, 10, 0, 1.1f, INT_MAX},
      {false, -10, 0, 1.5f, INT_MIN}, {false, 10, 0, 1.05f, 10},     {false, 3, 0, -0.7f, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << (c.add ? "add " : "multiply ") << c.base << " by "
                                      << (c.add ? c.stepAdd : c.factor));
    IncrementalDataInt record;
    record.baseValue = c.base;
    record.isStepAdd = c.add;
    record.isStepMultiply = !c.add;
    record.valueStepAdd = c.stepAdd;
    record.valueStepMultiplier = c.factor;
    for (int step : {0, 1, 2, 3, 7, 50, 300})
      EXPECT_EQ(record.GetValueAtStep(step), IteratedValue(record, c.base, step));
    // Comparing with IteratedValue here would take over two billion rounds per case, so the
    // expected value comes from the table.
    EXPECT_EQ(record.GetValueAtStep(INT_MAX), c.atMaxStep);
  }

  // A float record is the exactly rounded base + step x add, or base x factor^step.
  IncrementalDataFloat speed;
  speed.baseValue = 1.0f;
  speed.isStepAdd = true;
  speed.valueStepAdd = 0.1f;
  // The expected value is computed in double from the widened 0.1f and rounded to float once, and
  // it is compared exactly. Adding 0.1f ten times in float would round at each addition and could
  // differ in the last digit.
  EXPECT_EQ(speed.GetValueAtStep(10), static_cast<float>(1.0 + 10 * static_cast<double>(0.1f)));
  EXPECT_EQ(speed.GetValueAtStep(INT_MAX), static_cast<float>(1.0 + INT_MAX * static_cast<double>(0.1f)));
  speed.isStepAdd = false;
  speed.isStepMultiply = true;
  speed.valueStepMultiplier = 1.5f;
  EXPECT_EQ(speed.GetValueAtStep(3), 3.375f);
  // A float value runs to infinity where an integer one stops at INT_MAX.
  EXPECT_EQ(speed.GetValueAtStep(INT_MAX), std::numeric_limits<float>::infinity());

  // A record bought up to the last step: the next step is the same step, nothing overflows.
  Fixture<IncrementalDataInt> f("ur.last", INT_MAX);
  f.record.baseValue = 100;
  f.record.isStepAdd = true;
  f.record.valueStepAdd = 20;
  f.record._priceStrategy = std::make_shared<IncreaseUpgradeStepPriceStrategy>();
  f.record.Initialize();
  EXPECT_EQ(f.value->Value(), INT_MAX);
  // The next increase is the value of the next step minus the current one. At step INT_MAX the
  // next step is the same step, so the difference is 0 and not the usual 20.
  EXPECT_EQ(f.record.NextIncrease(), 0);
  EXPECT_EQ(f.record.GetFormattedNextIncrease(), "+0");
  EXPECT_EQ(f.record.Price(), INT_MAX);
  // Adding 1 to INT_MAX would overflow, so the step has to stay where it is.
  f.record.IncreaseStep();
  EXPECT_EQ(f.step->Value(), INT_MAX);
  EXPECT_EQ(f.value->Value(), INT_MAX);
}

TEST(UpgradeRecord, ANaNValueSettles) {
  Fixture<IncrementalDataFloat> f("ur.nan");
  f.record.baseValue = std::numeric_limits<float>::quiet_NaN();
  f.record.isStepAdd = true;
  f.record.valueStepAdd = 1.0f;
  int updates = 0;
  static int* counter = nullptr;
  counter = &updates;
  const Delegate<IncrementalDataBase*> listener([](IncrementalDataBase*) { ++*counter; });
  IncrementalDataBase::IncrementalUpdated.Add(listener);
  // NaN is unequal to itself, so a plain comparison would see each write as a change, and the
  // callback that writes the value would set itself off again without end.
  f.record.Initialize();  // the value callback writes NaN over NaN: it must stop there
  f.record.IncreaseStep();
  IncrementalDataBase::IncrementalUpdated.Remove(listener);
  EXPECT_TRUE(std::isnan(f.value->Value()));
  // A loose bound: the test is about the updates coming to an end, not about their exact number.
  EXPECT_LT(updates, 10);
  EXPECT_EQ(f.record.GetFormattedValue(), "NaN");
}

TEST(UpgradeRecord, StepTypeMustBeSet) {
  Fixture<IncrementalDataInt> f("ur.notype");
  // Step 0 would be the plain base value, yet it throws as well: an unset step type is reported at
  // the first use. The try block is there to check the message, which EXPECT_THROW does not do.
  try {
    f.record.GetValueAtStep(0);
    ADD_FAILURE() << "no failure";
  } catch (const std::logic_error& e) {
    EXPECT_STREQ(e.what(), "Step type is not set");
  }
  EXPECT_THROW(f.record.Initialize(), std::logic_error);
  EXPECT_THROW(f.record.NextIncrease(), std::logic_error);

  // The two flags exclude each other: setting one type clears the other, and a number outside the
  // enum clears both, which brings back the unset state.
  f.record.SetStepType(IncrementalDataInt::ValueStepType::Multiply);
  EXPECT_TRUE(f.record.isStepMultiply);
  EXPECT_FALSE(f.record.isStepAdd);
  f.record.SetStepType(IncrementalDataInt::ValueStepType::Add);
  EXPECT_TRUE(f.record.isStepAdd);
  EXPECT_FALSE(f.record.isStepMultiply);
  f.record.SetStepType(static_cast<IncrementalDataInt::ValueStepType>(7));
  EXPECT_FALSE(f.record.isStepAdd || f.record.isStepMultiply);

  // Without a value asset the record reports 0 and keeps it.
  IncrementalDataInt bare;
  bare.isStepAdd = true;
  bare.baseValue = 5;
  // There is no asset to write the result to, so the base of 5 does not show up in GetValue.
  bare.UpdateValue();
  EXPECT_EQ(std::get<int>(bare.GetValue()), 0);
}

TEST(UpgradeRecord, Prices) {
  IncrementalDataInt record;
  record.basePrice = 50;
  EXPECT_EQ(record.Price(), 50);  // no step asset, no rule

  auto fixed = std::make_shared<FixedUpdateStepPriceStrategy>();
  auto rising = std::make_shared<IncreaseUpgradeStepPriceStrategy>();
  struct Case {
    int basePrice;
    std::vector<int> fixedPrices, risingPrices;  // at steps 0, 1, 2, 3
  };
  // The gap to the next price is basePrice + 10 x step. For 50 the gaps are 50, 60 and 70, which
  // gives 50, 100, 160 and 230; for 100 they are 100, 110 and 120. The fixed strategy answers 10
  // whatever the base or step.
  const Case cases[] = {
      {50, {10, 10, 10, 10}, {50, 100, 160, 230}},
      {100, {10, 10, 10, 10}, {100, 200, 310, 430}},
  };
  for (const Case& c : cases) {
    record.basePrice = c.basePrice;
    for (int n = 0; n < 4; ++n) {
      EXPECT_EQ(fixed->GetPrice(record, n), c.fixedPrices[static_cast<size_t>(n)]);
      EXPECT_EQ(rising->GetPrice(record, n), c.risingPrices[static_cast<size_t>(n)]) << "step " << n;
      // The recurrence: each price is the last one plus the gap.
      if (n > 0) {
        EXPECT_EQ(rising->GetPrice(record, n),
                  rising->GetPrice(record, n - 1) + rising->GetUpgradeCostGap(record, n - 1));
      }
    }
  }
  // Far beyond the int range the price saturates instead of turning negative.
  EXPECT_EQ(rising->GetPrice(record, 100000), INT_MAX);

  Fixture<IncrementalDataInt> f("ur.price", 3);
  f.record.basePrice = 50;
  f.record._priceStrategy = rising;
  // Price() passes the current step to the strategy: step 3 with base 50 is 230, the last entry of
  // the first case.
  EXPECT_EQ(f.record.Price(), 230);
}

TEST(UpgradeRecord, Availability) {
  IncrementalDataInt record;
  EXPECT_TRUE(record.IsAvailable());  // no level asset
  record.availabilityLevel = 3;
  EXPECT_TRUE(record.IsAvailable());
  auto level = Asset<IntScriptableData>("ur.level", 2);
  // The required level itself is enough: 2 is refused, 3 and 4 are accepted. Without a level asset
  // the requirement is not applied, as the checks above show.
  record.currentLevel = level.get();
  EXPECT_FALSE(record.IsAvailable());
  level->SetValue(3);
  EXPECT_TRUE(record.IsAvailable());
  level->SetValue(4);
  EXPECT_TRUE(record.IsAvailable());
}

TEST(UpgradeRecord, PurchaseNotifiesAndSurvivesARelaunch) {
  TempSettings settings;
  std::vector<int> heard;  // the record's value at each notification
  // The listener cannot capture, so it reaches the local vector through this static pointer.
  static std::vector<int>* sink = nullptr;
  sink = &heard;
  const Delegate<IncrementalDataBase*> listener(
      [](IncrementalDataBase* r) { sink->push_back(std::get<int>(r->GetValue())); });
  IncrementalDataBase::IncrementalUpdated.Add(listener);

  auto params = std::make_shared<IncrementalParams>();
  Fixture<IncrementalDataInt> f("ur.buy");
  f.record.baseValue = 10;
  f.record.isStepAdd = true;
  f.record.valueStepAdd = 5;
  params->incrementalValues.emplace_back(&f.record);
  params->Initialize();
  // Counted after the first Initialize, so the second one must leave the numbers as they are. A
  // doubled callback would recompute and notify twice for each change.
  const size_t stepCallbacks = EventProvider<int>::CountFor("ur.buyStep");
  const size_t valueCallbacks = EventProvider<int>::CountFor("ur.buyValue");
  params->Initialize();  // a second panel: no second callback
  EXPECT_EQ(EventProvider<int>::CountFor("ur.buyStep"), stepCallbacks);
  EXPECT_EQ(EventProvider<int>::CountFor("ur.buyValue"), valueCallbacks);
  EXPECT_EQ(f.value->Value(), 10);

  // Initialize has notified too, and those entries would spoil the check of the first one below.
  heard.clear();
  f.record.IncreaseStep();
  EXPECT_EQ(f.step->Value(), 1);
  EXPECT_EQ(f.value->Value(), 15);
  // The step change is heard with the old value, the last notification carries the new one.
  ASSERT_GE(heard.size(), 2u);
  EXPECT_EQ(heard.front(), 10);
  EXPECT_EQ(heard.back(), 15);

  // Somebody else writing the value is overruled by the step.
  f.value->SetValue(99);
  EXPECT_EQ(f.value->Value(), 15);

  // Focus loss saves the step; the next launch seeds 0 and initialising restores 1 and the value.
  engine::Application::NotifyFocus(false);
  engine::Application::NotifyFocus(true);
  engine::Application::NotifyQuit();
  engine::Application::ClearQuitRequest();
  settings.Relaunch();
  // The saver's table is the process's: other records of this program may be in it too.
  EXPECT_NE(engine::Settings::GetString("DB_System.Int32_List").find(R"("ur.buyStep":1)"), std::string::npos)
      << engine::Settings::GetString("DB_System.Int32_List");
  // Both assets still hold the old numbers in memory; zeroing them makes sure that the 1 and the
  // 15 below come from the saved data.
  f.step->SetValue(0);
  f.value->SetValue(0);
  f.record.Initialize();
  EXPECT_EQ(f.step->Value(), 1);
  EXPECT_EQ(f.value->Value(), 15);
  EXPECT_EQ(std::get<int>(f.record.GetNextIncrease()), 5);
  IncrementalDataBase::IncrementalUpdated.Remove(listener);

  // Parameter setters notify without recomputing.
  heard.clear();
  IncrementalDataBase::IncrementalUpdated.Add(listener);
  f.record.SetBasePrice(7);
  f.record.SetValueStepAdd(50);
  // A step of 50 would make the value 60 at step 1, yet both notifications carry 15: the setters
  // leave the stored value as it is.
  EXPECT_EQ(heard, (std::vector<int>{15, 15}));
  // The event is static and the listener writes to a local vector, so it has to be removed before
  // the test returns.
  IncrementalDataBase::IncrementalUpdated.Remove(listener);
}

TEST(UpgradeRecord, PlacementsAndEvents) {
  auto names = std::make_shared<AdPlacementList>();
  names->list = {"size_upgrade", "speed_upgrade"};
  AdPlacement placement;
  EXPECT_EQ(placement.Value(), "");  // no list
  placement.placementList = names.get();
  placement.placementIndex = 1;
  EXPECT_EQ(static_cast<std::string>(placement), "speed_upgrade");
  placement.SetValue("speed_rv");
  // SetValue writes into the shared list and not into the placement, so another placement with the
  // same list and index would read the new name too.
  EXPECT_EQ(names->list[1], "speed_rv");
  // The last valid index is 1. Reading beyond it gives an empty string, and writing is ignored
  // rather than extending the list.
  placement.placementIndex = 2;  // the list's length
  EXPECT_EQ(placement.Value(), "");
  placement.SetValue("ignored");
  EXPECT_EQ(names->list.size(), 2u);

  engine::Runtime runtime;
  auto event = std::make_shared<IncrementalDataEvent>();
  event->name = "ur.OnUpgradeBought";
  auto* object = engine::GameObject::Create("listener");
  auto* listener = object->AddComponent<IncrementalDataEventListener>();
  // The listener is switched off before it gets its event, so that the later SetEnabled(true) is
  // what makes it listen.
  listener->SetEnabled(false);
  listener->m_event = event.get();
  std::vector<IncrementalDataBase*> got;
  listener->onInvoked.AddListener([&](IncrementalDataBase* r) { got.push_back(r); });
  IncrementalDataInt record;
  event->Invoke(&record);  // disabled: not heard
  listener->SetEnabled(true);
  event->Invoke(&record);
  listener->SetEnabled(false);
  event->Invoke(&record);
  // One entry out of three calls: the one made while the listener was enabled. Calls made while it
  // was off are not delivered later.
  EXPECT_EQ(got, std::vector<IncrementalDataBase*>{&record});
}

}  // namespace

// A record counted from 0 by `add` a step whose texts read in percent: 100 + scale x value.
template <class Record, class T>
void ReadInPercent(Record& record, T add, float scale) {
  record.baseValue = 0;
  record.isStepAdd = true;
  record.valueStepAdd = add;
  record.displayOffset = 100;
  record.displayScale = scale;
  record.valueFormat = "{0}%";
  record.valueIncreaseFormat = "+{0}%";
  record.UpdateValue();
}

// The texts a player reads: the value through the record's display offset and scale.
TEST(UpgradeRecord, TextsInThePlayersTerms) {
  Fixture<IncrementalDataInt> size("ur.shownSize", 2);
  ReadInPercent(size.record, 10, 3);
  EXPECT_EQ(std::get<int>(size.record.GetValue()), 20);  // the value itself is unchanged
  EXPECT_EQ(size.record.GetFormattedValue(), "160%");
  EXPECT_EQ(size.record.GetFormattedNextIncrease(), "+30%");

  Fixture<IncrementalDataFloat> speed("ur.shownSpeed", 0);
  speed.record.precisionFormat = "F0";
  ReadInPercent(speed.record, 1.0f, 20);
  EXPECT_EQ(speed.record.GetFormattedValue(), "100%");
  EXPECT_EQ(speed.record.GetFormattedNextIncrease(), "+20%");

  // A scale that would overflow the int range saturates.
  size.record.displayScale = 1e9f;
  EXPECT_EQ(size.record.GetFormattedValue(), std::to_string(INT_MAX) + "%");
}

// A ceiling: no step beyond it, bought, given or restored; a saved step above a lowered ceiling
// is kept.
TEST(UpgradeRecord, NoStepBeyondTheCeiling) {
  Fixture<IncrementalDataInt> f("ur.ceiling", 1);
  f.record.baseValue = 10;
  f.record.isStepAdd = true;
  f.record.valueStepAdd = 5;
  f.record.maxStep = 2;
  f.record.Initialize();
  EXPECT_FALSE(f.record.IsAtMaxStep());
  f.record.IncreaseStep();
  EXPECT_TRUE(f.record.IsAtMaxStep());
  f.record.IncreaseStep();
  EXPECT_EQ(f.step->Value(), 2);
  EXPECT_EQ(f.value->Value(), 20);

  f.step->SetValue(5);  // saved before the ceiling came down to 2
  EXPECT_TRUE(f.record.IsAtMaxStep());
  f.record.maxStep = -1;  // no ceiling
  EXPECT_FALSE(f.record.IsAtMaxStep());
  f.record.IncreaseStep();
  EXPECT_EQ(f.step->Value(), 6);
}
