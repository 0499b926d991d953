/*
 * Exercises the static debug registry, which keeps named items in ordered groups and reaches their
 * values through function pointers stored in each record. The tests build records by hand with
 * Item and ActionItem, register them, then read, write or invoke them by group and name, mostly on
 * a local Thing. Because the registry is shared state, the fixture empties it before and after
 * each of its tests. The last test stands apart and stresses a local ConsoleEvent from several
 * threads.
 */
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "console/core/DebugConsole.h"

namespace {

// Derives from engine::Object so that it can be passed as a target. Speed, tint and label start
// away from the zero or empty defaults, so a real read can be told from a failed lookup.
struct Thing : engine::Object {
  float speed = 2.5f;
  engine::Color tint{1, 0, 0, 1};
  std::string label = "wave";
  int calls = 0;
};

float staticSpeed = 7;

// The accessors here recover the Thing with a reference cast, which throws std::bad_cast for an
// object of another type. They dereference the target unchecked, so a null one has to be stopped
// before the call.
DebugValue GetSpeed(engine::Object* t) { return BoxDebugValue(dynamic_cast<Thing&>(*t).speed); }
void SetSpeed(engine::Object* t, const DebugValue& v) { dynamic_cast<Thing&>(*t).speed = UnboxDebugValue<float>(v); }
DebugValue GetTint(engine::Object* t) { return BoxDebugValue(dynamic_cast<Thing&>(*t).tint); }
DebugValue GetLabel(engine::Object* t) { return BoxDebugValue(dynamic_cast<Thing&>(*t).label); }
// Stands for an item that has a getter but yields no value, which is a different case from an item
// that is missing or has no getter.
DebugValue GetNothing(engine::Object*) { return {}; }
// The target is ignored here and in SetStatic, which is why the static item works with a null one.
DebugValue GetStatic(engine::Object*) { return BoxDebugValue(staticSpeed); }
void SetStatic(engine::Object*, const DebugValue& v) { staticSpeed = UnboxDebugValue<float>(v); }
void Bump(engine::Object* t) { ++dynamic_cast<Thing&>(*t).calls; }

// The property type is float whatever the getter returns. The tint and label items still read back
// as Color and string, so typed reads go by the boxed value and not by this field.
PropertyMeta Item(std::string name, DebugGetter get, DebugSetter set = nullptr, bool isStatic = false) {
  PropertyMeta meta;
  meta.propertyName = std::move(name);
  meta.propertyType = typeid(float);
  meta.targetType = typeid(Thing);
  meta.isStatic = isStatic;
  meta.Get = get;
  meta.Set = set;
  return meta;
}

// Starts from an item without getter or setter, so Invoke is the sole callback of an action.
PropertyMeta ActionItem(std::string name, DebugInvoker invoke) {
  PropertyMeta meta = Item(std::move(name), nullptr);
  meta.propertyType = typeid(DebugAction);
  meta.Invoke = invoke;
  return meta;
}

class Registry : public ::testing::Test {
 protected:
  void SetUp() override { DebugConsole::ClearForTests(); }
  void TearDown() override { DebugConsole::ClearForTests(); }
};

int changes = 0;
// A plain function cannot capture a local, so the count lives at namespace scope and the test
// resets it first.
void CountChange() { ++changes; }

TEST_F(Registry, ReplacedItemKeepsItsPlaceAndEveryRegistrationRaisesTheEvent) {
  changes = 0;
  ASSERT_TRUE(DebugConsole::OnDebugItemChanged.Subscribe(&CountChange));
  DebugConsole::RegisterDebugProperty("G", Item("a", &GetSpeed));
  DebugConsole::RegisterDebugProperty("G", Item("b", &GetSpeed));
  DebugConsole::RegisterDebugProperty("H", Item("c", &GetSpeed));
  PropertyMeta replacement = Item("a", &GetTint);
  replacement.propertyType = typeid(engine::Color);
  DebugConsole::RegisterDebugProperty("G", replacement);
  EXPECT_TRUE(DebugConsole::OnDebugItemChanged.Unsubscribe(&CountChange));
  DebugConsole::RegisterDebugProperty("G", Item("d", &GetSpeed));

  // The registrations of a, b, c and the replacement of a make four. Item d is registered after
  // unsubscribing and is not counted.
  EXPECT_EQ(changes, 4);
  const DebugGroups& groups = DebugConsole::Groups();
  ASSERT_EQ(groups.size(), 2u);
  EXPECT_EQ(groups[0].first, "G");
  EXPECT_EQ(groups[1].first, "H");
  const DebugGroup& g = groups[0].second;
  ASSERT_EQ(g.size(), 3u);
  EXPECT_EQ(g[0].first, "a");
  // The new record took over slot 0; had it been removed and added again, a would come after b.
  EXPECT_EQ(g[0].second, replacement);
  EXPECT_EQ(g[1].first, "b");
  EXPECT_EQ(g[2].first, "d");
}

TEST_F(Registry, StoredRecordIsACopy) {
  PropertyMeta meta = Item("speed", &GetSpeed, &SetSpeed);
  DebugConsole::RegisterDebugProperty("G", meta);
  meta.Set = nullptr;
  meta.propertyName = "other";
  const PropertyMeta* stored = DebugConsole::Find("G", "speed");
  ASSERT_NE(stored, nullptr);
  EXPECT_EQ(stored->Set, &SetSpeed);
  EXPECT_EQ(DebugConsole::Find("G", "other"), nullptr);
}

TEST_F(Registry, EmptyGroupNameIsAGroupLikeAnyOther) {
  Thing thing;
  DebugConsole::RegisterDebugProperty("", Item("speed", &GetSpeed, &SetSpeed));
  DebugConsole::Set<float>("", "speed", 4, &thing);
  EXPECT_EQ(DebugConsole::Get<float>("", "speed", &thing), 4);
  EXPECT_EQ(DebugConsole::Groups()[0].first, "");
}

TEST_F(Registry, MissingGroupsAndItemsGiveDefaultsAndCreateNothing) {
  Thing thing;
  DebugConsole::RegisterDebugProperty("G", Item("speed", &GetSpeed, &SetSpeed));
  EXPECT_EQ(DebugConsole::Get<float>("Nope", "speed", &thing), 0);
  DebugConsole::Set<float>("Nope", "speed", 3, &thing);
  DebugConsole::Invoke("Nope", "speed", &thing);
  EXPECT_EQ(DebugConsole::Get<float>("G", "nope", &thing), 0);
  // The default colour is zero in all four channels, alpha included.
  EXPECT_EQ(DebugConsole::Get<engine::Color>("G", "nope", &thing), engine::Color(0, 0, 0, 0));
  EXPECT_EQ(DebugConsole::Get<engine::Vector3>("G", "nope", &thing), engine::Vector3(0));
  EXPECT_EQ(DebugConsole::Get<JoystickData>("G", "nope", &thing), JoystickData{});
  EXPECT_EQ(DebugConsole::Get<std::string>("G", "nope", &thing), "");
  EXPECT_FALSE(DebugConsole::Get<bool>("G", "nope", &thing));
  EXPECT_EQ(thing.speed, 2.5f);
  // Failed reads, writes and invocations must leave the registry as it was: still one group,
  // holding one item.
  EXPECT_EQ(DebugConsole::Groups().size(), 1u);
  EXPECT_FALSE(DebugConsole::Groups().Contains("Nope"));
  EXPECT_EQ(DebugConsole::Groups()[0].second.size(), 1u);
}

TEST_F(Registry, GuardOrderForTargetsStaticItemsAndMissingCallbacks) {
  Thing thing;
  DebugConsole::RegisterDebugProperty("G", Item("speed", &GetSpeed, &SetSpeed));
  DebugConsole::RegisterDebugProperty("G", Item("global", &GetStatic, &SetStatic, true));
  DebugConsole::RegisterDebugProperty("G", ActionItem("bump", &Bump));
  DebugConsole::RegisterDebugProperty("G", Item("readonly", &GetSpeed));

  // An instance item without a target is skipped, a static one needs none.
  EXPECT_EQ(DebugConsole::Get<float>("G", "speed", nullptr), 0);
  DebugConsole::Set<float>("G", "speed", 9, nullptr);
  DebugConsole::Invoke("G", "bump", nullptr);
  EXPECT_EQ(DebugConsole::Get<float>("G", "global", nullptr), 7);
  DebugConsole::Set<float>("G", "global", 8, nullptr);
  EXPECT_EQ(staticSpeed, 8);

  // An action has nothing to read; a field has nothing to invoke; a read-only item ignores writes.
  EXPECT_EQ(DebugConsole::Get<float>("G", "bump", &thing), 0);
  DebugConsole::Invoke("G", "speed", &thing);
  DebugConsole::Set<float>("G", "readonly", 1, &thing);
  EXPECT_EQ(thing.speed, 2.5f);
  DebugConsole::Invoke("G", "bump", &thing);
  EXPECT_EQ(thing.calls, 1);

  EXPECT_TRUE(DebugConsole::Find("G", "readonly")->IsReadOnly());
  EXPECT_FALSE(DebugConsole::Find("G", "speed")->IsReadOnly());
  // An action has no setter either, but it has no getter, so it does not count as read-only.
  EXPECT_FALSE(DebugConsole::Find("G", "bump")->IsReadOnly());
}

TEST_F(Registry, TypedReadsConvertOrFail) {
  Thing thing;
  DebugConsole::RegisterDebugProperty("G", Item("speed", &GetSpeed, &SetSpeed));
  DebugConsole::RegisterDebugProperty("G", Item("tint", &GetTint));
  DebugConsole::RegisterDebugProperty("G", Item("label", &GetLabel));
  DebugConsole::RegisterDebugProperty("G", Item("nothing", &GetNothing));
  EXPECT_EQ(DebugConsole::Get<engine::Color>("G", "tint", &thing), engine::Color(1, 0, 0, 1));
  EXPECT_EQ(DebugConsole::Get<std::string>("G", "label", &thing), "wave");
  EXPECT_EQ(DebugConsole::Get<std::string>("G", "nothing", &thing), "");  // absent text reads as none
  // An absent value reads as an empty string for text, but a float has no such form and the read
  // throws.
  EXPECT_THROW(DebugConsole::Get<float>("G", "nothing", &thing), DebugNullValueError);
  // There is no numeric conversion: a float item read or written as int throws, even for a whole
  // number such as 3.
  EXPECT_THROW(DebugConsole::Get<int>("G", "speed", &thing), DebugInvalidCastError);
  EXPECT_THROW(DebugConsole::Get<std::string>("G", "speed", &thing), DebugInvalidCastError);
  EXPECT_THROW(DebugConsole::Set<int>("G", "speed", 3, &thing), DebugInvalidCastError);
}

TEST_F(Registry, TargetTypeOfRegisteredItemsAndLookupFailureOtherwise) {
  DebugConsole::RegisterDebugProperty("G", Item("speed", &GetSpeed));
  EXPECT_EQ(DebugConsole::GetTargetType("G", "speed"), std::type_index(typeid(Thing)));
  // Unlike Get, which falls back to a default, this lookup has no neutral result to return and
  // throws.
  EXPECT_THROW(DebugConsole::GetTargetType("G", "missing"), DebugItemNotFoundError);
  EXPECT_THROW(DebugConsole::GetTargetType("Missing", "speed"), DebugItemNotFoundError);
}

TEST_F(Registry, RecordsCompareFieldByFieldAndHashByName) {
  const PropertyMeta a = Item("speed", &GetSpeed, &SetSpeed);
  PropertyMeta b = a;
  EXPECT_EQ(a, b);
  // Changing one field makes the records unequal while the hash, taken from the name, stays the
  // same. Unequal keys may share a hash; equal ones must never differ in it.
  b.isStatic = true;
  EXPECT_NE(a, b);
  EXPECT_EQ(std::hash<PropertyMeta>{}(a), std::hash<PropertyMeta>{}(b));
  // The extra parentheses keep the commas inside the braces from splitting the macro's arguments.
  EXPECT_EQ((JoystickData{{1, 2}}), (JoystickData{{1, 2}}));
  EXPECT_NE(ZoomSliderData{1}, ZoomSliderData{2});
}

// Many threads subscribing and unsubscribing at once lose no subscription.
TEST(ConsoleEventTest, ConcurrentSubscriptionsAreAllKept) {
  ConsoleEvent<> event;
  struct Counter {
    int count = 0;
    void Hit() { ++count; }
  };
  constexpr int kThreads = 8, kPerThread = 50;
  // Sized once up front, because the event keeps pointers to the elements and a reallocation would
  // leave them dangling.
  std::vector<Counter> counters(kThreads * kPerThread);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    // The thread number is captured by value since the loop changes it; the rest is by reference
    // and outlives the threads, which are joined below.
    threads.emplace_back([&, t] {
      for (int i = 0; i < kPerThread; ++i) {
        // Thread t owns slots t * 50 to t * 50 + 49, so the event is the one object the threads
        // compete for.
        Counter* c = &counters[t * kPerThread + i];
        event.Subscribe({c, &Counter::Hit});
        event.Subscribe({c, &Counter::Hit});  // held once
        if (i % 2) event.Unsubscribe({c, &Counter::Hit});
      }
    });
  }
  for (std::thread& th : threads) th.join();
  // Each thread drops its 25 odd entries and keeps 25, so 8 threads leave 200. One Unsubscribe is
  // enough after two Subscribe calls because the duplicate was not stored.
  EXPECT_EQ(event.SubscriberCount(), size_t(kThreads * kPerThread / 2));
  event.Raise();
  // i % kPerThread recovers the index within the thread. Even entries expect exactly one hit, so a
  // duplicate subscription would show up as 2.
  for (int i = 0; i < kThreads * kPerThread; ++i) EXPECT_EQ(counters[i].count, (i % kPerThread) % 2 ? 0 : 1);
}

}  // namespace
