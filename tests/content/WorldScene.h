#pragma once

// A scene built from the world content alone, with a camera behind the wave the way the game
// films it, for the content's rendered checks and for looking at the content while working on it.
#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>

#include "content/World.h"
#include "data/Datakeys.h"
#include "data/Extensions.h"
#include "data/FloatScriptableData.h"
#include "data/IntScriptableData.h"
#include "engine/core/Engine.h"
#include "engine/fracture/FractureBase.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/Platform.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/tween/Tween.h"
#include "game/Level.h"
#include "game/PlayerController.h"
#include "game/Pool.h"
#include "meta/IncrementalDataFloat.h"
#include "meta/IncrementalDataInt.h"

namespace content {

struct WorldScene {
  engine::Runtime runtime;
  std::unique_ptr<engine::Platform> platform;
  std::unique_ptr<engine::RenderSystem> render;
  std::unique_ptr<engine::PhysicsWorld> physics;
  std::unique_ptr<engine::TweenRunner> tweens;
  engine::Camera* camera = nullptr;
  PlayerController* wave = nullptr;
  engine::GameObject* level = nullptr;
  World::Levels levels;
  std::shared_ptr<IntScriptableData> sizeStep, sizeValue, speedStep;
  std::shared_ptr<FloatScriptableData> speedValue;
  std::shared_ptr<IncrementalDataInt> sizeRecord;
  std::shared_ptr<IncrementalDataFloat> speedRecord;

  template <class TData>
  static std::shared_ptr<TData> Asset(const std::string& name, typename TData::ValueType seed) {
    auto asset = std::make_shared<TData>();
    asset->name = name;
    asset->UseNameAsKey = true;
    asset->m_editorValue = seed;
    asset->Load();
    return asset;
  }

  // Offscreen when `rendered`; false with `error` set when no GL context can be made.
  bool Start(bool rendered, int width, int height, std::string* error) {
    if (rendered) {
      setenv("SDL_VIDEODRIVER", "offscreen", 1);
      engine::PlatformConfig config;
      config.width = width;
      config.height = height;
      platform = engine::Platform::Create(config, error);
      if (!platform) return false;
      platform->Attach(runtime);
    }
    render = std::make_unique<engine::RenderSystem>(runtime, platform.get());
    physics = std::make_unique<engine::PhysicsWorld>(runtime);
    tweens = std::make_unique<engine::TweenRunner>(runtime);
    return true;
  }

  ~WorldScene() {
    tweens.reset();
    physics.reset();
    render.reset();
    if (platform) platform->Detach();
  }

  // The level CurrentLevel `index` plays, as LevelManager would make it, the wave at the start, the
  // camera behind it.
  void Build(int index, uint32_t seed = World::kDefaultSeed) {
    engine::RenderSettings::Get() = engine::RenderSettings{};
    sizeStep = Asset<IntScriptableData>("ws.SizeStep", 0);
    sizeValue = Asset<IntScriptableData>("ws.SizeValue", 0);
    speedStep = Asset<IntScriptableData>("ws.SpeedStep", 0);
    speedValue = Asset<FloatScriptableData>("ws.SpeedValue", 0);
    sizeRecord = std::make_shared<IncrementalDataInt>();
    sizeRecord->name = "Size";
    sizeRecord->currentStep = sizeStep.get();
    sizeRecord->value = sizeValue.get();
    speedRecord = std::make_shared<IncrementalDataFloat>();
    speedRecord->name = "Speed";
    speedRecord->currentStep = speedStep.get();
    speedRecord->value = speedValue.get();
    Extensions::Set(Datakeys::CurrentLevel, 0);
    Extensions::Set(Datakeys::CoinsInLevel, 0);
    runtime.BeginBuild();
    World::BuildEnvironment();
    levels = World::BuildLevels(nullptr, seed);
    wave = World::BuildWave({0, 0, 0});
    wave->sizeIncrementalValue = sizeRecord.get();
    wave->speedIncrementalValue = speedRecord.get();
    engine::GameObject* poolObject = engine::GameObject::Create("Pool");
    World::AddEffects(*poolObject->AddComponent<Pool>());
    World::BuildFeedback();
    engine::GameObject* cam = engine::GameObject::Create("Main Camera");
    camera = cam->AddComponent<engine::Camera>();
    camera->isMainCamera = true;
    camera->fieldOfView = 55;
    runtime.EndBuild();
    level = engine::Instantiate(World::FillLevel(levels, index));
    level->SetActive(true);
    Follow();
  }

  // Where the game's camera sits for a wave of this size: behind and above, looking at the wave,
  // leaning back from (0, 9, -14) past a size ratio of 0.3 to (0, 17, -24) at 1.
  void Follow() {
    const engine::Vector3 w = wave->transform().GetPosition();
    const float t = std::max(0.0f, (wave->GetSizeRatio() - 0.3f) / 0.7f);
    const engine::Vector3 near{0, 9, -14}, far{0, 17, -24};
    camera->transform().SetPosition(w + near + (far - near) * t);
    camera->transform().LookAt(w);
  }

  void Step(int frames, float dt = 1.0f / 60.0f) {
    for (int i = 0; i < frames; ++i) {
      runtime.Step(dt);
      Follow();
    }
  }
};

}  // namespace content
