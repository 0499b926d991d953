// The world content as the game relies on it: level and zone templates with the layers, golden
// buildings and components the streaming and the contacts need; the same seed the same city; a
// wave the controller can drive.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "content/LevelTemplates.h"
#include "content/World.h"
#include "content/ZoneTemplates.h"
#include "engine/fracture/Fracture.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Animator.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "game/Destroyable.h"
#include "game/Obstacle.h"
#include "game/SwimingCharacter.h"
#include "game/Tentacles.h"
#include "game/Zone.h"
#include "tests/content/WorldScene.h"

namespace content {
namespace {

// Checks the world content as objects, without a GL context: the fixture builds a fresh scene for
// each test, and the tests read its level templates, its active level copy and its wave, or build
// separate zones from a kind and a seed. CountChildren sums up a zone by layer into a LayerCount,
// and Layout records where its children stand, so that two zones, or one zone before and after a
// change, can be compared. Tests of the templates read them as built; those that depend on the
// level or the controller having run step the scene first.
struct LayerCount {
  int destroyable = 0, obstacle = 0, land = 0, grouping = 0, swimmers = 0, tentacles = 0;
};

// Looks at direct children only. Swimmers are told by name and tentacles by component, on top of
// the layer count, so one child can add to two fields. A layer outside the four known ones is
// recorded as a failure, but the count goes on.
LayerCount CountChildren(const engine::Transform& zone) {
  LayerCount c;
  for (int i = 0; i < zone.ChildCount(); ++i) {
    const engine::GameObject& o = zone.GetChild(i)->gameObject();
    switch (o.layer) {
      case WorldLayers::kDestroyable:
        ++c.destroyable;
        break;
      case WorldLayers::kObstacle:
        ++c.obstacle;
        break;
      case WorldLayers::kLand:
        ++c.land;
        break;
      case WorldLayers::kGrouping:
        ++c.grouping;
        break;
      default:
        ADD_FAILURE() << o.name << " on layer " << o.layer;
        break;
    }
    if (o.name == "Swimmer") ++c.swimmers;
    if (o.GetComponent<Tentacles>()) ++c.tentacles;
  }
  return c;
}

class WorldTest : public ::testing::Test {
 protected:
  // With false as the first argument no platform is created, so the zero sizes are never used. A
  // fatal failure here keeps the test body from running on a half-built scene.
  void SetUp() override {
    std::string error;
    ASSERT_TRUE(scene.Start(false, 0, 0, &error)) << error;
    scene.Build(0);
  }
  WorldScene scene;
};

// Positions come in child order, so equal indices in two layouts mean the same place in the build
// sequence. That order is part of what the comparisons check.
std::vector<engine::Vector3> Layout(const engine::GameObject& zone) {
  std::vector<engine::Vector3> out;
  for (int i = 0; i < zone.transform().ChildCount(); ++i)
    out.push_back(zone.transform().GetChild(i)->GetLocalPosition());
  return out;
}

int CoinsIn(const engine::GameObject& zone) {
  std::vector<Destroyable*> paying;
  zone.GetComponentsInChildren(paying, true);
  int coins = 0;
  for (const Destroyable* d : paying) coins += d->amountCoinsRewarded;
  return coins;
}

// Every row of the design fills its template: its zones one after the other with their golden
// buildings near their far ends, the zone templates it streams from, the landmark where the row
// has one; and no level has the layout of the one before it.
TEST_F(WorldTest, EveryLevelTemplateFillsFromItsRowAndNoTwoLevelsInARowLookAlike) {
  ASSERT_EQ(scene.levels.levels.size(), static_cast<size_t>(LevelTemplates::kLevelCount));
  std::vector<std::vector<engine::Vector3>> firstZones;
  for (int l = 0; l < LevelTemplates::kLevelCount; ++l) {
    const LevelDesign& design = LevelTemplates::kDesigns[l];
    SCOPED_TRACE(design.title);
    engine::GameObject& level = World::FillLevel(scene.levels, l);
    EXPECT_EQ(&level, scene.levels.levels[static_cast<size_t>(l)].Get());
    EXPECT_FALSE(level.activeSelf()) << level.name << " is a template";
    const Level* component = level.GetComponent<Level>();
    ASSERT_NE(component, nullptr);
    ASSERT_EQ(component->currentInGameZones.size(), static_cast<size_t>(design.zoneCount));
    EXPECT_EQ(component->zones.size(), static_cast<size_t>(2 * design.streamedCount));
    for (const auto& t : component->zones) EXPECT_FALSE(t->gameObject().activeSelf());
    for (size_t z = 0; z < component->currentInGameZones.size(); ++z) {
      const engine::Transform& zone = *component->currentInGameZones[z];
      EXPECT_EQ(zone.gameObject().name, ZoneTemplates::KindName(design.zones[z]));
      EXPECT_EQ(zone.GetParent(), &level.transform()) << "zones belong to the level so that copies keep them";
      EXPECT_FLOAT_EQ(zone.GetLocalPosition().z, 150.0f * static_cast<float>(z));
      const Zone* marker = zone.gameObject().GetComponent<Zone>();
      ASSERT_NE(marker, nullptr);
      ASSERT_TRUE(marker->goldenBuilding) << zone.gameObject().name;
      const engine::Transform& golden = *marker->goldenBuilding;
      EXPECT_EQ(golden.GetParent(), &zone);
      EXPECT_EQ(golden.gameObject().layer, WorldLayers::kDestroyable);
      EXPECT_NE(golden.gameObject().GetComponent<engine::Fracture>(), nullptr);
      EXPECT_TRUE(golden.gameObject().GetComponent<Destroyable>()->shouldExplode);
      const float localZ = golden.GetLocalPosition().z;
      EXPECT_GT(localZ, 100.0f);
      EXPECT_LT(localZ, ZoneTemplates::kZoneLength);
      const bool landmark = design.special == LevelSpecial::Landmark && z + 1 == component->currentInGameZones.size();
      EXPECT_EQ(golden.gameObject().name == "Landmark", landmark);
      if (landmark) {
        EXPECT_EQ(golden.gameObject().GetComponent<Destroyable>()->amountCoinsRewarded, ZoneTemplates::kLandmarkCoins);
        EXPECT_NEAR(golden.GetLocalPosition().x, 0.0f, 1e-3f) << "astride the lane, where every wave gets";
      }
    }
    firstZones.push_back(Layout(component->currentInGameZones[0]->gameObject()));
    // Filling twice changes nothing.
    World::FillLevel(scene.levels, l);
    EXPECT_EQ(component->currentInGameZones.size(), static_cast<size_t>(design.zoneCount));
  }
  for (size_t l = 0; l < firstZones.size(); ++l) {
    EXPECT_NE(firstZones[l], firstZones[(l + 1) % firstZones.size()]) << "levels " << l + 1 << " and " << l + 2;
  }
}

// The design's promises: every fifth level is special (bonus and landmark by turns) and says so on
// the title screen, past the last row too; each kind and each feature is first met on a level
// built around it (a new kind opens its level, a new feature comes alone on a plain level).
TEST(LevelDesign, SpecialsComeEveryFifthLevelAndNewThingsOnLevelsOfTheirOwn) {
  LevelSpecial last = LevelSpecial::Landmark;
  for (int level = 0; level < 3 * LevelTemplates::kLevelCount; ++level) {
    const LevelDesign& design = LevelTemplates::DesignOf(level);
    const bool fifth = (level + 1) % 5 == 0;
    EXPECT_EQ(design.special != LevelSpecial::None, fifth) << "level " << level + 1;
    EXPECT_EQ(LevelTemplates::SpecialLine(level) != nullptr, fifth) << "level " << level + 1;
    if (fifth) {
      EXPECT_NE(design.special, last) << "level " << level + 1;
      last = design.special;
    }
  }
  bool kindSeen[kZoneKindCount] = {};
  uint32_t featuresSeen = 0;
  for (int l = 0; l < LevelTemplates::kLevelCount; ++l) {
    const LevelDesign& design = LevelTemplates::kDesigns[l];
    SCOPED_TRACE(design.title);
    for (int z = 0; z < design.zoneCount; ++z) {
      const int k = static_cast<int>(design.zones[z]);
      if (!kindSeen[k]) {
        EXPECT_EQ(z, 0) << ZoneTemplates::KindName(design.zones[z]) << " first met mid-level";
      }
      kindSeen[k] = true;
    }
    for (int s = 0; s < design.streamedCount; ++s) {
      EXPECT_TRUE(kindSeen[static_cast<int>(design.streamed[s])]) << "streams a kind it never placed";
    }
    const uint32_t fresh = design.features & ~featuresSeen;
    if (fresh) {
      EXPECT_EQ(fresh, design.features) << "a new feature shares its level";
      EXPECT_EQ(fresh & (fresh - 1), 0u) << "two new features on one level";
      EXPECT_EQ(design.special, LevelSpecial::None);
    }
    featuresSeen |= design.features;
  }
  for (bool seen : kindSeen) EXPECT_TRUE(seen);
  EXPECT_EQ(featuresSeen, kTraffic | kGoldenRow | kSeaWalls | kFerries | kFuelTanks | kWreckingBalls);
}

// A bonus level's zones pay three times what the same zones pay on a plain level.
TEST_F(WorldTest, ABonusLevelPaysTriple) {
  for (int l = 0; l < LevelTemplates::kLevelCount; ++l) {
    if (LevelTemplates::kDesigns[l].special != LevelSpecial::Bonus) continue;
    const ZoneKind kind = LevelTemplates::kDesigns[l].zones[0];
    ZoneRecipe recipe = LevelTemplates::Recipe(l, 0, kind, l, World::kDefaultSeed);
    ASSERT_EQ(recipe.payMultiplier, 3);
    const int bonus = CoinsIn(*ZoneTemplates::Build(recipe, nullptr, 0));
    recipe.payMultiplier = 1;
    const int plain = CoinsIn(*ZoneTemplates::Build(recipe, nullptr, 0));
    EXPECT_GT(plain, 0);
    EXPECT_EQ(bonus, 3 * plain) << LevelTemplates::kDesigns[l].title;
  }
}

TEST_F(WorldTest, ZoneKindsCarryTheLayersTheirPlayNeeds) {
  struct Case {
    ZoneKind kind;
    bool obstacles, swimmers, tentacles;
  };
  const Case cases[] = {
      {ZoneKind::Downtown, false, false, false},
      {ZoneKind::Suburbs, true, false, false},
      {ZoneKind::Harbour, true, true, true},
      {ZoneKind::Beach, false, true, false},
      {ZoneKind::Port, false, false, false},  // its cranes' legs hurt, under the crane
      {ZoneKind::OldTown, false, true, false},  // its bridges hurt a small wave, from inside
  };
  for (const Case& c : cases) {
    engine::GameObject* zone = ZoneTemplates::Build(c.kind, 5, nullptr, 0);
    const LayerCount n = CountChildren(zone->transform());
    SCOPED_TRACE(zone->name);
    EXPECT_GT(n.destroyable, 20);
    EXPECT_GT(n.land, 0) << "every zone has land strips";
    EXPECT_GT(n.grouping, 0) << "ground pieces";
    EXPECT_EQ(n.obstacle > 0, c.obstacles);
    EXPECT_EQ(n.swimmers > 0, c.swimmers);
    EXPECT_EQ(n.tentacles > 0, c.tentacles);
    // Everything the wave touches has a solid collider; what it breaks is ready to be prepared,
    // what hurts says how much, and a tentacle can lash.
    for (int i = 0; i < zone->transform().ChildCount(); ++i) {
      const engine::GameObject& o = zone->transform().GetChild(i)->gameObject();
      if (o.layer == WorldLayers::kGrouping) continue;
      const auto* box = o.GetComponent<engine::BoxCollider>();
      ASSERT_NE(box, nullptr) << o.name;
      EXPECT_FALSE(box->IsTrigger()) << o.name;
      if (o.layer == WorldLayers::kDestroyable) {
        const auto* destroyable = o.GetComponent<Destroyable>();
        ASSERT_NE(destroyable, nullptr) << o.name;
        EXPECT_GT(destroyable->amountCoinsRewarded, 0) << o.name;
        EXPECT_EQ(o.name == "Swimmer", o.GetComponent<SwimingCharacter>() != nullptr) << o.name;
      }
      if (o.layer == WorldLayers::kDestroyable && o.name != "Swimmer") {
        const auto* fracture = o.GetComponent<engine::Fracture>();
        ASSERT_NE(fracture, nullptr) << o.name;
        EXPECT_FALSE(fracture->IsPrepared()) << o.name << ": prepared near the wave, not at load";
        EXPECT_EQ(fracture->pieceLayer, WorldLayers::kDebris) << o.name;
      }
      if (o.layer == WorldLayers::kObstacle) {
        EXPECT_NE(o.GetComponent<Obstacle>(), nullptr) << o.name;
      }
      if (o.GetComponent<Tentacles>()) {
        const auto* animator = o.GetComponent<engine::Animator>();
        ASSERT_NE(animator, nullptr);
        bool lashes = false;
        for (const auto& m : animator->Motions()) lashes |= m.parameter == "Collision";
        EXPECT_TRUE(lashes);
      }
    }
  }
}

TEST_F(WorldTest, TheSameSeedGivesTheSameZoneAndAnotherSeedAnother) {
  for (int k = 0; k < kZoneKindCount; ++k) {
    const auto kind = static_cast<ZoneKind>(k);
    const auto a = Layout(*ZoneTemplates::Build(kind, 11, nullptr, 0));
    const auto b = Layout(*ZoneTemplates::Build(kind, 11, nullptr, 0));
    const auto c = Layout(*ZoneTemplates::Build(kind, 12, nullptr, 0));
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
  }
}

// Later levels add obstacles near the lane; what the zone had stays where it was, and the new ones
// keep clear of the zone's entry and its golden building.
TEST_F(WorldTest, HazardsAddObstaclesNearTheLaneAndMoveNothing) {
  for (int k = 0; k < kZoneKindCount; ++k) {
    engine::GameObject* zone = ZoneTemplates::Build(static_cast<ZoneKind>(k), 11, nullptr, 0);
    SCOPED_TRACE(zone->name);
    const auto before = Layout(*zone);
    const int obstaclesBefore = CountChildren(zone->transform()).obstacle;
    ASSERT_TRUE(ZoneTemplates::AddHazards(zone->transform(), 3, 5));
    const auto after = Layout(*zone);
    ASSERT_EQ(after.size(), before.size() + 5);
    EXPECT_TRUE(std::equal(before.begin(), before.end(), after.begin()));
    EXPECT_EQ(CountChildren(zone->transform()).obstacle, obstaclesBefore + 5);
    const engine::Vector3 golden = zone->GetComponent<Zone>()->goldenBuilding->GetLocalPosition();
    for (size_t i = before.size(); i < after.size(); ++i) {
      const engine::GameObject& o = zone->transform().GetChild(static_cast<int>(i))->gameObject();
      EXPECT_NE(o.GetComponent<Obstacle>(), nullptr) << o.name;
      EXPECT_LT(std::abs(after[i].x), 20.0f) << o.name << " near the lane";
      EXPECT_GT(after[i].z, ZoneTemplates::kEntryClear + 10) << o.name;
      EXPECT_LT(after[i].z, golden.z - 10) << o.name;
    }
  }
  engine::GameObject* notAZone = engine::GameObject::Create("Park");
  EXPECT_FALSE(ZoneTemplates::AddHazards(notAZone->transform(), 3, 5));
  EXPECT_EQ(notAZone->transform().ChildCount(), 0);
}

TEST_F(WorldTest, TheWaveIsReadyForTheController) {
  PlayerController& wave = *scene.wave;
  EXPECT_EQ(wave.gameObject().layer, WorldLayers::kWave);
  ASSERT_TRUE(wave.skinnedMeshRenderer);
  const engine::Mesh& mesh = *wave.skinnedMeshRenderer->GetSharedMesh();
  ASSERT_EQ(mesh.BlendShapeCount(), 1);
  // One delta for each vertex is what lets the loop below index both arrays with the same i.
  EXPECT_EQ(mesh.BlendShapes()[0].deltaVertices.size(), mesh.VertexCount());
  // The size shape grows the wave: at weight 100 it is taller than at 0.
  float small = 0, large = 0;
  // Finds the highest point of the plain mesh and of the mesh with the shape fully applied, where
  // weight 100 adds each delta whole. Both start at 0, so they measure height above the mesh's
  // origin.
  for (size_t i = 0; i < mesh.VertexCount(); ++i) {
    small = std::max(small, mesh.Vertices()[i].y);
    large = std::max(large, mesh.Vertices()[i].y + mesh.BlendShapes()[0].deltaVertices[i].y);
  }
  EXPECT_GT(large, small * 2);
  ASSERT_TRUE(wave.boxColliderTrigger);
  EXPECT_TRUE(wave.boxColliderTrigger->IsTrigger());
  // The starting collider, and the top marker below, must be lower than their maxima, so that
  // there is room to grow.
  EXPECT_GT(wave.maxColliderSize.y, wave.boxColliderTrigger->GetSize().y);
  ASSERT_TRUE(wave.topOfWaveTransform);
  EXPECT_GT(wave.maxTopOfWavePosition.y, wave.topOfWaveTransform->GetLocalPosition().y);
  ASSERT_TRUE(wave.speedlines);
  EXPECT_FALSE(wave.speedlines->playOnAwake) << "speed lines wait for a rush";
  ASSERT_TRUE(wave.rainbowTexture);
  ASSERT_TRUE(wave.emissionMap);
  const engine::Material& material = *wave.skinnedMeshRenderer->GetSharedMaterial();
  EXPECT_NE(material.GetTexture(engine::Material::kBaseMap), nullptr);
  // A rush puts the rainbow in the base map slot, so the two textures must differ for the change
  // to be seen.
  EXPECT_NE(material.GetTexture(engine::Material::kBaseMap), wave.rainbowTexture);
  EXPECT_TRUE(material.IsKeywordEnabled("_EMISSION"));
  // Completion reads the base texture as the normal one and sizes the wave.
  scene.Step(2);
  EXPECT_EQ(wave.normalTexture, material.GetTexture(engine::Material::kBaseMap));
  EXPECT_FLOAT_EQ(wave.skinnedMeshRenderer->GetBlendShapeWeight(0), 100.0f);
}

TEST_F(WorldTest, DebrisMeetsOnlyItsFloor) {
  // True from GetIgnoreLayerCollision means that the two layers pass through each other. The
  // debris and debris floor pair is the one that must collide.
  const engine::PhysicsWorld& world = *engine::PhysicsWorld::Current();
  EXPECT_FALSE(world.GetIgnoreLayerCollision(WorldLayers::kDebris, WorldLayers::kDebrisFloor));
  // Debris is in its own list: pieces do not collide with one another either.
  for (int layer : {0, WorldLayers::kWave, WorldLayers::kDestroyable, WorldLayers::kObstacle, WorldLayers::kLand,
                    WorldLayers::kDebris}) {
    EXPECT_TRUE(world.GetIgnoreLayerCollision(WorldLayers::kDebris, layer)) << layer;
  }
  // The floor ignores the wave and everything else it could hold up. Debris is left out here
  // because that pair was checked above.
  for (int layer : {0, WorldLayers::kWave, WorldLayers::kDestroyable, WorldLayers::kObstacle, WorldLayers::kLand}) {
    EXPECT_TRUE(world.GetIgnoreLayerCollision(WorldLayers::kDebrisFloor, layer)) << layer;
  }
}

TEST_F(WorldTest, ACheckpointsBeaconGoesOutWhenItBreaks) {
  // The level fills in its main buildings as it runs, so step before reading the first one.
  scene.Step(2);
  const Level& level = *scene.level->GetComponent<Level>();
  engine::Transform& golden = *level.mainBuildingsTransform[0];
  engine::GameObject* beacon = nullptr;
  for (int i = 0; i < golden.ChildCount(); ++i) {
    if (golden.GetChild(i)->gameObject().name == "Beacon") beacon = &golden.GetChild(i)->gameObject();
  }
  ASSERT_NE(beacon, nullptr);
  // The beacon and all its parents are active here. After the break only its own flag is read, so
  // hiding the golden building around it would not be enough to pass.
  EXPECT_TRUE(beacon->activeInHierarchy());
  auto* fracture = golden.gameObject().GetComponent<engine::Fracture>();
  // Buildings are created unprepared, so the pieces have to be made before the break.
  fracture->Prepare();
  fracture->Break(golden.GetPosition(), {0, 0, 10});
  EXPECT_FALSE(beacon->activeSelf());
}

TEST_F(WorldTest, TheLevelStreamsItsZonesAheadOfTheWave) {
  scene.Step(30);  // the visibility checker has run
  const Level& level = *scene.level->GetComponent<Level>();
  ASSERT_EQ(level.mainBuildingsTransform.size(), 3u);
  EXPECT_FALSE(level.allObjectsTransform.Empty()) << "the far zones wait hidden";
  // Zone 1 starts 150 ahead: its first objects (within 175 of the wave) are shown already.
  const engine::Transform& zone1 = *level.currentInGameZones[1];
  int shown = 0, hidden = 0;
  for (int i = 0; i < zone1.ChildCount(); ++i) {
    const engine::Transform& child = *zone1.GetChild(i);
    const bool near = child.GetPosition().z < 175;
    if (child.gameObject().activeSelf()) {
      ++shown;
      EXPECT_TRUE(near) << child.gameObject().name << " at " << child.GetPosition().z;
    } else {
      ++hidden;
    }
  }
  EXPECT_GT(shown, 0);
  EXPECT_GT(hidden, 0);
}

}  // namespace
}  // namespace content
