// One frame of play in a streamed level: the wave moving and resizing, the level showing what comes
// within 175 units, the progress bar handing out checkpoints (and so spawning zones), the
// deactivator trailing the wave and the in-game camera following it, all through a real frame
// loop with physics. The level template has 30 zones of 52 objects each (1,508 queued at start).
//   build/release/bench/levels/bench_levels
// Argument: zones passed before timing starts; the per-frame cost must not grow with it.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <string>

#include "AllocCounter.h"
#include "BulletAllocations.h"
#include "data/Extensions.h"
#include "data/FloatScriptableData.h"
#include "data/IntScriptableData.h"
#include "engine/core/Engine.h"
#include "engine/mesh/Mesh.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/tween/Tween.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/vcam/CameraBrain.h"
#include "engine/vcam/VirtualCamera.h"
#include "game/CameraManager.h"
#include "game/Level.h"
#include "game/LevelManager.h"
#include "game/PlayerController.h"
#include "game/WorldDeactivator.h"
#include "game/Zone.h"
#include "meta/IncrementalDataFloat.h"
#include "meta/IncrementalDataInt.h"
#include "ui/ProgressionSlider.h"

namespace {

uint64_t Allocations() { return bench::AllocationCount(); }

constexpr float kFrame = 1.0f / 60;
constexpr int kZones = 30;
constexpr int kObjectsPerZone = 50;  // plus the golden building and one group

template <class TData>
std::shared_ptr<TData> Asset(const std::string& name, typename TData::ValueType seed) {
  auto asset = std::make_shared<TData>();
  asset->name = name;
  asset->UseNameAsKey = true;
  asset->m_editorValue = seed;
  asset->Load();
  return asset;
}

// A wave mesh of a few hundred vertices with its size blend shape, like the authored one.
std::shared_ptr<engine::Mesh> WaveMesh() {
  auto mesh = std::make_shared<engine::Mesh>("Wave");
  std::vector<engine::Vector3> vertices, grow;
  std::vector<uint32_t> triangles;
  constexpr int kColumns = 24, kRows = 12;
  for (int r = 0; r <= kRows; ++r) {
    for (int c = 0; c <= kColumns; ++c) {
      const float x = -1 + 2.0f * c / kColumns, y = 1.0f * r / kRows;
      vertices.emplace_back(x, y, y * y);
      grow.emplace_back(0, 2 * y, y);
    }
  }
  for (int r = 0; r < kRows; ++r) {
    for (int c = 0; c < kColumns; ++c) {
      const auto i = static_cast<uint32_t>(r * (kColumns + 1) + c);
      triangles.insert(triangles.end(), {i, i + kColumns + 1, i + 1, i + 1, i + kColumns + 1, i + kColumns + 2});
    }
  }
  mesh->SetVertices(vertices);
  mesh->SetTriangles(triangles);
  engine::BlendShape shape;
  shape.name = "Size";
  shape.deltaVertices = grow;
  mesh->AddBlendShape(shape);
  return mesh;
}

// A zone: golden building, one grouping object with two parts, and buildings with colliders on
// the destroyable layer on both sides of the street (the wave runs down the middle).
engine::GameObject* MakeZone(const std::string& name, engine::Transform* parent, float z) {
  engine::GameObject* root = engine::GameObject::Create(name, parent);
  root->transform().SetPosition({0, 0, z});
  engine::GameObject* golden = engine::GameObject::Create("Golden", &root->transform());
  golden->layer = 8;
  golden->transform().SetLocalPosition({20, 0, 140});
  golden->AddComponent<engine::BoxCollider>()->SetSize({8, 20, 8});
  root->AddComponent<Zone>()->goldenBuilding = &golden->transform();
  engine::GameObject* group = engine::GameObject::Create("Block", &root->transform());
  for (int i = 0; i < 2; ++i) {
    engine::GameObject* part = engine::GameObject::Create("Part", &group->transform());
    part->layer = 10;
    part->transform().SetLocalPosition({-30, 0, 10.0f + 60 * i});
    part->AddComponent<engine::BoxCollider>()->SetSize({10, 1, 50});
  }
  for (int i = 0; i < kObjectsPerZone - 2; ++i) {
    engine::GameObject* house = engine::GameObject::Create("House", &root->transform());
    house->layer = 8;
    const float side = i % 2 ? 1.0f : -1.0f;
    house->transform().SetLocalPosition(
        {side * (18.0f + static_cast<float>(i % 3) * 6), 0, 3.0f * static_cast<float>(i)});
    house->AddComponent<engine::BoxCollider>()->SetSize({4, 8, 4});
  }
  return root;
}

// The game scene's moving parts, without the HUD art and the contacts' targets.
class Scene {
 public:
  Scene() {
    Extensions::Set(Datakeys::CurrentLevel, 0);
    sizeStep = Asset<IntScriptableData>("bench.SizeStep", 0);
    sizeData = Asset<IntScriptableData>("bench.SizeValue", 0);
    speedStep = Asset<IntScriptableData>("bench.SpeedStep", 0);
    speedData = Asset<FloatScriptableData>("bench.SpeedValue", 0);
    sizeRecord = std::make_shared<IncrementalDataInt>();
    sizeRecord->name = "Size";
    sizeRecord->currentStep = sizeStep.get();
    sizeRecord->value = sizeData.get();
    speedRecord = std::make_shared<IncrementalDataFloat>();
    speedRecord->name = "Speed";
    speedRecord->currentStep = speedStep.get();
    speedRecord->value = speedData.get();

    // Templates (inactive): the level with its zones, and the zone spawned ahead.
    engine::GameObject* levelTemplate = engine::GameObject::Create("Level");
    levelTemplate->SetActive(false);
    auto* level = levelTemplate->AddComponent<Level>();
    for (int i = 0; i < kZones; ++i) {
      level->currentInGameZones.emplace_back(
          &MakeZone("Zone" + std::to_string(i), &levelTemplate->transform(), 150.0f * i)->transform());
    }
    engine::GameObject* zoneTemplate = MakeZone("Spawned", nullptr, 0);
    zoneTemplate->SetActive(false);
    level->zones.emplace_back(&zoneTemplate->transform());

    runtime.BeginBuild();
    auto* manager = engine::GameObject::Create("LevelManager")->AddComponent<LevelManager>();
    manager->levels.emplace_back(levelTemplate);

    wave = engine::GameObject::Create("Wave");
    wave->layer = 7;
    wave->AddComponent<engine::Rigidbody>()->SetKinematic(true);
    auto* renderer = wave->AddComponent<engine::SkinnedMeshRenderer>();
    renderer->SetSharedMesh(WaveMesh());
    auto material = engine::Material::Create("Lit");
    material->SetTexture(engine::Material::kBaseMap, std::make_shared<engine::Texture2D>(2, 2));
    renderer->SetSharedMaterial(material);
    auto* box = wave->AddComponent<engine::BoxCollider>();
    box->SetTrigger(true);
    box->SetSize({2, 1, 2});
    engine::Transform* crest = &engine::GameObject::Create("Crest", &wave->transform())->transform();
    controller = wave->AddComponent<PlayerController>();
    controller->sizeIncrementalValue = sizeRecord.get();
    controller->speedIncrementalValue = speedRecord.get();
    controller->skinnedMeshRenderer = renderer;
    controller->boxColliderTrigger = box;
    controller->maxColliderSize = {6, 5, 6};
    controller->maxColliderPosition = {0, 2.5f, 1};
    controller->topOfWaveTransform = crest;
    controller->maxTopOfWavePosition = {0, 5, 2};
    controller->waveDecreasingRatio = 0;    // shrinks by nothing: the run never ends
    controller->speedBaseMultiplier = 120;  // 2 units a frame, to pass many zones quickly

    engine::GameObject* deactivator = engine::GameObject::Create("WorldDeactivator");
    auto* volume = deactivator->AddComponent<engine::BoxCollider>();
    volume->SetTrigger(true);
    volume->SetSize({400, 60, 10});
    deactivator->AddComponent<WorldDeactivator>();

    engine::GameObject* main = engine::GameObject::Create("Main Camera");
    main->AddComponent<engine::Camera>();
    main->AddComponent<engine::CameraBrain>();
    auto* vcam = engine::GameObject::Create("InGameCM")->AddComponent<engine::VirtualCamera>();
    vcam->SetBody<engine::FollowOffsetBody>().FollowOffset = {0, 6, -14};
    vcam->Follow = &wave->transform();
    vcam->LookAt = &wave->transform();
    camera = engine::GameObject::Create("CameraManager")->AddComponent<CameraManager>();
    camera->inGameCM = vcam;
    camera->startOffset = {0, 6, -14};
    camera->endOffset = {0, 14, -30};

    auto* bar = engine::GameObject::CreateWith<engine::RectTransform>("Progress")->AddComponent<engine::Slider>();
    engine::GameObject::Create("ProgressionSlider")->AddComponent<ProgressionSlider>()->slider = bar;
    runtime.EndBuild();

    Step(3);
    controller->OnGameStarting();
  }

  void Step(int frames) {
    for (int i = 0; i < frames; ++i) runtime.Step(kFrame);
  }
  Level& level() { return *Singleton<Level>::Instance(); }
  // Runs until the progress bar has handed out `zones` checkpoints beyond the first.
  void PassZones(int zones) {
    while (level().currentZone < zones + 1) Step(1);
  }

  engine::Runtime runtime;
  engine::PhysicsWorld physics{runtime};
  engine::TweenRunner tweens{runtime};
  std::shared_ptr<IntScriptableData> sizeStep, sizeData, speedStep;
  std::shared_ptr<FloatScriptableData> speedData;
  std::shared_ptr<IncrementalDataInt> sizeRecord;
  std::shared_ptr<IncrementalDataFloat> speedRecord;
  engine::GameObject* wave = nullptr;
  PlayerController* controller = nullptr;
  CameraManager* camera = nullptr;
};

// Frames fall in three kinds: quiet ones (the steady cost; the goal is no allocation at all),
// frames whose visibility pass switched objects on (each shown collider gets its physics body
// back), and frames in which the progress bar spawned a zone (a copy of the zone template).
void BM_PlayFrame(benchmark::State& state) {
  Scene scene;
  const size_t queuedAtStart = scene.level().allObjectsTransform.Size();
  scene.PassZones(static_cast<int>(state.range(0)));
  uint64_t quietAllocations = 0, quietBullet = 0, showAllocations = 0, spawnAllocations = 0, shown = 0;
  int64_t quietFrames = 0, spawnFrames = 0;
  for (auto _ : state) {
    Level& level = scene.level();
    const size_t zonesBefore = level.currentInGameZones.size();
    const size_t queuedBefore = level.allObjectsTransform.Size();
    const uint64_t before = Allocations();
    const uint64_t bulletBefore = bench::BulletAllocationCount();
    scene.runtime.Step(kFrame);
    const uint64_t made = Allocations() - before;
    const uint64_t bullet = bench::BulletAllocationCount() - bulletBefore;
    if (level.currentInGameZones.size() != zonesBefore) {
      ++spawnFrames;
      spawnAllocations += made;
    } else if (level.allObjectsTransform.Size() != queuedBefore) {
      shown += queuedBefore - level.allObjectsTransform.Size();
      showAllocations += made;
    } else {
      ++quietFrames;
      quietAllocations += made;
      quietBullet += bullet;
    }
  }
  auto ratio = [](uint64_t a, uint64_t b) { return b ? static_cast<double>(a) / static_cast<double>(b) : 0.0; };
  state.counters["queued_at_start"] = static_cast<double>(queuedAtStart);
  state.counters["zones_in_play"] = static_cast<double>(scene.level().currentInGameZones.size());
  state.counters["allocs_quiet_frame"] = ratio(quietAllocations, static_cast<uint64_t>(quietFrames));
  state.counters["of_them_bullet"] = ratio(quietBullet, static_cast<uint64_t>(quietFrames));
  state.counters["allocs_per_shown"] = ratio(showAllocations, shown);
  state.counters["allocs_per_spawn"] = ratio(spawnAllocations, static_cast<uint64_t>(spawnFrames));
  state.counters["size"] = scene.controller->currentSize;
}
// 6,000 frames pass 80 zones: timed from 10 to 90 and from 1,000 to 1,080.
BENCHMARK(BM_PlayFrame)->Arg(10)->Arg(1000)->Iterations(6000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
