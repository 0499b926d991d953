/*
 * Pins down the rules of the keyed value store and of the callback sets behind it. DataProvider
 * stores a changed value and then raises it through EventProvider under the same key and type;
 * Extensions offers the same operations for enum keys, which stand for their names as text.
 * Callbacks are Delegates that pair a target with an operation, or wrap a plain lambda. Stores and
 * sets are static and some tests leave callbacks to local targets registered, so a new test should
 * take a key that no other test writes.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "data/DataProvider.h"
#include "data/EventProvider.h"
#include "data/Extensions.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"

namespace {

// Records every value it is called with.
struct Recorder {
  std::vector<int> seen;
  void OnValue(int v) { seen.push_back(v); }
  // Stores the negated value, so that one list shows which of the two operations ran.
  void OnOther(int v) { seen.push_back(-v); }
};

// A target whose lifetime belongs to the engine: it goes when its game object is destroyed, unlike
// a plain Recorder.
struct RecorderComponent : engine::Component {
  std::vector<int> seen;
  void OnValue(int v) { seen.push_back(v); }
};

TEST(KeyedStore, SetNotifiesOnlyOnChange) {
  Recorder a, b;
  // The key must be unwritten when the test starts, or the first write of 10 might count as no
  // change and stay silent.
  DataProvider<int>::RegisterOnValueChange("ks.change", Delegate<int>(&a, &Recorder::OnValue));
  DataProvider<int>::RegisterOnValueChange("ks.change", Delegate<int>(&b, &Recorder::OnValue));

  struct Step {
    int value;
    std::vector<int> expected;  // what each subscriber has seen afterwards
  };
  const Step steps[] = {
      {10, {10}},      // a first write always notifies
      {10, {10}},      // unchanged: nobody hears
      {12, {10, 12}},  // changed: once, with the new value
      {12, {10, 12}}, {-1, {10, 12, -1}},
  };
  for (const Step& s : steps) {
    DataProvider<int>::SetValue("ks.change", s.value);
    EXPECT_EQ(a.seen, s.expected) << "after setting " << s.value;
    EXPECT_EQ(b.seen, s.expected) << "after setting " << s.value;
  }
  EXPECT_EQ(DataProvider<int>::GetValue("ks.change"), -1);
}

TEST(KeyedStore, UnwrittenKeysFailToRead) {
  // These reads rely on nothing in the process having written the two enum keys as int before.
  EXPECT_THROW(Extensions::Get<int>(Datakeys::EndingMultiplier), KeyNotFoundError);
  EXPECT_THROW(Extensions::Get<int>(Datakeys::StepsInLevel), KeyNotFoundError);
  // Incrementing reads the old value first, so an unwritten key throws instead of counting up from
  // zero.
  EXPECT_THROW(Extensions::IncrementInt(Datakeys::EndingMultiplier), KeyNotFoundError);
  // Written later under its text, the enum key sees it.
  DataProvider<int>::SetValue("StepsInLevel", 2);
  EXPECT_EQ(Extensions::Get(Datakeys::StepsInLevel), 2);
  // A marker value, to show that a failed TryGetValue leaves its output argument untouched.
  int out = 99;
  EXPECT_FALSE(DataProvider<int>::TryGetValue("ks.never", out));
  EXPECT_EQ(out, 99);
  // A key written for one type is still unwritten for another.
  DataProvider<int>::SetValue("ks.typed", 3);
  EXPECT_THROW(DataProvider<float>::GetValue("ks.typed"), KeyNotFoundError);

  // Subscribing to an unwritten key fails at the read, after registering.
  Recorder r;
  EXPECT_THROW(Extensions::Subscribe<float>(Datakeys::EndingMultiplier, Delegate<float>()), KeyNotFoundError);
  EXPECT_THROW(Extensions::Subscribe(Datakeys::JoystickDualAxis, Delegate<int>(&r, &Recorder::OnValue)),
               KeyNotFoundError);
  Extensions::Set(Datakeys::JoystickDualAxis, 4);
  // The registration outlived the exception, so the later write of 4 arrives. Nothing precedes it
  // in the list, as the failed Subscribe had no value to pass on.
  EXPECT_EQ(r.seen, std::vector<int>{4});
}

TEST(KeyedStore, SubscribeCallsAtOnceThenOnEveryChange) {
  // Written before subscribing, because Subscribe reads the key at once and would throw without a
  // value.
  Extensions::Set(Datakeys::CurrentProgress, 7);
  Recorder r;
  Extensions::Subscribe(Datakeys::CurrentProgress, {&r, &Recorder::OnValue});
  EXPECT_EQ(r.seen, std::vector<int>{7});
  Extensions::Set(Datakeys::CurrentProgress, 7);
  Extensions::Set(Datakeys::CurrentProgress, 8);
  Extensions::IncrementInt(Datakeys::CurrentProgress);
  // 7 comes from subscribing, the repeated 7 is silent, 8 is a change, and the increment turns 8
  // into 9.
  EXPECT_EQ(r.seen, (std::vector<int>{7, 8, 9}));

  // This delegate is built anew, so removal has to match by target and operation and not by the
  // delegate object.
  Extensions::UnSubscribe(Datakeys::CurrentProgress, {&r, &Recorder::OnValue});
  Extensions::Set(Datakeys::CurrentProgress, 1);
  EXPECT_EQ(r.seen.size(), 3u);
}

TEST(KeyedStore, EachCallbackIsHeldOnce) {
  Recorder a, b;
  auto shared = std::make_shared<Recorder>();
  const std::string key = "ks.dup";
  // Two rounds of four registrations make eight attempts, of which the set keeps the four distinct
  // ones.
  for (int i = 0; i < 2; ++i) {
    DataProvider<int>::RegisterOnValueChange(key, {&a, &Recorder::OnValue});
    DataProvider<int>::RegisterOnValueChange(key, {&a, &Recorder::OnOther});  // same target, other operation
    DataProvider<int>::RegisterOnValueChange(key, {&b, &Recorder::OnValue});  // other target
    DataProvider<int>::RegisterOnValueChange(key, {shared, &Recorder::OnValue});
  }
  EXPECT_EQ(EventProvider<int>::CountFor(key), 4u);
  DataProvider<int>::SetValue(key, 5);
  // The callbacks run in the order they were registered: OnValue adds 5, then OnOther adds -5.
  EXPECT_EQ(a.seen, (std::vector<int>{5, -5}));
  EXPECT_EQ(b.seen, std::vector<int>{5});
  EXPECT_EQ(shared->seen, std::vector<int>{5});

  // Removing one operation leaves the other of the same target.
  DataProvider<int>::UnregisterOnValueChange(key, {&a, &Recorder::OnValue});
  DataProvider<int>::UnregisterOnValueChange(key, {&a, &Recorder::OnValue});  // not held: nothing
  DataProvider<int>::SetValue(key, 6);
  // Only OnOther is left for this target, so writing 6 adds -6 and no 6.
  EXPECT_EQ(a.seen, (std::vector<int>{5, -5, -6}));
}

// Registered twice under one key by two tests' worth of callers: removes itself when called.
struct SelfRemover {
  std::string key;
  int calls = 0;
  // Optional: when null, the callback only removes itself.
  Recorder* late = nullptr;
  void OnValue(int) {
    ++calls;
    // Changes the set while it is being raised, which works because the raise walks a copy.
    EventProvider<int>::UnregisterEvent(key, {this, &SelfRemover::OnValue});
    if (late) EventProvider<int>::RegisterEvent(key, {late, &Recorder::OnValue});
  }
};

TEST(KeyedStore, RaiseRunsOnACopyOfTheSet) {
  const std::string key = "ks.copy";
  Recorder removedByOther, late;
  SelfRemover self{key, 0, &late};
  struct Remover {
    std::string key;
    Recorder* victim;
    // Takes another target's callback out of the set in the middle of a raise.
    void OnValue(int) { EventProvider<int>::UnregisterEvent(key, {victim, &Recorder::OnValue}); }
  } remover{key, &removedByOther};

  EventProvider<int>::RegisterEvent(key, {&self, &SelfRemover::OnValue});
  // Must be registered before its victim. The removal then happens ahead of the victim's turn, and
  // only the copy explains why the victim is still called.
  EventProvider<int>::RegisterEvent(key, {&remover, &Remover::OnValue});
  EventProvider<int>::RegisterEvent(key, {&removedByOther, &Recorder::OnValue});

  EventProvider<int>::Invoke(key, 1);
  EXPECT_EQ(self.calls, 1);
  EXPECT_EQ(removedByOther.seen, std::vector<int>{1});  // in the copy, so still called
  EXPECT_TRUE(late.seen.empty());                       // added during the raise

  // The second raise sees the changed set, now just `remover` and `late`. The remover asks again
  // for a callback that is no longer held, which does nothing.
  EventProvider<int>::Invoke(key, 2);
  EXPECT_EQ(self.calls, 1);
  EXPECT_EQ(removedByOther.seen, std::vector<int>{1});
  EXPECT_EQ(late.seen, std::vector<int>{2});

  // Nobody registered: nothing happens, and no set is made.
  EventProvider<int>::Invoke("ks.nobody", 3);
  EventProvider<>::Invoke("ks.nobody");
  // Raising an unknown key must not create an entry for it, or every event without listeners would
  // leave an empty set behind.
  EXPECT_FALSE(EventProvider<int>::HasKey("ks.nobody"));
}

TEST(KeyedStore, FailingCallbackStopsTheRaiseAndReachesTheSetter) {
  const std::string key = "ks.fail";
  Recorder before, after;
  EventProvider<int>::RegisterEvent(key, {&before, &Recorder::OnValue});
  // Placed between the two recorders, so that one shows what ran before the failure and the other
  // what was skipped.
  EventProvider<int>::RegisterEvent(key, Delegate<int>([](int) { throw std::runtime_error("boom"); }));
  EventProvider<int>::RegisterEvent(key, {&after, &Recorder::OnValue});
  EXPECT_THROW(DataProvider<int>::SetValue(key, 1), std::runtime_error);
  EXPECT_EQ(before.seen, std::vector<int>{1});
  EXPECT_TRUE(after.seen.empty());
  // The new value stays although `after` never heard of it. Writing 1 again would count as
  // unchanged, so it would not make up for the missed call.
  EXPECT_EQ(DataProvider<int>::GetValue(key), 1);  // stored before the raise
}

TEST(KeyedStore, CallbacksOfGoneTargetsAreNeverCalledAndDropped) {
  engine::Runtime runtime;
  const std::string key = "ks.gone";
  auto* object = engine::GameObject::Create("HUD");
  auto* hud = object->AddComponent<RecorderComponent>();
  auto shared = std::make_shared<Recorder>();
  Recorder stays;
  DataProvider<int>::RegisterOnValueChange(key, {hud, &RecorderComponent::OnValue});
  DataProvider<int>::RegisterOnValueChange(key, {shared, &Recorder::OnValue});
  DataProvider<int>::RegisterOnValueChange(key, {&stays, &Recorder::OnValue});
  DataProvider<int>::SetValue(key, 1);
  EXPECT_EQ(hud->seen, std::vector<int>{1});

  // Ends the first target through the engine, and `hud` dangles from here on. The reset below ends
  // the second by dropping its last owner, which works only because the registered delegate does
  // not keep the Recorder alive.
  engine::DestroyImmediate(object);
  shared.reset();
  DataProvider<int>::SetValue(key, 2);
  EXPECT_EQ(stays.seen, (std::vector<int>{1, 2}));
  // Of three callbacks only that of `stays` is left: the dead ones are taken out of the set, not
  // merely skipped.
  EXPECT_EQ(EventProvider<int>::CountFor(key), 1u);
}

TEST(KeyedStore, EventHubAndTypedStores) {
  int died = 0;
  static int* counter = nullptr;
  counter = &died;
  // Kept in a variable so that both subscriptions and the removal use the same callback. The
  // second Subscribe adds nothing, and one raise counts once.
  const Delegate<> onDied([] { ++*counter; });
  Extensions::Subscribe(EventsKeys::OnPlayerDied, onDied);
  Extensions::Subscribe(EventsKeys::OnPlayerDied, onDied);
  EXPECT_EQ(died, 0);  // no immediate call for events
  Extensions::InvokeEvent(EventsKeys::OnPlayerDied);
  EXPECT_EQ(died, 1);
  // Raises a different event, which must leave the count for OnPlayerDied at 1.
  Extensions::InvokeEvent(EventsKeys::OnPlayerWin);
  Extensions::UnSubscribe(EventsKeys::OnPlayerDied, onDied);
  Extensions::InvokeEvent(EventsKeys::OnPlayerDied);
  EXPECT_EQ(died, 1);

  DataProvider<std::string>::SetValue("ks.text", "a");
  DataProvider<engine::Vector3>::SetValue("ks.v3", {1, 2, 3});
  DataProvider<engine::Quaternion>::SetValue("ks.q", {1, 0, 0, 0});
  EXPECT_EQ(DataProvider<std::string>::GetValue("ks.text"), "a");
  EXPECT_EQ(DataProvider<engine::Vector3>::GetValue("ks.v3"), engine::Vector3(1, 2, 3));
  // Enum keys and text keys meet in these names. A changed spelling would cut an enum key off from
  // values written under the old text.
  EXPECT_EQ(KeyName(Datakeys::MoneyAmount), "MoneyAmount");
  EXPECT_EQ(KeyName(Datakeys::UsingVibrations), "UsingVibrations");
  EXPECT_EQ(KeyName(EventsKeys::OnLevelStart), "OnLevelStart");
}

// NaN never equals itself, yet writing NaN over NaN changes nothing; a callback that writes the
// value back (as the upgrade records do) would otherwise recurse without end.
TEST(KeyedStore, NaNOverNaNIsUnchanged) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  static int floatCalls = 0;
  static int vectorCalls = 0;
  DataProvider<float>::RegisterOnValueChange("ks.nan", Delegate<float>([](float v) {
                                               ++floatCalls;
                                               // Writes the received value back from inside the
                                               // raise. It ends after one level only if the store
                                               // sees the value as unchanged, for NaN as well.
                                               DataProvider<float>::SetValue("ks.nan", v);
                                             }));
  DataProvider<float>::SetValue("ks.nan", 1.0f);
  DataProvider<float>::SetValue("ks.nan", nan);
  DataProvider<float>::SetValue("ks.nan", -nan);  // another NaN is the same "no number"
  // One call for 1.0 and one for the first NaN. The write-backs and the NaN with the other sign
  // add none.
  EXPECT_EQ(floatCalls, 2);
  DataProvider<float>::SetValue("ks.nan", 2.0f);
  EXPECT_EQ(floatCalls, 3);
  DataProvider<float>::SetValue("ks.nan", -0.0f);
  DataProvider<float>::SetValue("ks.nan", 0.0f);  // equal numbers, as before
  // Going from 2.0 to -0.0 is the fourth change; 0.0 equals -0.0 and is silent.
  EXPECT_EQ(floatCalls, 4);

  // Stored before the callback is registered, so that the count covers only the second write, NaN
  // over NaN.
  DataProvider<double>::SetValue("ks.nand", std::nan(""));
  int doubleCalls = 0;
  static int* doubles = nullptr;
  doubles = &doubleCalls;
  DataProvider<double>::RegisterOnValueChange("ks.nand", Delegate<double>([](double) { ++*doubles; }));
  DataProvider<double>::SetValue("ks.nand", std::nan(""));
  EXPECT_EQ(doubleCalls, 0);

  DataProvider<engine::Vector3>::RegisterOnValueChange(
      "ks.nanv", Delegate<engine::Vector3>([](engine::Vector3) { ++vectorCalls; }));
  DataProvider<engine::Vector3>::SetValue("ks.nanv", {1, nan, 3});
  DataProvider<engine::Vector3>::SetValue("ks.nanv", {1, nan, 3});
  // Vectors are compared component by component, with NaN matching NaN, so the identical second
  // write is silent.
  EXPECT_EQ(vectorCalls, 1);
  // A NaN in one component must not hide a real change in another: x goes from 1 to 2 and is
  // reported.
  DataProvider<engine::Vector3>::SetValue("ks.nanv", {2, nan, 3});
  EXPECT_EQ(vectorCalls, 2);
  // As with the double above, the NaN is in place before anyone listens.
  DataProvider<engine::Quaternion>::SetValue("ks.nanq", {nan, 0, 0, 0});
  int quaternionCalls = 0;
  static int* quaternions = nullptr;
  quaternions = &quaternionCalls;
  DataProvider<engine::Quaternion>::RegisterOnValueChange(
      "ks.nanq", Delegate<engine::Quaternion>([](engine::Quaternion) { ++*quaternions; }));
  DataProvider<engine::Quaternion>::SetValue("ks.nanq", {nan, 0, 0, 0});
  EXPECT_EQ(quaternionCalls, 0);
}

}  // namespace
