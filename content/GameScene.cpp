#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "content/AutoplayDriver.h"
#include "content/Content.h"
#include "content/Hud.h"
#include "content/LevelBuilder.h"
#include "content/LevelDifficulty.h"
#include "content/MusicPlayer.h"
#include "content/RunStats.h"
#include "content/SaveNotice.h"
#include "content/SceneRefs.h"
#include "content/Sprites.h"
#include "content/UiKit.h"
#include "content/WaveVisuals.h"
#include "content/World.h"
#include "content/ZoneTemplates.h"
#include "data/DataBankProxy.h"
#include "data/DataBankSaver.h"
#include "data/Datakeys.h"
#include "data/EventListener.h"
#include "data/Extensions.h"
#include "data/FloatScriptableData.h"
#include "data/IntScriptableData.h"
#include "engine/audio/AudioListener.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Primitives.h"
#include "engine/render/Renderer.h"
#include "engine/vcam/CameraBody.h"
#include "engine/vcam/CameraBrain.h"
#include "engine/vcam/NoiseStage.h"
#include "engine/vcam/OrbitalBody.h"
#include "engine/vcam/VirtualCamera.h"
#include "game/CMOrbitalIdle.h"
#include "game/CameraManager.h"
#include "game/CameraTargetSetter.h"
#include "game/Coin.h"
#include "game/Confettis.h"
#include "game/FollowPlayer.h"
#include "game/GameManager.h"
#include "game/Level.h"
#include "game/LevelManager.h"
#include "game/PlayerController.h"
#include "game/PlusOne.h"
#include "game/ProximityFragmenter.h"
#include "game/UIManager.h"
#include "game/Pool.h"
#include "game/UIPool.h"
#include "game/WorldDeactivator.h"
#include "game/WorldLayers.h"
#include "meta/AdPlacementList.h"
#include "meta/AdsManager.h"
#include "meta/IncrementalDataEvent.h"
#include "meta/IncrementalDataEventListener.h"
#include "meta/IncreaseUpgradeStepPriceStrategy.h"
#include "meta/IncrementalDataFloat.h"
#include "meta/IncrementalDataInt.h"
#include "meta/IncrementalParams.h"

namespace content {
namespace {

// The fragmenter's volume for the wave of a new player in a rush: 32 wide, from 3 units behind the
// wave to 27 ahead. What lies further out is never reached, so never prepared.
constexpr float kFragmenterMinWidth = 32;
constexpr float kFragmenterBehind = 3;
constexpr float kFragmenterMinAhead = 27;
constexpr float kFragmenterHeight = 60;
// Room between the wave's outline and the volume's: an object must be prepared before the wave's
// body reaches it, not in the same physics step.
constexpr float kFragmenterMargin = 6;

// The game's data assets. Like the engine's resources they are made once and kept for the run, so
// a reload of the scene does not seed them again.
struct GameAssets {
  std::shared_ptr<IntScriptableData> currentLevel, moneyAmount, coinsInLevel, usingVibrations;
  std::shared_ptr<IntScriptableData> sizeStep, sizeValue, coinStep, coinValue, speedStep;
  std::shared_ptr<FloatScriptableData> speedValue;
  std::shared_ptr<IncrementalDataInt> size, coin;
  std::shared_ptr<IncrementalDataFloat> speed;
  std::shared_ptr<AdPlacementList> placements;
  std::shared_ptr<IncrementalParams> upgrades;
  std::shared_ptr<IncrementalDataEvent> onIncrementalBought;

  static GameAssets& Get() {
    static GameAssets assets;
    return assets;
  }

 private:
  template <class T>
  static std::shared_ptr<T> Register(const std::string& folder, const std::string& name) {
    auto asset = std::make_shared<T>();
    asset->name = name;
    engine::Resources::Register(folder + "/" + name, asset);
    return asset;
  }

  template <class TData, class V>
  static std::shared_ptr<TData> Data(const std::string& name, V seed) {
    auto asset = Register<TData>("Data", name);
    asset->UseNameAsKey = true;
    asset->m_editorValue = seed;
    return asset;
  }

  static std::shared_ptr<IncreaseUpgradeStepPriceStrategy> Rising(int stepMultiplier) {
    auto rule = std::make_shared<IncreaseUpgradeStepPriceStrategy>();
    rule->stepMultiplier = stepMultiplier;
    return rule;
  }

  GameAssets() {
    // The bindings of the game flow replace the three persisted seeds with the stored values.
    currentLevel = Data<IntScriptableData>("CurrentLevel", 0);
    moneyAmount = Data<IntScriptableData>("MoneyAmount", 0);
    coinsInLevel = Data<IntScriptableData>("CoinsInLevel", 0);
    usingVibrations = Data<IntScriptableData>("UsingVibrations", 1);

    sizeStep = Data<IntScriptableData>("SizeStep", 0);
    sizeValue = Data<IntScriptableData>("SizeValue", 0);
    speedStep = Data<IntScriptableData>("SpeedStep", 0);
    speedValue = Data<FloatScriptableData>("SpeedValue", 0);
    coinStep = Data<IntScriptableData>("CoinStep", 0);
    coinValue = Data<IntScriptableData>("CoinValue", 1);

    placements = Register<AdPlacementList>("Upgrades", "UpgradePlacements");
    placements->list = {"upgrade_size", "upgrade_speed", "upgrade_coin"};

    // Prices. Each record's step n costs basePrice x (n + 1) + rise x n(n - 1) / 2. The first steps
    // cost about what the first levels pay, so a new player buys one after nearly every level; the
    // steep rise then spaces purchases out as the pay grows, one every two or three levels by level
    // 30. With a gentler rise the bought steps outran the levels' difficulty and late levels grew
    // without end. Fewer steps, each worth more: a step is a change the next level shows.
    size = Register<IncrementalDataInt>("Upgrades", "Size");
    size->displayName = "Size";
    size->icon = sprites::WaveIcon();
    // The wave's size is 100 + 3 x this value: +30 a step, a third of the new player's wave. The
    // card says so in percent of that first wave.
    size->baseValue = 0;
    size->isStepAdd = true;
    size->valueStepAdd = 10;
    size->displayOffset = 100;
    size->displayScale = 3;
    size->valueFormat = "{0}%";
    size->valueIncreaseFormat = "+{0}%";
    size->maxStep = 30;
    size->basePrice = 40;
    size->_priceStrategy = Rising(160);
    size->currentStep = sizeStep.get();
    size->value = sizeValue.get();
    size->currentLevel = currentLevel.get();
    size->placement = {placements.get(), 0};

    speed = Register<IncrementalDataFloat>("Upgrades", "Speed");
    speed->displayName = "Speed";
    speed->icon = sprites::SpeedIcon();
    // The wave's speed is 10 + 2 x this value, in units per second: +2 a step, shown in percent
    // of the first wave's speed.
    speed->baseValue = 0;
    speed->isStepAdd = true;
    speed->valueStepAdd = 1;
    speed->displayOffset = 100;
    speed->displayScale = 20;
    speed->precisionFormat = "F0";
    speed->valueFormat = "{0}%";
    speed->valueIncreaseFormat = "+{0}%";
    speed->maxStep = 22;
    speed->basePrice = 50;
    speed->_priceStrategy = Rising(160);
    speed->currentStep = speedStep.get();
    speed->value = speedValue.get();
    speed->currentLevel = currentLevel.get();
    speed->placement = {placements.get(), 1};

    coin = Register<IncrementalDataInt>("Upgrades", "Coin");
    coin->displayName = "Coin value";
    coin->icon = sprites::Coin();
    coin->baseValue = 1;
    coin->isStepAdd = true;
    coin->valueStepAdd = 1;
    coin->valueFormat = "x{0}";
    coin->maxStep = 15;
    // The coin value multiplies every payment, so it rises twice as steeply.
    coin->basePrice = 80;
    coin->_priceStrategy = Rising(320);
    coin->currentStep = coinStep.get();
    coin->value = coinValue.get();
    coin->currentLevel = currentLevel.get();
    coin->availabilityLevel = 1;
    coin->placement = {placements.get(), 2};

    upgrades = Register<IncrementalParams>("Upgrades", "UpgradeParams");
    upgrades->incrementalValues = {size.get(), speed.get(), coin.get()};

    onIncrementalBought = Register<IncrementalDataEvent>("Events", "OnIncrementalBought");
  }
};


// Writes the upgrade steps as soon as one changes. The money a purchase takes is written at once
// by its binding, so the step it bought must be too: a game killed before it quits would otherwise
// keep the payment and lose the upgrade.
class SaveStepsOnChange : public engine::Component {
 public:
  void Awake() override {
    IncrementalDataBase::IncrementalUpdated.Add(Delegate<IncrementalDataBase*>(this, &SaveStepsOnChange::OnUpdated));
  }
  void OnDestroy() override {
    IncrementalDataBase::IncrementalUpdated.Remove(Delegate<IncrementalDataBase*>(this, &SaveStepsOnChange::OnUpdated));
  }
  void OnUpdated(IncrementalDataBase* /*record*/) {
    if (ready_) DataBankSaver<int>::Save();
  }
  // The records restore themselves from the saved table when the scene starts; only later changes
  // are news.
  void Start() override { ready_ = true; }

 private:
  bool ready_ = false;
};

// An object never prepared never breaks: a wave grown past the volume would pass through the
// buildings at its edges and ahead of it. So at level start the volume grows to cover the wave at
// its biggest this level, its full size in a rush (the wave scales by 1 + 2 x size ratio and a rush
// doubles the ratio), turned any way: the volume keeps its axes while the wave turns. Never smaller
// than the new player's.
void FitFragmenterToWave(ProximityFragmenter& fragmenter, const PlayerController& wave) {
  const float biggestScale = wave.startScale.x + 2 * PlayerController::ShownRatio(2 * wave.maxSize / 100);
  const engine::Vector3 biggest = WaveVisuals::kLarge * biggestScale;
  // The wave's outline runs from its full depth behind its origin to 0.8 of it ahead: the corners
  // furthest from the origin bound it at every heading.
  const float halfWidth = std::hypot(biggest.x / 2, biggest.z);
  const float ahead = std::hypot(biggest.x / 2, 0.8f * biggest.z);
  const float width = std::max(kFragmenterMinWidth, 2 * halfWidth + kFragmenterMargin);
  const float depth = kFragmenterBehind + std::max(kFragmenterMinAhead, ahead + kFragmenterMargin);
  fragmenter.SetVolume({width, kFragmenterHeight, depth}, {0, 0, depth / 2});
}

struct Cameras {
  CameraManager* manager = nullptr;
  engine::GameObject* idle = nullptr;
};

Cameras BuildCameras(PlayerController& wave) {
  engine::GameObject* cameraObject = engine::GameObject::Create("Main Camera");
  cameraObject->transform().SetPosition({0, 14, -20});
  auto* camera = cameraObject->AddComponent<engine::Camera>();
  camera->isMainCamera = true;
  camera->fieldOfView = 60;
  camera->farClipPlane = 400;
  auto* brain = cameraObject->AddComponent<engine::CameraBrain>();
  brain->DefaultBlend = {engine::BlendStyle::EaseInOut, 1.0f};
  cameraObject->AddComponent<engine::AudioListener>();

  // Playing: behind and above the wave, leaning back as it grows; shakes through the noise stage.
  engine::GameObject* inGame = engine::GameObject::Create("InGameCM");
  auto* vcam = inGame->AddComponent<engine::VirtualCamera>();
  vcam->Priority = 10;
  vcam->FieldOfView = 60;
  // Looking ahead of the wave, where the next buildings come from (the point scales with the wave).
  engine::GameObject* ahead = engine::GameObject::Create("CameraLookAhead", &wave.transform());
  ahead->transform().SetLocalPosition({0, 0, 5.5f});
  vcam->LookAt = &ahead->transform();
  auto& body = vcam->SetBody<engine::FollowOffsetBody>();
  body.FollowOffset = {0, 18, -21};
  body.Damping = {0.2f, 0.3f, 0.1f};
  engine::NoiseStage& noise = vcam->AddNoise();
  noise.AmplitudeGain = 0;
  auto* setter = inGame->AddComponent<CameraTargetSetter>();
  setter->setFollow = true;
  setter->earlySet = true;

  // Waiting: a slow orbit around the wave, higher priority until the level starts.
  engine::GameObject* idle = engine::GameObject::Create("IdleCM");
  auto* idleCam = idle->AddComponent<engine::VirtualCamera>();
  idleCam->Priority = 20;
  idleCam->FieldOfView = 50;
  auto& orbit = idleCam->SetBody<engine::OrbitalBody>();
  // The orbit starts at its maximum, half a turn round, which puts the camera behind the wave.
  orbit.FollowOffset = {0, 14, 26};
  orbit.HorizontalAxis.MinValue = -180;
  orbit.HorizontalAxis.MaxValue = 180;
  orbit.HorizontalAxis.Wrap = true;
  orbit.HorizontalAxis.MaxSpeed = 60;
  auto* idleSetter = idle->AddComponent<CameraTargetSetter>();
  idleSetter->setFollow = true;
  idleSetter->setLookAt = true;
  idleSetter->earlySet = true;
  auto* orbiting = idle->AddComponent<CMOrbitalIdle>();
  orbiting->_startOnAwake = true;

  auto* manager = engine::GameObject::Create("CameraManager")->AddComponent<CameraManager>();
  manager->inGameCM = vcam;
  manager->startOffset = {0, 11, -13};
  manager->endOffset = {0, 18, -21};
  wave.onImpactShake.AddListener(manager, &CameraManager::ShakeCamera);
  wave.onHurtShake.AddListener(manager, &CameraManager::LongShakeCamera);
  return {manager, idle};
}

}  // namespace

// The game scene (build index 0): managers, data bank, the wave and its camera rig, the level
// templates, pools, the HUD and the wiring of level start, level end and purchases.
void BuildGameScene() {
  GameAssets& assets = GameAssets::Get();
  engine::GameObject::Create("DataBankProxy")->AddComponent<DataBankProxy>();
  auto* manager = engine::GameObject::Create("GameManager")->AddComponent<GameManager>();
  manager->coinValue = assets.coin.get();

  // The ads gate (its switches are the console's "Ads" items). It survives loads; the copy a reload
  // makes removes itself. No interstitial in the first minute, then at most one every 45 s.
  auto* ads = engine::GameObject::Create("AdsManager")->AddComponent<AdsManager>();
  ads->minTimeBetweenInterstitials = 45;
  ads->minTimeBetweenRewarded = 0;
  ads->interstitialAdsDelayFromAwake = 60;

  // World objects meet only the wave.
  for (int layer : {WorldLayers::kDestroyable, WorldLayers::kObstacle, WorldLayers::kLand}) {
    engine::Physics::IgnoreLayerCollision(WorldLayers::kDestroyable, layer);
  }
  // Fragments fly on a layer of their own that meets only their floor (Environment sets that
  // matrix, and the buildings and props give their pieces that layer).
  // The fragmenter and the deactivator act on world objects only. On a layer that meets nothing
  // else they are spared the wave (inside the fragmenter, its hull cost a penetration search each
  // step) and every other collider they pass, which their hooks would ignore anyway.
  for (int layer = 0; layer < 32; ++layer) {
    engine::Physics::IgnoreLayerCollision(WorldLayers::kVolumes, layer, !WorldLayers::IsWorldObject(layer));
  }

  auto* levels = engine::GameObject::Create("LevelManager")->AddComponent<LevelManager>();
  // The level's zones are built at the first frame, once CurrentLevel is known.
  auto* levelBuilder = engine::GameObject::Create("LevelBuilder")->AddComponent<LevelBuilder>();
  levelBuilder->levels = World::BuildLevels(levels);

  PlayerController* wave = World::BuildWave({0, 0, 0});
  wave->sizeIncrementalValue = assets.size.get();
  wave->speedIncrementalValue = assets.speed.get();
  const Cameras cameras = BuildCameras(*wave);
  // The sun keeps pace with the wave once it moves, so the light over the city never runs out.
  FollowPlayer* follow = World::BuildEnvironment()->AddComponent<FollowPlayer>();

  // Behind the wave: switches off what it passed.
  engine::GameObject* deactivator = engine::GameObject::Create("WorldDeactivator");
  deactivator->layer = WorldLayers::kVolumes;
  auto* deactivatorBox = deactivator->AddComponent<engine::BoxCollider>();
  deactivatorBox->SetTrigger(true);
  deactivatorBox->SetSize({400, 80, 6});
  deactivator->AddComponent<engine::Rigidbody>()->SetKinematic(true);
  deactivator->AddComponent<WorldDeactivator>()->playerControllerTransform = &wave->transform();

  // Ahead of the breaks: readies the fragments of what the wave is about to reach.
  engine::GameObject* fragmenter = engine::GameObject::Create("ProximityFragmenter");
  fragmenter->layer = WorldLayers::kVolumes;
  auto* fragmenterBox = fragmenter->AddComponent<engine::BoxCollider>();
  fragmenterBox->SetTrigger(true);
  // Ahead of the breaks, as big as the wave gets (see FitFragmenterToWave).
  const float depth = kFragmenterBehind + kFragmenterMinAhead;
  fragmenterBox->SetSize({kFragmenterMinWidth, kFragmenterHeight, depth});
  fragmenterBox->SetCenter({0, 0, depth / 2});
  fragmenter->AddComponent<engine::Rigidbody>()->SetKinematic(true);
  auto* fragmenting = fragmenter->AddComponent<ProximityFragmenter>();

  // World effects.
  auto* pool = engine::GameObject::Create("Pool")->AddComponent<Pool>();
  World::AddEffects(*pool);
  World::BuildFeedback();

  engine::GameObject* confetti = engine::GameObject::Create("Confettis");
  auto* confettis = confetti->AddComponent<Confettis>();
  confettis->wave = &wave->transform();
  World::BuildConfetti(*confettis);

  Hud hud = BuildHud({wave, assets.moneyAmount.get(), assets.upgrades.get(), assets.onIncrementalBought.get()});
  BuildSaveFailureNotice(&hud.canvas->transform());
  levelBuilder->specialText = hud.specialText;

  // The interface pool: coin pops and +1 popups.
  engine::GameObject* uiTemplates = engine::GameObject::CreateWith<engine::RectTransform>("UiPoolTemplates", &hud.canvas->transform());
  uiTemplates->SetActive(false);
  engine::GameObject* coinPop = engine::GameObject::CreateWith<engine::RectTransform>("AddedCoin", &uiTemplates->transform());
  static_cast<engine::RectTransform&>(coinPop->transform()).SetSizeDelta({280, 90});
  ui::Fill(ui::Box(&coinPop->transform(), "Coin", {0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {70, 70}, {0, 0}),
           engine::Color::White(), sprites::Coin());
  engine::Text* coinText = ui::Label(ui::Box(&coinPop->transform(), "Value", {0, 0}, {1, 1}, {0, 0.5f}, {-80, 0}, {80, 0}),
                                     "+1", 64, engine::TextAnchor::MiddleLeft, engine::Color(1, 0.88f, 0.25f, 1));
  ui::FitWidth(coinText, 28);
  coinText->outlineWidth = 4;  // gold on a pale sky needs a rim, like the combo
  coinText->outlineColor = engine::Color(0.35f, 0.15f, 0.02f, 1);
  auto* coin = coinPop->AddComponent<Coin>();
  coin->valueText = coinText;
  coin->image = coinPop->GetComponentInChildren<engine::Image>(true);
  coin->rectTransform = static_cast<engine::RectTransform*>(&coinPop->transform());
  engine::GameObject* plusOne = engine::GameObject::CreateWith<engine::RectTransform>("PlusOne", &uiTemplates->transform());
  static_cast<engine::RectTransform&>(plusOne->transform()).SetSizeDelta({200, 90});
  auto* plusText = plusOne->AddComponent<engine::Text>();
  plusText->SetText("+1");
  plusText->fontSize = 72;
  plusText->alignment = engine::TextAnchor::MiddleCenter;
  plusOne->AddComponent<PlusOne>();
  auto* uiPool = engine::GameObject::Create("UIPool")->AddComponent<UIPool>();
  uiPool->itemsToPool.push_back({coinPop, hud.coinSection, 4, true});
  uiPool->itemsToPool.push_back({plusOne, &hud.canvas->transform(), 8, true});

  engine::GameObject::Create("Music")->AddComponent<MusicPlayer>();

  auto* stats = engine::GameObject::Create("RunStats")->AddComponent<RunStatsRecorder>();
  engine::GameObject::Create("UpgradeSaver")->AddComponent<SaveStepsOnChange>();

  // Level start: the start control runs the handlers and the waiting screen makes way.
  engine::GameObject* idleCamera = cameras.idle;
  engine::Button& start = *hud.startButton;
  start.onClick.AddListener(manager, &GameManager::OnLevelStart);
  start.onClick.AddListener(wave, &PlayerController::OnGameStarting);
  auto* difficulty = engine::GameObject::Create("LevelDifficulty")->AddComponent<LevelDifficulty>();
  difficulty->wave = wave;
  difficulty->levels = levels;
  start.onClick.AddListener(difficulty, &LevelDifficulty::OnLevelStart);
  start.onClick.AddListener(follow, &FollowPlayer::OnGameStarting);
  start.onClick.AddListener(levels, &LevelManager::InitLevel);
  start.onClick.AddListener(stats, &RunStatsRecorder::OnLevelStarted);
  start.onClick.AddListener([fragmenting, wave] { FitFragmenterToWave(*fragmenting, *wave); });
  engine::GameObject* startPanel = hud.startPanel;
  start.onClick.AddListener([startPanel, idleCamera] {
    startPanel->SetActive(false);
    idleCamera->SetActive(false);
  });

  // Level end: the wave's OnPlayerDied, once per level. The level number advances after the money
  // and the progression event, so Complete names the level just played.
  auto* ended = engine::GameObject::Create("OnPlayerDiedListener")->AddComponent<EventListener>();
  ended->eventName.eventKey = "OnPlayerDied";
  ended->OnInvoked.AddListener(manager, &GameManager::OnLevelEnd);
  ended->OnInvoked.AddListener(stats, &RunStatsRecorder::OnLevelEnded);
  IntScriptableData* currentLevel = assets.currentLevel.get();
  ended->OnInvoked.AddListener([currentLevel] { currentLevel->Add(1); });
  ended->OnInvoked.AddListener(wave, &PlayerController::OnGameEnding);
  ended->OnInvoked.AddListener(cameras.manager, &CameraManager::OnGameEnding);
  ended->OnInvoked.AddListener(levels, std::function<void(LevelManager&)>([](LevelManager& m) {
    if (Level* level = m.level.Get()) level->OnGameFinished();
  }));
  ended->OnInvoked.AddListener(confettis, &Confettis::OnWinning);
  ended->OnInvoked.AddListener(hud.manager, &UIManager::FillVictoryData);
  engine::GameObject* inGame = hud.inGamePanel;
  engine::GameObject* endScreen = hud.endPanel;
  ended->OnInvoked.AddListener([inGame, endScreen] {
    inGame->SetActive(false);
    endScreen->SetActive(true);
  });
  ended->OnInvoked.AddListener(hud.manager, &UIManager::AnimateEndGameUI);

  // The end screen's continue reloads the scene.
  hud.continueButton->onClick.AddListener(manager, &GameManager::ReloadLevel);

  // Purchases reach the wave (the size upgrade resizes it at once).
  auto* bought = engine::GameObject::Create("OnIncrementalBoughtListener")->AddComponent<IncrementalDataEventListener>();
  bought->m_event = assets.onIncrementalBought.get();
  bought->onInvoked.AddListener(wave, &PlayerController::OnIncrementalValueBought);

  SceneRefs& refs = SceneRefs::Current();
  refs.canvas = hud.canvas->GetComponent<engine::Canvas>();
  refs.startButton = hud.startButton;
  refs.continueButton = hud.continueButton;
  refs.upgradePanel = hud.upgradePanel;
  refs.levelManager = levels;
}

SceneRefs& SceneRefs::Current() {
  static SceneRefs refs;
  return refs;
}

}  // namespace content
