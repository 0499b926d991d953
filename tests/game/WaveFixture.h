/*
 * Puts a wave and what it depends on into one scene, then leaves time to the test. WaveOptions
 * seeds the data assets and the level flag; the records point at the assets, and the wave points
 * at the records, renderer, box and crest. No frame passes until a test calls Run or Complete, so
 * fields can be read or changed between frames at a known time.
 */
#pragma once

// A small game world for the wave and its neighbours: a runtime with physics and tweens, a level
// manager carrying the water flag, and a wave built as a scene would build it (renderer with a size
// blend shape, trigger box, crest, upgrade records in the keyed store). Frames are stepped by hand.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "data/Datakeys.h"
#include "data/Extensions.h"
#include "data/FloatScriptableData.h"
#include "data/IntScriptableData.h"
#include "engine/core/Engine.h"
#include "engine/mesh/Mesh.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/tween/Tween.h"
#include "game/LevelManager.h"
#include "game/PlayerController.h"
#include "meta/IncrementalDataFloat.h"
#include "meta/IncrementalDataInt.h"

namespace wavetest {

// Sixty of these steps make one second, so the change over Run(60) reads directly as a rate per
// second.
constexpr float kFrame = 1.0f / 60;

// Load comes last so that it runs with the name, the key choice and the seed already in place.
template <class TData>
std::shared_ptr<TData> Asset(const std::string& name, typename TData::ValueType seed) {
  auto asset = std::make_shared<TData>();
  asset->name = name;
  asset->UseNameAsKey = true;
  asset->m_editorValue = seed;
  asset->Load();
  return asset;
}

// A quad whose blend shape 0 lifts its top edge by 2 units.
inline std::shared_ptr<engine::Mesh> WaveMesh() {
  auto mesh = std::make_shared<engine::Mesh>("Wave");
  // The fifth vertex stands one unit off the quad's plane, so a hull made from this mesh has
  // depth. With the deltas below, the top edge lies at y = 1 + 2 * weight / 100: 1 at weight 0, 2
  // at 50 and 3 at 100, which the collider test relies on.
  mesh->SetVertices({{-1, 0, 0}, {-1, 1, 0}, {1, 1, 0}, {1, 0, 0}, {0, 0.5f, 1}});
  mesh->SetTriangles({0, 1, 2, 0, 2, 3, 0, 1, 4});
  engine::BlendShape grow;
  grow.name = "Size";
  grow.deltaVertices = {{0, 0, 0}, {0, 2, 0}, {0, 2, 0}, {0, 0, 0}, {0, 1, 0}};
  mesh->AddBlendShape(grow);
  return mesh;
}

// Tests fill this by position, so the field order matters: {true, 2, 0} is a water level with size
// value 2 and speed value 0, the ratio staying at 10.
struct WaveOptions {
  bool water = false;
  int sizeValue = 0;
  float speedValue = 0;
  float decreasingRatio = 10;  // the scene's waveDecreasingRatio
};

class WaveWorld {
 public:
  explicit WaveWorld(const WaveOptions& options = {}) {
    sizeStep = Asset<IntScriptableData>("wt.SizeStep", 0);
    sizeData = Asset<IntScriptableData>("wt.SizeValue", options.sizeValue);
    speedStep = Asset<IntScriptableData>("wt.SpeedStep", 0);
    speedData = Asset<FloatScriptableData>("wt.SpeedValue", options.speedValue);
    sizeRecord = std::make_shared<IncrementalDataInt>();
    sizeRecord->name = "Size";
    // The records are given plain pointers; this world's shared_ptr members keep the assets alive
    // behind them.
    sizeRecord->currentStep = sizeStep.get();
    sizeRecord->value = sizeData.get();
    speedRecord = std::make_shared<IncrementalDataFloat>();
    speedRecord->name = "Speed";
    speedRecord->currentStep = speedStep.get();
    speedRecord->value = speedData.get();
    baseTexture = std::make_shared<engine::Texture2D>(2, 2);

    Extensions::Set(Datakeys::CurrentLevel, 0);
    runtime.BeginBuild();
    levelManager = engine::GameObject::Create("LevelManager")->AddComponent<LevelManager>();
    levelManager->isGrowingOnWater = options.water;
    waveObject = engine::GameObject::Create("Wave");
    waveObject->layer = 7;
    waveObject->transform().SetLocalScale({1, 1, 1});
    auto* body = waveObject->AddComponent<engine::Rigidbody>();
    body->SetKinematic(true);
    renderer = waveObject->AddComponent<engine::SkinnedMeshRenderer>();
    renderer->SetSharedMesh(WaveMesh());
    auto material = engine::Material::Create("Lit");
    material->SetTexture(engine::Material::kBaseMap, baseTexture);
    renderer->SetSharedMaterial(material);
    box = waveObject->AddComponent<engine::BoxCollider>();
    box->SetTrigger(true);
    box->SetSize({2, 1, 2});
    box->SetCenter({0, 0.5f, 0});
    crest = &engine::GameObject::Create("Crest", &waveObject->transform())->transform();
    crest->SetLocalPosition({0, 1, 0});
    wave = waveObject->AddComponent<PlayerController>();
    wave->sizeIncrementalValue = sizeRecord.get();
    wave->speedIncrementalValue = speedRecord.get();
    wave->skinnedMeshRenderer = renderer;
    wave->boxColliderTrigger = box;
    // The full-size shape; the box and crest values set above are the resting one. Half way
    // between, the box measures (4, 3, 4) around (0, 1.5, 0.5) and the crest sits at (0, 3, 1).
    wave->maxColliderSize = {6, 5, 6};
    wave->maxColliderPosition = {0, 2.5f, 1};
    wave->topOfWaveTransform = crest;
    wave->maxTopOfWavePosition = {0, 5, 2};
    wave->waveDecreasingRatio = options.decreasingRatio;
    runtime.EndBuild();
  }

  void Run(int frames, float dt = kFrame) {
    for (int i = 0; i < frames; ++i) runtime.Step(dt);
  }
  // Creation, then completion one frame later.
  void Complete() { Run(2); }

  // Declared first because physics and tweens are constructed from it. Members are destroyed in
  // reverse order, so both are gone before the runtime.
  engine::Runtime runtime;
  engine::PhysicsWorld physics{runtime};
  engine::TweenRunner tweens{runtime};
  std::shared_ptr<IntScriptableData> sizeStep, sizeData, speedStep;
  std::shared_ptr<FloatScriptableData> speedData;
  std::shared_ptr<IncrementalDataInt> sizeRecord;
  std::shared_ptr<IncrementalDataFloat> speedRecord;
  std::shared_ptr<engine::Texture2D> baseTexture;
  // Borrowed pointers into the scene. Once a test destroys waveObject, neither it nor the pointers
  // to its components may be used.
  LevelManager* levelManager = nullptr;
  engine::GameObject* waveObject = nullptr;
  engine::SkinnedMeshRenderer* renderer = nullptr;
  engine::BoxCollider* box = nullptr;
  engine::Transform* crest = nullptr;
  PlayerController* wave = nullptr;
};

inline void ExpectNear(const engine::Vector3& actual, const engine::Vector3& expected, float tolerance = 1e-3f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

}  // namespace wavetest
