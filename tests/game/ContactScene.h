#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../data/TempSettings.h"
#include "data/Extensions.h"
#include "data/FloatScriptableData.h"
#include "data/IntScriptableData.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSynth.h"
#include "engine/core/Engine.h"
#include "engine/fracture/Fracture.h"
#include "engine/haptics/Haptics.h"
#include "engine/mesh/Mesh.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Primitives.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"
#include "engine/storage/Settings.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenAnimation.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/CameraManager.h"
#include "game/Coin.h"
#include "game/Destroyable.h"
#include "game/GameManager.h"
#include "game/LevelManager.h"
#include "game/PlayerController.h"
#include "game/PlusOne.h"
#include "game/Pool.h"
#include "game/UIManager.h"
#include "game/UIPool.h"
#include "meta/IncrementalDataFloat.h"
#include "meta/IncrementalDataInt.h"

// A small game scene for the wave's contacts and the HUD: the managers, the two pools, a HUD with
// two money displays, and a wave at the origin heading +z (trigger box 2 x 2 x 2 around y = 1, a
// 2 x 2 x 2 box mesh whose blend shape raises its top, speed lines, a crest and an audio source).
// Coin value 2, money 100, the level started for the game flow. Steps are 1/50 s, one physics step
// per frame.
class ContactScene : public testing::Test {
 protected:
  // Seconds divides by this and other tests count frames against it, so 50 steps make one second
  // and a change here shifts their expectations.
  static constexpr float kDt = 0.02f;

  // Switches for one load. Load stores them before the scene is built, since Build takes no
  // arguments and reads them from options_.
  struct Options {
    bool water = false;
    bool displayInGameUI = true;
  };

  // The data path comes first, so that the settings written below land in the temporary folder.
  // The mixer and the haptic counters are process-wide, so they are restarted here and don't carry
  // over from an earlier test.
  void SetUp() override {
    engine::Application::SetPersistentDataPath(settings_.Dir().string());
    engine::AudioMixer::Close();
    engine::AudioMixer::Open(engine::AudioOutputMode::FrameClock);
    engine::Haptics::ResetCounts();
    // Not a first launch: the game manager binds these stored values at creation.
    engine::Settings::SetInt("FirstEverSet", 1);
    engine::Settings::SetInt("CurrentLevel", 0);
    engine::Settings::SetInt("MoneyAmount", 100);
    engine::Settings::SetInt("UsingVibrations", 1);
    // The live values are written as well as the stored ones, so that nothing left in the process
    // by an earlier test shows through. CoinsInLevel gets its start value here alone.
    Extensions::Set(Datakeys::CurrentLevel, 0);
    Extensions::Set(Datakeys::MoneyAmount, 100);
    Extensions::Set(Datakeys::CoinsInLevel, 0);
    Extensions::Set(Datakeys::UsingVibrations, 1);
    coinValueAsset_ = Asset("contacts.CoinValue", 2);
    sizeAsset_ = Asset("contacts.Size", 0);
    speedAsset_ = std::make_shared<FloatScriptableData>();
    speedAsset_->name = "contacts.Speed";
    speedAsset_->UseNameAsKey = true;
    speedAsset_->Load();
    // Each record points at its asset without owning it, so the assets are members too and must
    // live as long as the records.
    coinRecord_ = std::make_shared<IncrementalDataInt>();
    coinRecord_->name = "Coin";
    coinRecord_->value = coinValueAsset_.get();
    sizeRecord_ = std::make_shared<IncrementalDataInt>();
    sizeRecord_->name = "Size";
    sizeRecord_->value = sizeAsset_.get();
    speedRecord_ = std::make_shared<IncrementalDataFloat>();
    speedRecord_->name = "Speed";
    speedRecord_->value = speedAsset_.get();
    breakClip = Clip("break");
    hitClip = Clip("hit");
    coinClip = Clip("coin");
    rushClip = Clip("rush");
    // The builder runs in Load and again whenever scene 0 is reloaded, so Build has to refill
    // every handle it hands out.
    engine::SceneManager::Register(0, "Contacts", [this] { Build(); });
  }
  void TearDown() override {
    // The scene goes first, while the mixer is open and the data path still leads to the temporary
    // folder, in case components use either as they are destroyed.
    Unload();
    engine::AudioMixer::Close();
    engine::Application::SetPersistentDataPath(".");
  }

  // Loads the scene and runs two frames, after which every component finished its set-up.
  void Load() { Load(Options()); }
  void Load(Options options) {
    options_ = options;
    Unload();
    runtime_ = std::make_unique<engine::Runtime>();
    physics_ = std::make_unique<engine::PhysicsWorld>(*runtime_);
    tweens_ = std::make_unique<engine::TweenRunner>(*runtime_);
    render_ = std::make_unique<engine::RenderSystem>(*runtime_, nullptr);
    engine::SceneManager::LoadSceneNow(0);
    Steps(2);
    GameManager::playerStats->areVibrationsOn = true;
    // The level is under way for the game flow, so what breaks pays (the wave waits until a test
    // starts it).
    engine::FindFirstObjectOfType<GameManager>()->OnLevelStart();
  }
  // The systems go before the runtime they are registered with.
  void Unload() {
    render_.reset();
    tweens_.reset();
    physics_.reset();
    runtime_.reset();
  }
  void Steps(int n) {
    for (int i = 0; i < n; ++i) runtime_->Step(kDt);
  }
  void Seconds(float s) { Steps(static_cast<int>(s / kDt + 0.5f)); }
  void StepBy(float dt) { runtime_->Step(dt); }

  // A building on the destroyable layer with a box collider and a fragmentation component, not yet
  // prepared; `coins` coins when destroyed.
  engine::GameObject* Building(const engine::Vector3& position, int coins = 1) {
    // Needs a loaded scene, which then owns the object. The box is 2 high and centred at y 1, so
    // it stands on the given position and reaches from 0 to 2 above it.
    engine::GameObject* b = engine::GameObject::Create("building");
    b->layer = 8;
    b->transform().SetPosition(position);
    auto* box = b->AddComponent<engine::BoxCollider>();
    box->SetSize({1, 2, 1});
    box->SetCenter({0, 1, 0});
    b->AddComponent<Destroyable>()->amountCoinsRewarded = coins;
    b->AddComponent<engine::Fracture>()->cellCount = 3;
    return b;
  }
  // Breaks a building the way the fragmentation does when the wave runs into it.
  static void Break(engine::GameObject& building) {
    // Preparation is done on demand because Building leaves it out. The hit point is one unit
    // above the position, the middle of the box Building makes, and the second vector points along
    // +z, the way the wave heads.
    auto* fracture = building.GetComponent<engine::Fracture>();
    if (!fracture->IsPrepared()) fracture->Prepare();
    fracture->Break(building.transform().GetPosition() + engine::Vector3(0, 1, 0), {0, 0, 10});
  }
  // A solid box on `layer` overlapping the wave's trigger box and body.
  engine::GameObject* Block(int layer, const std::string& name = "block") {
    engine::GameObject* o = engine::GameObject::Create(name);
    o->layer = layer;
    // Centred at (0, 1, 0.5) with edges of 1, the box spans z 0 to 1 and y 0.5 to 1.5. That lies
    // within the trigger's z -1 to 1 and y 0 to 2 as long as the wave is still at the origin.
    o->transform().SetPosition({0, 1, 0.5f});
    o->AddComponent<engine::BoxCollider>()->SetSize({1, 1, 1});
    return o;
  }

  int CoinsInLevel() const { return Extensions::Get(Datakeys::CoinsInLevel); }
  // Display 0 is the one in the in-game coin section and 1 sits directly on the canvas; at()
  // throws for a higher index.
  std::string MoneyText(size_t display = 0) const { return hud->playerCoinsTexts.at(display)->GetText(); }

  // Non-owning handles, null until the first Load and assigned anew by each build. A pointer
  // copied from one of them before a reload is stale afterwards.
  PlayerController* wave = nullptr;
  UIManager* hud = nullptr;
  UIPool* uiPool = nullptr;
  Pool* pool = nullptr;
  CameraManager* camera = nullptr;
  LevelManager* levelManager = nullptr;
  engine::AudioSource* waveAudio = nullptr;
  engine::ParticleSystem* speedlines = nullptr;
  engine::GameObject* explosion4 = nullptr;  // the template of "Fire_explosion_4"
  engine::GameObject* inGameCoinSection = nullptr;
  engine::TweenAnimation* shaking = nullptr;
  std::vector<engine::TweenAnimation*> winAnimations;
  // Three separate objects, so a test can tell by pointer which texture the material carries.
  std::shared_ptr<engine::Texture2D> normalTexture, rainbowTexture, emissionTexture;
  std::shared_ptr<engine::AudioClip> breakClip, hitClip, coinClip, rushClip;

 private:
  // The name and the editor value are set before Load because the name serves as the storage key.
  // The "contacts." prefix of the callers keeps these keys apart from the game's own, such as
  // MoneyAmount.
  static std::shared_ptr<IntScriptableData> Asset(const std::string& name, int value) {
    auto asset = std::make_shared<IntScriptableData>();
    asset->name = name;
    asset->UseNameAsKey = true;
    asset->m_editorValue = value;
    asset->Load();
    return asset;
  }
  // The clips hold the same short tone and differ only in name and identity, so compare clip
  // pointers to learn which one was played.
  static std::shared_ptr<engine::AudioClip> Clip(const std::string& name) {
    return engine::AudioClip::Create(name, engine::AudioSynth::Sine(440, 0.05f, 0.2f), 1,
                                     engine::AudioSynth::kDefaultRate);
  }
  static engine::RectTransform* UiObject(const std::string& name, engine::Transform* parent) {
    // The cast holds because CreateWith makes the object with a RectTransform as its transform.
    return static_cast<engine::RectTransform*>(
        &engine::GameObject::CreateWith<engine::RectTransform>(name, parent)->transform());
  }
  static engine::Text* TextObject(const std::string& name, engine::Transform* parent) {
    return UiObject(name, parent)->gameObject().AddComponent<engine::Text>();
  }

  // Fields are assigned after AddComponent throughout. This works because components of a scene
  // under construction wake only when the build is complete, so they see all their references.
  void Build() {
    auto* manager = engine::GameObject::Create("GameManager")->AddComponent<GameManager>();
    manager->coinValue = coinRecord_.get();
    levelManager = engine::GameObject::Create("LevelManager")->AddComponent<LevelManager>();
    levelManager->displayInGameUI = options_.displayInGameUI;
    levelManager->isGrowingOnWater = options_.water;
    camera = engine::GameObject::Create("CameraManager")->AddComponent<CameraManager>();

    // Pools: one explosion, one coin pop and one "+1" popup, none expanding.
    engine::GameObject* templates = engine::GameObject::Create("Templates");
    // Children of an inactive object are inactive too, so the templates never run themselves; the
    // pools hand out copies.
    templates->SetActive(false);
    explosion4 = engine::GameObject::Create("Fire_explosion_4", &templates->transform());
    pool = engine::GameObject::Create("Pool")->AddComponent<Pool>();
    pool->itemsToPool.push_back({explosion4, 1, false});

    engine::RectTransform* canvas = UiObject("Canvas", nullptr);
    engine::RectTransform* coin = UiObject("AddedCoin", &templates->transform());
    coin->gameObject().AddComponent<engine::Image>();
    TextObject("label", coin);
    coin->gameObject().AddComponent<Coin>();
    engine::RectTransform* plus = UiObject("PlusOne", &templates->transform());
    TextObject("label", plus);
    plus->gameObject().AddComponent<PlusOne>();
    uiPool = engine::GameObject::Create("UIPool")->AddComponent<UIPool>();
    // Copies are placed under the canvas rather than the inactive Templates object, so activating
    // one really shows it. With a single copy and no expansion, a request made while it is active
    // gets null.
    uiPool->itemsToPool.push_back({&coin->gameObject(), canvas, 1, false});
    uiPool->itemsToPool.push_back({&plus->gameObject(), canvas, 1, false});

    hud = engine::GameObject::Create("HUD")->AddComponent<UIManager>();
    inGameCoinSection = &UiObject("InGameCoins", canvas)->gameObject();
    engine::Text* money = TextObject("Money", &inGameCoinSection->transform());
    // Two displays are needed to tell the update paths apart: a change of MoneyAmount reaches only
    // the first, while the count-up and a picked-up coin write both.
    hud->playerCoinsTexts = {money, TextObject("MoneyToo", canvas)};
    engine::RectTransform* holder = UiObject("ComboHolder", canvas);
    hud->comboTextHolder = holder;
    hud->comboText = TextObject("Combo", holder);
    hud->coinsWonText = TextObject("CoinsWon", canvas);
    hud->distanceText = TextObject("Distance", canvas);
    hud->inGameCoinSection = inGameCoinSection;
    shaking = money->gameObject().AddComponent<engine::TweenAnimation>();
    shaking->kind = engine::TweenAnimation::Kind::LocalRotate;
    shaking->from = {0, 0, -5, 0};
    shaking->to = {0, 0, 5, 0};
    shaking->duration = 0.05f;
    // Loops without end, so the shaking stops only when the HUD stops it, which is what IsPlaying
    // lets a test observe.
    shaking->loops = -1;
    shaking->loopType = engine::LoopType::Yoyo;
    hud->coinShakingAnimation = shaking;
    // Money now carries two TweenAnimations, so reach them through the HUD's fields and not by
    // component type.
    hud->coinAnimation = money->gameObject().AddComponent<engine::TweenAnimation>();
    // On a reload this still holds pointers into the destroyed scene; the HUD's own list starts
    // empty because the HUD is new.
    winAnimations.clear();
    for (const char* name : {"WinTitle", "WinCoins"}) {
      auto* animation = UiObject(name, canvas)->gameObject().AddComponent<engine::TweenAnimation>();
      animation->from = {0, 0, 0, 0};
      animation->to = {1, 1, 1, 0};
      animation->duration = 0.5f;
      winAnimations.push_back(animation);
      hud->winCanvasAnimations.push_back(animation);
    }

    BuildWave();
  }

  void BuildWave() {
    engine::GameObject* w = engine::GameObject::Create("Wave");
    w->layer = 7;
    w->AddComponent<engine::Rigidbody>()->SetKinematic(true);
    auto* trigger = w->AddComponent<engine::BoxCollider>();
    trigger->SetTrigger(true);
    trigger->SetSize({2, 2, 2});
    trigger->SetCenter({0, 1, 0});
    auto mesh = engine::Primitives::Box({2, 2, 2});
    engine::BlendShape rise{"Size", std::vector<engine::Vector3>(mesh->VertexCount()), {}};
    for (size_t i = 0; i < mesh->VertexCount(); ++i)
      rise.deltaVertices[i] = {0, mesh->Vertices()[i].y > 0 ? 1.0f : 0, 0};
    mesh->AddBlendShape(rise);
    auto* renderer = w->AddComponent<engine::SkinnedMeshRenderer>();
    renderer->SetSharedMesh(mesh);
    auto material = engine::Material::Create("Lit");
    normalTexture = std::make_shared<engine::Texture2D>(2, 2);
    rainbowTexture = std::make_shared<engine::Texture2D>(2, 2);
    emissionTexture = std::make_shared<engine::Texture2D>(2, 2);
    material->SetTexture(engine::Material::kBaseMap, normalTexture);
    material->SetTexture(engine::Material::kEmissionMap, emissionTexture);
    material->SetColor(engine::Material::kEmissionColor, {0, 0, 0.5f, 1});
    material->EnableKeyword("_EMISSION");
    renderer->SetSharedMaterial(material);
    engine::GameObject* crest = engine::GameObject::Create("Crest", &w->transform());
    crest->transform().SetLocalPosition({0, 2, 0});
    engine::GameObject* lines = engine::GameObject::Create("Speedlines", &w->transform());
    speedlines = lines->AddComponent<engine::ParticleSystem>();
    speedlines->playOnAwake = false;
    waveAudio = w->AddComponent<engine::AudioSource>();

    wave = w->AddComponent<PlayerController>();
    wave->sizeIncrementalValue = sizeRecord_.get();
    wave->speedIncrementalValue = speedRecord_.get();
    wave->skinnedMeshRenderer = renderer;
    wave->speedlines = speedlines;
    wave->rainbowTexture = rainbowTexture;
    wave->emissionMap = emissionTexture;
    wave->boxColliderTrigger = trigger;
    wave->maxColliderSize = {2, 2, 2};
    wave->maxColliderPosition = {0, 1, 0};
    wave->topOfWaveTransform = &crest->transform();
    wave->maxTopOfWavePosition = {0, 2, 0};
    wave->audioSource = waveAudio;
    wave->breakSound = breakClip;
    wave->hitSound = hitClip;
    wave->coinSound = coinClip;
    wave->rushStartSound = rushClip;
    wave->onImpactShake.AddListener(camera, &CameraManager::ShakeCamera);
    wave->onHurtShake.AddListener(camera, &CameraManager::LongShakeCamera);
  }

  TempSettings settings_;
  // Kept after Load, so a reload of scene 0 builds with the same switches.
  Options options_;

 protected:
  // Declared before the three systems: members are destroyed in reverse order, so the systems go
  // first here too, as in Unload.
  std::unique_ptr<engine::Runtime> runtime_;

 private:
  std::unique_ptr<engine::PhysicsWorld> physics_;
  std::unique_ptr<engine::TweenRunner> tweens_;
  std::unique_ptr<engine::RenderSystem> render_;
  std::shared_ptr<IntScriptableData> coinValueAsset_, sizeAsset_;
  std::shared_ptr<FloatScriptableData> speedAsset_;
  std::shared_ptr<IncrementalDataInt> coinRecord_, sizeRecord_;
  std::shared_ptr<IncrementalDataFloat> speedRecord_;
};
