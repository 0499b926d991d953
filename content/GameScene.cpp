#include <memory>
#include <string>
#include <vector>

#include "content/Content.h"
#include "content/RenderDemo.h"
#include "data/DataBankProxy.h"
#include "data/FloatScriptableData.h"
#include "data/IntScriptableData.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "game/GameManager.h"
#include "meta/AdPlacementList.h"
#include "meta/AdsManager.h"
#include "meta/IncreaseUpgradeStepPriceStrategy.h"
#include "meta/IncrementalDataFloat.h"
#include "meta/IncrementalDataInt.h"
#include "meta/IncrementalParams.h"

namespace content {
namespace {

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
    sizeValue = Data<IntScriptableData>("SizeValue", 100);
    speedStep = Data<IntScriptableData>("SpeedStep", 0);
    speedValue = Data<FloatScriptableData>("SpeedValue", 1.0f);
    coinStep = Data<IntScriptableData>("CoinStep", 0);
    coinValue = Data<IntScriptableData>("CoinValue", 1);

    placements = Register<AdPlacementList>("Upgrades", "UpgradePlacements");
    placements->list = {"upgrade_size", "upgrade_speed", "upgrade_coin"};

    size = Register<IncrementalDataInt>("Upgrades", "Size");
    size->displayName = "Size";
    size->baseValue = 100;
    size->isStepAdd = true;
    size->valueStepAdd = 20;
    size->basePrice = 100;
    size->_priceStrategy = Rising(10);
    size->currentStep = sizeStep.get();
    size->value = sizeValue.get();
    size->currentLevel = currentLevel.get();
    size->placement = {placements.get(), 0};

    speed = Register<IncrementalDataFloat>("Upgrades", "Speed");
    speed->displayName = "Speed";
    speed->baseValue = 1.0f;
    speed->isStepAdd = true;
    speed->valueStepAdd = 0.1f;
    speed->valueFormat = "x{0}";
    speed->basePrice = 100;
    speed->_priceStrategy = Rising(10);
    speed->currentStep = speedStep.get();
    speed->value = speedValue.get();
    speed->currentLevel = currentLevel.get();
    speed->placement = {placements.get(), 1};

    coin = Register<IncrementalDataInt>("Upgrades", "Coin");
    coin->displayName = "Coin value";
    coin->baseValue = 1;
    coin->isStepAdd = true;
    coin->valueStepAdd = 1;
    coin->basePrice = 50;
    coin->_priceStrategy = Rising(25);
    coin->currentStep = coinStep.get();
    coin->value = coinValue.get();
    coin->currentLevel = currentLevel.get();
    coin->availabilityLevel = 1;
    coin->placement = {placements.get(), 2};

    upgrades = Register<IncrementalParams>("Upgrades", "UpgradeParams");
    upgrades->incrementalValues = {size.get(), speed.get(), coin.get()};
  }
};

}  // namespace

// The game scene (build index 0): the game flow and the data bank over the game's data assets.
// Every data asset has seeded its key before any of these components wakes.
void BuildGameScene() {
  GameAssets& assets = GameAssets::Get();
  // The camera, light and backdrop of the render demo stand in until the level content exists.
  BuildRenderDemo();
  engine::GameObject::Create("DataBankProxy")->AddComponent<DataBankProxy>();

  auto* manager = engine::GameObject::Create("GameManager")->AddComponent<GameManager>();
  manager->coinValue = assets.coin.get();
  // Until the upgrade panel does it when it is built: restore the saved steps and the values.
  IncrementalParams* upgrades = assets.upgrades.get();
  manager->_oneFrameLater.AddListener([upgrades] { upgrades->Initialize(); });

  // The ads gate (its switches are the console's "Ads" items). It survives loads; the copy a reload
  // makes removes itself. No interstitial in the first minute, then at most one every 45 s.
  auto* ads = engine::GameObject::Create("AdsManager")->AddComponent<AdsManager>();
  ads->minTimeBetweenInterstitials = 45;
  ads->minTimeBetweenRewarded = 0;
  ads->interstitialAdsDelayFromAwake = 60;
}

}  // namespace content
