/*
 * Checks how marks on types become registry items. Vehicle and its derived Truck declare members
 * of different kinds, the macros list them with their groups, and the Scan fixture loads both into
 * the shared registry before each of its tests. The tests then look at item order, record
 * contents, inheritance and access to real objects. The final test loads its own modules to check
 * which module names are skipped.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/core/DebugConsole.h"
#include "console/core/Debuggable.h"
#include "console/core/ReflectionCore.h"

namespace {

// Has one instance field, one static field and one action, so the tests can tell which of them a
// derived type passes on.
struct Vehicle : engine::Object {
  bool lights = true;
  static inline int built = 0;
  void Honk() { ++honks; }
  int honks = 0;
};

// Its members cover the combinations of readable, writable, static and const that the scan must
// tell apart.
struct Truck : Vehicle {
  float speed = 3;
  int load = 10;
  static inline int fleet = 4;
  const int wheels = 6;

  bool IsLoaded() const { return loaded_; }
  void SetIsLoaded(bool value) { loaded_ = value; }
  // This getter is found with a Get prefix, whereas IsLoaded, Parked and Secret are read through a
  // method with the property's own name.
  std::string GetPlate() const { return "TB-1"; }   // getter only
  void SetTarget(float value) { target_ = value; }  // setter only
  static bool Parked() { return parked_; }
  static void SetParked(bool value) { parked_ = value; }
  int Secret() const { return 1; }
  void Reset() { speed = 0; }
  static int Count() { return ++counted_; }  // result discarded by the console

  // Without a getter the console cannot read this back, so the test looks at the field directly.
  float target_ = 0;
  static inline bool parked_ = false;
  static inline int counted_ = 0;

 private:
  friend struct ScanFixture;
  bool loaded_ = false;
  void SetSecret(int) {}  // not public: the property stays read-only
};

}  // namespace

DEBUGGABLE_TYPE(Vehicle, DEBUGGABLE_FIELD(lights, "Vehicle"), DEBUGGABLE_FIELD(built, "Vehicle"),
                DEBUGGABLE_ACTION(Honk, "Vehicle"))

// The action is listed first on purpose: the scan still registers fields, properties, actions.
DEBUGGABLE_DERIVED_TYPE(Truck, Vehicle, DEBUGGABLE_ACTION(Reset, "Truck"), DEBUGGABLE_PROPERTY(IsLoaded, "Truck"),
                        DEBUGGABLE_FIELD(speed, "Truck"), DEBUGGABLE_FIELD(load), DEBUGGABLE_FIELD(fleet, "A", "B"),
                        DEBUGGABLE_FIELD(wheels, "Truck"), DEBUGGABLE_FIELD(speed, "A"), DEBUGGABLE_FIELD(speed, "B"),
                        DEBUGGABLE_PROPERTY(Plate, "Truck"), DEBUGGABLE_PROPERTY(Target, "Truck"),
                        DEBUGGABLE_PROPERTY_NAMED(Parked, "Parking", "Truck", "Yard"),
                        DEBUGGABLE_PROPERTY(Secret, "Truck"), DEBUGGABLE_ACTION_NAMED(Count, "Tally", "Truck"))

namespace {

// Returns the item names in registry order, or an empty list when the group does not exist.
std::vector<std::string> Names(std::string_view group) {
  std::vector<std::string> names;
  if (const DebugGroup* items = DebugConsole::Groups().Find(group)) {
    for (const auto& [name, meta] : *items) names.push_back(name);
  }
  return names;
}

class Scan : public ::testing::Test {
 protected:
  void SetUp() override {
    // Clearing comes first so that the order of names reflects this scan alone.
    DebugConsole::ClearForTests();
    ReflectionCore::LoadDebuggableData(modules);
  }
  void TearDown() override { DebugConsole::ClearForTests(); }
  // Vehicle is listed before Truck, and the order matters: items for inherited members end up with
  // the type scanned last.
  const std::vector<DebuggableModule> modules{
      {"vehicles", {DebuggableTypeOf<Vehicle>(), DebuggableTypeOf<Truck>()}},
  };
};

TEST_F(Scan, FieldsThenPropertiesThenActionsWithTheirKinds) {
  // The fields are speed and wheels, the properties run from IsLoaded to Secret, and Reset and
  // Tally are the actions. Within each kind the order of the marks holds, even though Reset was
  // marked first.
  EXPECT_EQ(Names("Truck"), (std::vector<std::string>{"speed", "wheels", "IsLoaded", "Plate", "Target", "Parking",
                                                      "Secret", "Reset", "Tally"}));
  // Inherited members follow the type's own, static ones are not inherited.
  EXPECT_EQ(Names("Vehicle"), (std::vector<std::string>{"lights", "built", "Honk"}));
  // A mark without a group puts its item in the group with the empty name.
  EXPECT_EQ(Names(""), (std::vector<std::string>{"load"}));

  // The flags get, set and invoke tell which of the record's callbacks must be non-null.
  struct Case {
    const char* group;
    const char* item;
    std::type_index type;
    bool isStatic, get, set, invoke;
  };
  const Case cases[] = {
      {"Truck", "speed", typeid(float), false, true, true, false},
      {"Truck", "wheels", typeid(int), false, true, false, false},  // a const field cannot be written
      {"A", "fleet", typeid(int), true, true, true, false},
      {"Truck", "IsLoaded", typeid(bool), false, true, true, false},
      {"Truck", "Plate", typeid(std::string), false, true, false, false},
      {"Truck", "Target", typeid(float), false, false, true, false},
      {"Yard", "Parking", typeid(bool), true, true, true, false},
      {"Truck", "Secret", typeid(int), false, true, false, false},
      {"Truck", "Reset", typeid(DebugAction), false, false, false, true},
      {"Truck", "Tally", typeid(DebugAction), true, false, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.group) + "/" + c.item);
    const PropertyMeta* meta = DebugConsole::Find(c.group, c.item);
    // Stops before the pointer is used, since a missing item comes back as null.
    ASSERT_NE(meta, nullptr);
    EXPECT_EQ(meta->propertyType, c.type);
    EXPECT_EQ(meta->targetType, std::type_index(typeid(Truck)));
    EXPECT_EQ(meta->isStatic, c.isStatic);
    EXPECT_EQ(meta->Get != nullptr, c.get);
    EXPECT_EQ(meta->Set != nullptr, c.set);
    EXPECT_EQ(meta->Invoke != nullptr, c.invoke);
  }
  EXPECT_TRUE(DebugConsole::Find("Truck", "Plate")->IsReadOnly());
}

TEST_F(Scan, TwoGroupsAndTwoMarksGiveIdenticalRecords) {
  // fleet: one mark with groups A and B; speed: two marks naming A and B (and one naming Truck).
  EXPECT_EQ(*DebugConsole::Find("A", "fleet"), *DebugConsole::Find("B", "fleet"));
  // Records do not hold their group, so the same member marked in different groups compares equal.
  EXPECT_EQ(*DebugConsole::Find("A", "speed"), *DebugConsole::Find("B", "speed"));
  EXPECT_EQ(*DebugConsole::Find("A", "speed"), *DebugConsole::Find("Truck", "speed"));
  // A custom name replaces the member's in every group of its mark.
  EXPECT_NE(DebugConsole::Find("Truck", "Parking"), nullptr);
  EXPECT_NE(DebugConsole::Find("Yard", "Parking"), nullptr);
  EXPECT_EQ(DebugConsole::Find("Truck", "Parked"), nullptr);
}

TEST_F(Scan, BaseMemberSeenAgainEndsWithTheLastScannedType) {
  EXPECT_EQ(DebugConsole::GetTargetType("Vehicle", "lights"), std::type_index(typeid(Truck)));
  EXPECT_EQ(DebugConsole::GetTargetType("Vehicle", "Honk"), std::type_index(typeid(Truck)));
  // The static base member is not repeated on the derived type.
  EXPECT_EQ(DebugConsole::GetTargetType("Vehicle", "built"), std::type_index(typeid(Vehicle)));
}

TEST_F(Scan, ItemsReadWriteAndInvokeTheRealMembers) {
  Truck truck;
  DebugConsole::Set<float>("Truck", "speed", 12, &truck);
  EXPECT_EQ(truck.speed, 12);
  // Group A has its own record for speed, but both records reach the same member, so a write
  // through one is seen through the other.
  EXPECT_EQ(DebugConsole::Get<float>("A", "speed", &truck), 12);
  DebugConsole::Set<bool>("Truck", "IsLoaded", true, &truck);
  EXPECT_TRUE(DebugConsole::Get<bool>("Truck", "IsLoaded", &truck));
  EXPECT_EQ(DebugConsole::Get<std::string>("Truck", "Plate", &truck), "TB-1");
  DebugConsole::Set<float>("Truck", "Target", 5, &truck);
  EXPECT_EQ(truck.target_, 5);
  EXPECT_EQ(DebugConsole::Get<float>("Truck", "Target", &truck), 0);  // nothing to read
  // Parking is static and needs no target; it is written through Yard and read back through Truck,
  // both reaching parked_.
  DebugConsole::Set<bool>("Yard", "Parking", true, nullptr);
  EXPECT_TRUE(Truck::parked_);
  EXPECT_TRUE(DebugConsole::Get<bool>("Truck", "Parking", nullptr));
  DebugConsole::Set<int>("A", "fleet", 9, nullptr);
  EXPECT_EQ(Truck::fleet, 9);
  DebugConsole::Set<bool>("Vehicle", "lights", false, &truck);
  EXPECT_FALSE(truck.lights);
  DebugConsole::Invoke("Vehicle", "Honk", &truck);
  EXPECT_EQ(truck.honks, 1);
  DebugConsole::Invoke("Truck", "Reset", &truck);
  EXPECT_EQ(truck.speed, 0);
  // The counter is static and is not reset between tests, so the check is relative to its current
  // value.
  const int before = Truck::counted_;
  DebugConsole::Invoke("Truck", "Tally", nullptr);
  EXPECT_EQ(Truck::counted_, before + 1);

  // A target of the wrong type is refused, not reinterpreted.
  Vehicle car;
  // The car is a Vehicle but not a Truck, so the cast down to the item's type fails.
  EXPECT_THROW(DebugConsole::Get<float>("Truck", "speed", &car), DebugInvalidCastError);
  // Static members outlive the test, so they go back to their initial values for the tests that
  // follow.
  Truck::parked_ = false;
  Truck::fleet = 4;
}

TEST_F(Scan, RepeatedScanReplacesInPlaceAndRaisesOncePerRegistration) {
  const std::vector<std::string> before = Names("Truck");
  int raised = 0;
  struct Counter {
    int* raised;
    void Hit() { ++*raised; }
  } counter{&raised};
  // Subscribing after the scan in SetUp means that just the second scan is counted.
  DebugConsole::OnDebugItemChanged.Subscribe({&counter, &Counter::Hit});
  ReflectionCore::LoadDebuggableData(modules);
  DebugConsole::OnDebugItemChanged.Unsubscribe({&counter, &Counter::Hit});
  EXPECT_EQ(Names("Truck"), before);
  // Vehicle: 3 marks; Truck: 13 marks, 2 of them with two groups, plus 2 inherited instance members.
  EXPECT_EQ(raised, 3 + 13 + 2 + 2);
}

TEST(ScanModules, EngineAndRuntimeModulesContributeNothing) {
  // This test has no fixture, so it clears the registry itself, here and at the end.
  DebugConsole::ClearForTests();
  const std::vector<DebuggableModule> modules{
      {"System.Trucks", {DebuggableTypeOf<Truck>()}},
      {"engine_core", {DebuggableTypeOf<Truck>()}},
      {"stdlib", {DebuggableTypeOf<Truck>()}},
      {"system", {DebuggableTypeOf<Vehicle>()}},  // case-sensitive: this one is scanned
  };
  ReflectionCore::LoadDebuggableData(modules);
  // Truck sits in the three skipped modules and Vehicle in the scanned one, so a single group
  // named Vehicle shows that none of the three got through.
  EXPECT_EQ(DebugConsole::Groups().size(), 1u);
  EXPECT_TRUE(DebugConsole::Groups().Contains("Vehicle"));
  EXPECT_FALSE(DebugConsole::Groups().Contains("Truck"));
  EXPECT_TRUE(ReflectionCore::IsEligible("meta"));
  EXPECT_TRUE(ReflectionCore::IsEligible("console_creatives"));
  DebugConsole::ClearForTests();
}

}  // namespace
