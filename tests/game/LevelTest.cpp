#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "WaveFixture.h"
#include "engine/core/Random.h"
#include "game/Level.h"
#include "game/WorldDeactivator.h"
#include "game/Zone.h"

namespace {

using wavetest::WaveWorld;

// Level and zone templates as a scene author builds them: inactive roots, a Zone on every zone
// root with its golden building as the first child, buildings as further children.
class LevelTest : public testing::Test {
 protected:
  static engine::GameObject* Inactive(const std::string& name, engine::Transform* parent = nullptr) {
    engine::GameObject* object = engine::GameObject::Create(name, parent);
    object->SetActive(false);
    return object;
  }
  static engine::GameObject* Child(const std::string& name, engine::Transform& parent, float z, int layer = 8) {
    engine::GameObject* object = engine::GameObject::Create(name, &parent);
    object->transform().SetLocalPosition({0, 0, z});
    object->layer = layer;
    return object;
  }
  // A zone at world z with its golden building `goldenZ` further on; the zone root is active
  // inside an inactive template (level templates), or inactive itself (zone templates).
  static Zone& MakeZone(const std::string& name, engine::Transform* parent, float z, float goldenZ = 50) {
    engine::GameObject* root = parent ? engine::GameObject::Create(name, parent) : Inactive(name);
    root->transform().SetPosition({0, 0, z});
    engine::GameObject* golden = Child(name + ".golden", root->transform(), goldenZ);
    auto* zone = root->AddComponent<Zone>();
    zone->goldenBuilding = &golden->transform();
    return *zone;
  }
  // A level template whose zones stand at the given z; returns the template root.
  static engine::GameObject* MakeLevelTemplate(const std::string& name, const std::vector<float>& zoneZ,
                                               const std::vector<engine::Transform*>& zoneTemplates = {}) {
    engine::GameObject* root = Inactive(name);
    auto* level = root->AddComponent<Level>();
    for (size_t i = 0; i < zoneZ.size(); ++i) {
      Zone& zone = MakeZone(name + ".zone" + std::to_string(i), &root->transform(), zoneZ[i]);
      level->currentInGameZones.emplace_back(&zone.transform());
    }
    for (engine::Transform* t : zoneTemplates) level->zones.emplace_back(t);
    return root;
  }

  // Builds the level of `levelTemplate` as the game scene does and steps until it exists.
  Level& Build(engine::GameObject* levelTemplate) {
    world.levelManager->levels.emplace_back(levelTemplate);
    world.Run(2);
    EXPECT_TRUE(world.levelManager->level);
    return *world.levelManager->level;
  }
  void Seconds(float s) { world.Run(static_cast<int>(s * 60 + 0.5f)); }

  WaveWorld world;
};

TEST_F(LevelTest, BuildsTheTemplateOfTheStoredLevelModuloTheCountOneFrameLater) {
  struct Case {
    int currentLevel;
    int expected;
  };
  for (const Case c : {Case{0, 0}, Case{4, 1}, Case{5, 2}, Case{-1, 2}}) {
    SCOPED_TRACE(c.currentLevel);
    WaveWorld local;
    for (int i = 0; i < 3; ++i)
      local.levelManager->levels.emplace_back(MakeLevelTemplate("L" + std::to_string(i), {0}));
    Extensions::Set(Datakeys::CurrentLevel, c.currentLevel);
    Extensions::Set(Datakeys::CoinsInLevel, 7);
    local.Run(1);
    EXPECT_FALSE(local.levelManager->level) << "nothing is built in the first frame";
    local.Run(1);
    ASSERT_TRUE(local.levelManager->level);
    Level& level = *local.levelManager->level;
    EXPECT_EQ(level.gameObject().name, "L" + std::to_string(c.expected) + "(Clone)");
    EXPECT_TRUE(level.gameObject().activeInHierarchy());
    EXPECT_FALSE(local.levelManager->levels[static_cast<size_t>(c.expected)]->activeSelf()) << "the template stays";
    EXPECT_EQ(Extensions::Get(Datakeys::CoinsInLevel), 0);
  }
}

TEST_F(LevelTest, WithoutTemplatesNoLevelIsBuiltAndTheCoinsStay) {
  Extensions::Set(Datakeys::CoinsInLevel, 7);
  world.Run(3);
  EXPECT_FALSE(world.levelManager->level);
  world.levelManager->InitLevel();  // a level-start handler with no level does nothing
  EXPECT_EQ(Extensions::Get(Datakeys::CoinsInLevel), 7);
}

TEST_F(LevelTest, ATestLevelInTheSceneIsUsedAsItIsAndATemplateIsCopied) {
  {
    WaveWorld local;
    engine::GameObject* inScene = MakeLevelTemplate("Test", {0});
    inScene->SetActive(true);
    local.levelManager->testLevel = inScene;
    local.levelManager->levels.emplace_back(MakeLevelTemplate("Normal", {0}));
    local.Run(2);
    ASSERT_TRUE(local.levelManager->level);
    EXPECT_EQ(&local.levelManager->level->gameObject(), inScene);
  }
  engine::GameObject* templ = MakeLevelTemplate("Test", {0});
  world.levelManager->testLevel = templ;
  world.Run(2);
  ASSERT_TRUE(world.levelManager->level);
  EXPECT_NE(&world.levelManager->level->gameObject(), templ);
  EXPECT_EQ(world.levelManager->level->gameObject().name, "Test(Clone)");
  EXPECT_FALSE(templ->activeSelf());
}

TEST_F(LevelTest, GroupingObjectsOnLayerZeroAreOpenedOtherObjectsAreOneUnit) {
  engine::GameObject* templ = MakeLevelTemplate("L", {0, 150});
  engine::Transform& zone1 = *templ->transform().GetChild(1);
  engine::GameObject* group = Child("group", zone1, 10, 0);
  Child("group.a", group->transform(), 5);
  Child("group.b", group->transform(), -5);
  engine::GameObject* building = Child("building", zone1, 20, 8);
  Child("building.roof", building->transform(), 0);
  Child("building.door", building->transform(), 0);
  Child("zone0.building", *templ->transform().GetChild(0), 10);

  Level& level = Build(templ);
  // Zone 1 queues its golden building (z 200), the group (160) with both its children (155, 165)
  // and the building (170) as one unit: five objects, sorted by world z, all hidden.
  std::vector<float> zs;
  for (size_t i = 0; i < level.allObjectsTransform.Size(); ++i) {
    const engine::Ref<engine::Transform>& t = level.allObjectsTransform[i];
    zs.push_back(t->GetPosition().z);
    EXPECT_FALSE(t->gameObject().activeSelf()) << t->gameObject().name << " is hidden";
  }
  EXPECT_EQ(zs, (std::vector<float>{155, 160, 165, 170, 200}));
  // The building carries its parts: they are neither queued nor hidden one by one.
  engine::Transform& copiedBuilding = *level.transform().GetChild(1)->GetChild(2);
  EXPECT_EQ(copiedBuilding.GetPosition().z, 170);
  EXPECT_TRUE(copiedBuilding.GetChild(0)->gameObject().activeSelf());
  EXPECT_TRUE(copiedBuilding.GetChild(1)->gameObject().activeSelf());
  // Zone 0 is not streamed: it stays as authored, and its golden building is the first checkpoint.
  engine::Transform& zone0 = *level.transform().GetChild(0);
  EXPECT_TRUE(zone0.GetChild(1)->gameObject().activeSelf());
  ASSERT_EQ(level.mainBuildingsTransform.size(), 2u);
  EXPECT_EQ(level.mainBuildingsTransform[0].Get(), zone0.GetChild(0));
}

TEST_F(LevelTest, ObjectsShowInZOrderWithinOneHundredSeventyFiveUnitsOnTheTenthSecondPasses) {
  engine::GameObject* templ = MakeLevelTemplate("L", {0, 100, 100});
  engine::Transform& zone1 = *templ->transform().GetChild(1);
  engine::Transform& zone2 = *templ->transform().GetChild(2);
  // Zone 1's golden building sits at 150; move it out of the way so only the probes decide.
  zone1.GetChild(0)->SetLocalPosition({0, 0, 74.9f});  // world 174.9
  Child("at175", zone1, 75);                           // world 175
  Child("far", zone1, 100);                            // world 200
  zone2.GetChild(0)->SetLocalPosition({0, 0, -90});    // world 10, but queued after zone 1
  Level& level = Build(templ);
  ASSERT_EQ(level.allObjectsTransform.Size(), 4u);
  auto shown = [](const engine::Ref<engine::Transform>& t) { return t->gameObject().activeSelf(); };
  std::vector<engine::Ref<engine::Transform>> objects;
  for (size_t i = 0; i < level.allObjectsTransform.Size(); ++i) objects.push_back(level.allObjectsTransform[i]);

  // The wave waits at z = 0. A pass comes every 0.1 s.
  Seconds(0.2f);
  EXPECT_TRUE(shown(objects[0])) << "174.9 ahead is shown";
  EXPECT_FALSE(shown(objects[1])) << "175 ahead is not";
  EXPECT_FALSE(shown(objects[3])) << "a nearer object behind a far head waits for its turn";
  EXPECT_EQ(level.allObjectsTransform.Size(), 3u);

  world.waveObject->transform().SetPosition({0, 0, 0.5f});
  world.Run(7);
  EXPECT_TRUE(shown(objects[1]));
  EXPECT_FALSE(shown(objects[2]));
  world.waveObject->transform().SetPosition({0, 0, 30});
  world.Run(7);
  EXPECT_TRUE(shown(objects[2]));
  EXPECT_TRUE(shown(objects[3]));
  EXPECT_TRUE(level.allObjectsTransform.Empty());
}

TEST_F(LevelTest, TheCheckerEndsAfterTheLevelEnd) {
  engine::GameObject* templ = MakeLevelTemplate("L", {0, 300});
  Level& level = Build(templ);
  Seconds(0.2f);
  level.OnGameFinished();
  Seconds(0.2f);
  world.waveObject->transform().SetPosition({0, 0, 300});
  Seconds(1);
  EXPECT_EQ(level.allObjectsTransform.Size(), 1u) << "no pass after the end";
  EXPECT_FALSE(level.allObjectsTransform.Front()->gameObject().activeSelf());
}

TEST_F(LevelTest, CheckpointsWalkTheZonesAndEachCallPastThemSpawnsOneZoneOneHundredFiftyOn) {
  Zone& templ = MakeZone("Z", nullptr, 0, 70);
  Child("Z.house", templ.transform(), 20);
  engine::GameObject* levelTemplate = MakeLevelTemplate("L", {40}, {&templ.transform()});
  Level& level = Build(levelTemplate);
  ASSERT_EQ(level.currentInGameZones.size(), 1u);
  EXPECT_TRUE(level.allObjectsTransform.Empty()) << "a single zone is zone 0: nothing streamed";

  EXPECT_FLOAT_EQ(level.GetNextBuildingTransformZ(), 90);  // zone 0's golden building
  ASSERT_EQ(level.currentInGameZones.size(), 2u) << "the first call spawns the next zone";
  EXPECT_FLOAT_EQ(level.currentInGameZones[1]->GetPosition().z, 190);
  EXPECT_FLOAT_EQ(level.GetNextBuildingTransformZ(), 260);  // the spawned zone's golden building
  ASSERT_EQ(level.currentInGameZones.size(), 3u);
  EXPECT_FLOAT_EQ(level.currentInGameZones[2]->GetPosition().z, 340);

  engine::Transform& spawned = *level.currentInGameZones[2];
  EXPECT_TRUE(spawned.gameObject().activeSelf());
  EXPECT_EQ(spawned.gameObject().GetComponent<Zone>() != nullptr, true);
  EXPECT_EQ(spawned.GetParent(), nullptr) << "spawned at the scene root";
  EXPECT_FALSE(templ.gameObject().activeSelf()) << "the template stays as it is";
  // Both spawned zones are hidden and queued: golden building and house each.
  EXPECT_EQ(level.allObjectsTransform.Size(), 4u);
  for (size_t i = 0; i < level.allObjectsTransform.Size(); ++i) {
    EXPECT_FALSE(level.allObjectsTransform[i]->gameObject().activeSelf());
  }
  EXPECT_EQ(level.mainBuildingsTransform.size(), 3u);
}

TEST(LevelSpares, LaterLevelsCopyEachTemplateMoreTimesUpToAMost) {
  EXPECT_EQ(Level::SpareCopiesFor(0), 1);
  EXPECT_EQ(Level::SpareCopiesFor(-3), 1);
  for (int level = 1; level < 200; ++level) EXPECT_GE(Level::SpareCopiesFor(level), Level::SpareCopiesFor(level - 1));
  EXPECT_GT(Level::SpareCopiesFor(59), Level::SpareCopiesFor(0));
  EXPECT_EQ(Level::SpareCopiesFor(100000), Level::kMostSpareCopies);
}

TEST_F(LevelTest, EachTemplateIsCopiedWhenTheLevelStartsAndItsSpawnsTakeThoseCopiesFirst) {
  for (const int currentLevel : {0, 20}) {
    SCOPED_TRACE(currentLevel);
    WaveWorld local;
    Extensions::Set(Datakeys::CurrentLevel, currentLevel);
    const int copies = Level::SpareCopiesFor(currentLevel);
    Zone& templ = MakeZone("Z", nullptr, 0, 70);
    Child("Z.house", templ.transform(), 20);
    local.levelManager->levels.emplace_back(MakeLevelTemplate("L", {40}, {&templ.transform()}));
    local.Run(3);  // built, then the level's Start
    Level& level = *local.levelManager->level;
    ASSERT_EQ(level.spareZones.size(), static_cast<size_t>(copies));
    std::vector<engine::Transform*> spares;
    for (const auto& spare : level.spareZones) {
      ASSERT_TRUE(spare);
      EXPECT_FALSE(spare->gameObject().activeSelf()) << "nothing in a copy wakes before it is spawned";
      EXPECT_EQ(spare->ChildCount(), 2);
      spares.push_back(spare.Get());
    }

    const size_t objects = local.runtime.ObjectCount();
    level.GetNextBuildingTransformZ();  // zone 0's checkpoint: the first spawn
    for (int i = 0; i < copies; ++i) {
      ASSERT_EQ(level.currentInGameZones.size(), static_cast<size_t>(2 + i));
      EXPECT_EQ(level.currentInGameZones[static_cast<size_t>(1 + i)].Get(), spares[static_cast<size_t>(i)]);
      EXPECT_TRUE(spares[static_cast<size_t>(i)]->gameObject().activeSelf());
      EXPECT_FLOAT_EQ(spares[static_cast<size_t>(i)]->GetPosition().z, 190 + 150.0f * static_cast<float>(i));
      EXPECT_EQ(local.runtime.ObjectCount(), objects) << "a spawn that takes a copy builds nothing";
      level.GetNextBuildingTransformZ();
    }
    // The copies are used up: this spawn copied the template.
    ASSERT_EQ(level.currentInGameZones.size(), static_cast<size_t>(2 + copies));
    EXPECT_EQ(local.runtime.ObjectCount(), objects + 3) << "zone root, golden building and house";
    EXPECT_FLOAT_EQ(level.currentInGameZones.back()->GetPosition().z, 190 + 150.0f * static_cast<float>(copies));
  }
  Extensions::Set(Datakeys::CurrentLevel, 0);
}

TEST_F(LevelTest, SpawningDrawsFromEveryZoneTemplate) {
  engine::Random::InitState(7);
  Zone& a = MakeZone("A", nullptr, 0);
  Zone& b = MakeZone("B", nullptr, 0);
  Level& level = Build(MakeLevelTemplate("L", {0}, {&a.transform(), &b.transform()}));
  std::set<std::string> drawn;
  for (int i = 0; i < 40; ++i) level.GetNextBuildingTransformZ();
  for (size_t i = 1; i < level.currentInGameZones.size(); ++i)
    drawn.insert(level.currentInGameZones[i]->gameObject().name);
  EXPECT_EQ(drawn, (std::set<std::string>{"A(Clone)", "B(Clone)"})) << "the last template is drawn too";
}

TEST_F(LevelTest, TheDeactivatorTrailsTheWaveAndSwitchesOffWorldObjectsOnly) {
  world.runtime.BeginBuild();
  engine::GameObject* deactivatorObject = engine::GameObject::Create("WorldDeactivator");
  auto* trigger = deactivatorObject->AddComponent<engine::BoxCollider>();
  trigger->SetTrigger(true);
  trigger->SetSize({400, 50, 4});
  auto* deactivator = deactivatorObject->AddComponent<WorldDeactivator>();
  world.runtime.EndBuild();
  auto* body = deactivatorObject->GetComponent<engine::Rigidbody>();
  ASSERT_NE(body, nullptr) << "a moving trigger needs a body to meet static colliders";
  EXPECT_TRUE(body->IsKinematic());

  // Static world objects, one per layer, 30 units ahead of the wave's start.
  std::vector<engine::GameObject*> objects;
  for (int layer : {0, 7, 8, 9, 10}) {
    engine::GameObject* o = engine::GameObject::Create("layer" + std::to_string(layer));
    o->layer = layer;
    o->transform().SetPosition({static_cast<float>(layer) * 10 - 50, 0, 30});
    o->AddComponent<engine::BoxCollider>()->SetSize({2, 2, 2});
    objects.push_back(o);
  }
  world.Run(1);
  EXPECT_FLOAT_EQ(deactivatorObject->transform().GetPosition().z, 0) << "it waits for the wave";
  world.waveObject->transform().SetPosition({5, 0, 80});
  world.Run(2);
  EXPECT_FLOAT_EQ(deactivatorObject->transform().GetPosition().z, -20);
  EXPECT_FLOAT_EQ(deactivatorObject->transform().GetPosition().x, 5);
  for (engine::GameObject* o : objects) EXPECT_TRUE(o->activeSelf()) << o->name << " not reached yet";

  // The wave goes on; the deactivator sweeps over the objects 100 units behind it.
  for (float z = 80; z <= 160; z += 0.5f) {
    world.waveObject->transform().SetPosition({5, 0, z});
    world.Run(1);
  }
  EXPECT_TRUE(objects[0]->activeSelf()) << "grouping objects are left alone";
  EXPECT_TRUE(objects[1]->activeSelf()) << "the wave's own layer is left alone";
  EXPECT_FALSE(objects[2]->activeSelf());
  EXPECT_FALSE(objects[3]->activeSelf());
  EXPECT_FALSE(objects[4]->activeSelf());
  (void)deactivator;
}

}  // namespace
