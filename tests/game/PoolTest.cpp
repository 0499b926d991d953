/*
 * Checks pooled game objects, the HUD coin pop and the pooled particle spawner against a real
 * engine runtime. Each scene is put together between BeginBuild and EndBuild, so references and
 * settings are in place before the components are used. Pool copies are claimed by activating them
 * and freed by deactivating them, which is why the tests toggle objects by hand between requests.
 * The coin tests step the runtime in fixed frames and read label, alpha, scale and position at
 * chosen moments of the animation.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "../data/TempSettings.h"
#include "data/IntScriptableData.h"
#include "data/PoolableParticle.h"
#include "data/ToviPool.h"
#include "engine/core/Engine.h"
#include "engine/render/ParticleSystem.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/Coin.h"
#include "game/GameManager.h"
#include "game/ParticleSpawner.h"
#include "game/Pool.h"
#include "meta/IncrementalDataInt.h"

namespace {

constexpr float kFrame = 1.0f / 60;

// Templates are inactive, so they take no part in the scene themselves and only serve as the
// source for copies.
engine::GameObject* Template(const std::string& name) {
  auto* o = engine::GameObject::Create(name);
  o->SetActive(false);
  return o;
}

class PoolTest : public ::testing::Test {
 protected:
  // The items must be assigned before EndBuild: callers expect the copies to exist as soon as this
  // returns, without stepping a frame.
  Pool* MakePool(std::vector<ObjectPoolItem> items) {
    runtime.BeginBuild();
    auto* pool = engine::GameObject::Create("Pool")->AddComponent<Pool>();
    pool->itemsToPool = std::move(items);
    runtime.EndBuild();
    return pool;
  }
  engine::Runtime runtime;
};

TEST_F(PoolTest, MakesNamedInactiveCopiesAtCreation) {
  engine::GameObject* upgrade = Template("Upgrade");
  engine::GameObject::Create("Spark", &upgrade->transform());
  engine::GameObject* fire = Template("Fire_explosion_0");
  // Copies follow the order of the items: two of the first and one of the second give three
  // entries.
  Pool* pool = MakePool({{upgrade, 2, false}, {fire, 1, false}});
  EXPECT_EQ(Pool::Instance.Get(), pool);
  ASSERT_EQ(pool->pooledObjects.size(), 3u);
  const char* names[] = {"Upgrade", "Upgrade", "Fire_explosion_0"};
  for (size_t i = 0; i < 3; ++i) {
    engine::GameObject* copy = pool->pooledObjects[i].Get();
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->name, names[i]) << "no copy suffix";
    EXPECT_FALSE(copy->activeSelf());
    EXPECT_EQ(copy->transform().GetParent(), nullptr);
    EXPECT_NE(copy, upgrade);
    EXPECT_NE(copy, fire);
  }
  // The template's child is copied along with it, so a pooled effect arrives with its parts.
  EXPECT_EQ(pool->pooledObjects[0]->transform().ChildCount(), 1);
}

TEST_F(PoolTest, HandsOutTheEarliestFreeCopyAndExpandsOnlyWhenAllowed) {
  for (bool expand : {false, true}) {
    SCOPED_TRACE(expand ? "expanding" : "fixed");
    engine::GameObject* upgrade = Template("Upgrade");
    Pool* pool = MakePool({{upgrade, 2, expand}});
    // Asking for a copy does not reserve it. Only the caller's SetActive(true) takes it, so two
    // requests in a row without activation get the same object.
    engine::GameObject* first = pool->GetPooledObject("Upgrade");
    EXPECT_EQ(first, pool->pooledObjects[0].Get());
    EXPECT_EQ(pool->GetPooledObject("Upgrade"), first) << "still free until the caller activates it";
    first->SetActive(true);
    engine::GameObject* second = pool->GetPooledObject("Upgrade");
    EXPECT_EQ(second, pool->pooledObjects[1].Get());
    second->SetActive(true);

    // Both copies are active now, so this request can only be met by growing the list from 2 to 3.
    engine::GameObject* third = pool->GetPooledObject("Upgrade");
    if (!expand) {
      EXPECT_EQ(third, nullptr);
      EXPECT_EQ(pool->pooledObjects.size(), 2u);
    } else {
      ASSERT_NE(third, nullptr);
      EXPECT_EQ(third->name, "Upgrade");
      EXPECT_FALSE(third->activeSelf());
      ASSERT_EQ(pool->pooledObjects.size(), 3u);
      EXPECT_EQ(pool->pooledObjects[2].Get(), third) << "kept in the pool";
    }
    // A copy that switched itself off is free again, the earliest first.
    second->SetActive(false);
    // The second copy was released before the first, so getting the first back shows that list
    // position decides, not the order of release.
    first->SetActive(false);
    EXPECT_EQ(pool->GetPooledObject("Upgrade"), first);
    // Names match exactly.
    EXPECT_EQ(pool->GetPooledObject("upgrade"), nullptr);
    EXPECT_EQ(pool->GetPooledObject("Upgrade(Clone)"), nullptr);
    // Unknown names give null in the expanding pass too: growth needs an item that matches the
    // name.
    EXPECT_EQ(pool->GetPooledObject(""), nullptr);
  }
}

TEST_F(PoolTest, CopyNamesLoseEveryCloneSuffix) {
  engine::GameObject* odd = Template("Fire(Clone)_explosion(Clone)");
  Pool* pool = MakePool({{odd, 1, true}});
  EXPECT_EQ(pool->pooledObjects[0]->name, "Fire_explosion");
  // The copy answers to its cleaned name.
  EXPECT_EQ(pool->GetPooledObject("Fire_explosion"), pool->pooledObjects[0].Get());
  // The item may expand, so an unchanged count shows that the existing copy was found and no new
  // one was made.
  EXPECT_EQ(pool->pooledObjects.size(), 1u);
}

// The HUD coin pop, on a canvas, with the coin value read from a real upgrade record.
class CoinTest : public ::testing::Test {
 protected:
  void SetUp() override {
    coinValue = std::make_shared<IntScriptableData>();
    coinValue->name = "ct.CoinValue";
    coinValue->UseNameAsKey = true;
    // Every coin is worth 2, the factor behind the label texts below until a test changes it.
    coinValue->m_editorValue = 2;
    coinValue->Load();
    // The record gets a raw pointer; the shared pointer in the fixture keeps the value alive.
    record.value = coinValue.get();
    record.isStepAdd = true;
    runtime.BeginBuild();
    engine::GameObject::Create("GameManager")->AddComponent<GameManager>()->coinValue = &record;
    auto* pop = engine::GameObject::CreateWith<engine::RectTransform>("AddedCoin");
    coin = pop->AddComponent<Coin>();
    // Icon and label are not handed to the coin. It has to find them among its children, which the
    // first test confirms after Init.
    image =
        engine::GameObject::CreateWith<engine::RectTransform>("Icon", &pop->transform())->AddComponent<engine::Image>();
    label =
        engine::GameObject::CreateWith<engine::RectTransform>("Label", &pop->transform())->AddComponent<engine::Text>();
    pop->transform().SetLocalPosition({100, 500, 0});
    runtime.EndBuild();
  }
  void Run(float seconds) {
    // Rounding keeps a float error from dropping a frame: 0.35 s is 21 frames even if the division
    // lands just below 21.
    for (int i = 0; i < static_cast<int>(std::lround(seconds / kFrame)); ++i) runtime.Step(kFrame);
  }
  TempSettings settings;
  engine::Runtime runtime;
  // Declared after the runtime it refers to, so it is built later and destroyed earlier.
  engine::TweenRunner tweens{runtime};
  std::shared_ptr<IntScriptableData> coinValue;
  IncrementalDataInt record;
  Coin* coin = nullptr;
  engine::Image* image = nullptr;
  engine::Text* label = nullptr;
};

TEST_F(CoinTest, LabelsTheWorthAndAnimatesInAndOut) {
  image->color = {0.2f, 0.4f, 0.6f, 1};
  // Three coins at 2 each read "+6"; the one added below makes four, so "+8".
  coin->Init(3);
  EXPECT_EQ(label->GetText(), "+6");
  EXPECT_EQ(coin->valueText.Get(), label);
  EXPECT_EQ(coin->image.Get(), image);
  // Init sets the hidden starting state at once, before any frame has run.
  EXPECT_FLOAT_EQ(image->color.a, 0);
  EXPECT_FLOAT_EQ(image->color.b, 0.6f) << "only the alpha changes";
  EXPECT_EQ(coin->transform().GetLocalScale(), engine::Vector3(0));
  coin->UpdateValue(1);
  EXPECT_EQ(label->GetText(), "+8");
  EXPECT_EQ(coin->currentAmountCoins, 4);

  Run(0.35f);
  EXPECT_FLOAT_EQ(image->color.a, 1);
  EXPECT_NEAR(coin->transform().GetLocalScale().x, 1, 1e-4f);
  EXPECT_NEAR(coin->transform().GetLocalPosition().y, 500 - 75, 1e-3f);

  coin->Disappear();
  // The count is cleared right away although the pop stays visible while it leaves, so the next
  // Init starts from zero.
  EXPECT_EQ(coin->currentAmountCoins, 0);
  Run(0.5f);
  EXPECT_TRUE(coin->gameObject().activeSelf()) << "deactivated only after 0.55 s";
  EXPECT_NEAR(image->color.a, 0, 1e-4f);
  EXPECT_NEAR(coin->transform().GetLocalPosition().y, 500, 1e-3f);
  Run(0.1f);
  EXPECT_FALSE(coin->gameObject().activeSelf());

  coin->gameObject().SetActive(true);
  coin->Init(1);
  EXPECT_EQ(label->GetText(), "+2");
  // The label reads the coin value each time it is written.
  coinValue->SetValue(5);
  // The amount is now 1 + 2 = 3, which at the new value of 5 gives 15.
  coin->UpdateValue(2);
  EXPECT_EQ(label->GetText(), "+15");
}

TEST_F(CoinTest, APopShownWhileAnotherIsLeavingDropsInOnceThatOneHasGone) {
  // Two pops side by side at the same spot, as the HUD's pool makes them.
  engine::GameObject* section = engine::GameObject::CreateWith<engine::RectTransform>("Section");
  Coin* pops[2] = {};
  for (Coin*& pop : pops) {
    engine::GameObject* o = engine::GameObject::CreateWith<engine::RectTransform>("AddedCoin", &section->transform());
    o->transform().SetLocalPosition({0, 300, 0});
    engine::GameObject::CreateWith<engine::RectTransform>("Icon", &o->transform())->AddComponent<engine::Image>();
    engine::GameObject::CreateWith<engine::RectTransform>("Label", &o->transform())->AddComponent<engine::Text>();
    pop = o->AddComponent<Coin>();
  }
  Coin& first = *pops[0];
  Coin& second = *pops[1];
  first.Init(1);
  Run(0.5f);
  first.Disappear();
  Run(0.1f);
  // The first pop is 0.1 s into its exit. After another 0.3 s it is at 0.4 s and still active; 0.2
  // s later it is at 0.6 s, past the 0.55 s limit, and the second may start.
  second.Init(2);
  EXPECT_EQ(second.valueText->GetText(), "+4") << "the label is written at once";
  Run(0.3f);
  EXPECT_TRUE(first.gameObject().activeSelf());
  EXPECT_EQ(second.transform().GetLocalScale(), engine::Vector3(0)) << "waits while the first one leaves";
  EXPECT_NEAR(second.transform().GetLocalPosition().y, 300, 1e-3f);
  Run(0.2f);
  EXPECT_FALSE(first.gameObject().activeSelf());
  Run(0.35f);
  EXPECT_NEAR(second.transform().GetLocalScale().x, 1, 1e-4f) << "then drops in as usual";
  EXPECT_NEAR(second.transform().GetLocalPosition().y, 300 - 75, 1e-3f);
  EXPECT_FLOAT_EQ(second.image->color.a, 1);

  // A pop told to go before it ever dropped in goes without moving, so it comes back to its spot.
  second.Disappear();
  Run(0.1f);
  // The second pop is only 0.1 s into its exit, so the first is held back and gets Disappear
  // before its drop-in begins.
  first.gameObject().SetActive(true);
  first.Init(1);
  first.Disappear();
  // Both exits are now past 0.55 s. Had the first pop played the usual 75 unit rise without having
  // dropped, it would stand at 375 instead of 300.
  Run(0.6f);
  EXPECT_FALSE(first.gameObject().activeSelf());
  EXPECT_FALSE(second.gameObject().activeSelf());
  EXPECT_NEAR(first.transform().GetLocalPosition().y, 300, 1e-3f);
  EXPECT_NEAR(second.transform().GetLocalPosition().y, 300, 1e-3f);
}

TEST(ParticleSpawnerTest, SpawnsPooledEffectsUnderItselfWhereAsked) {
  engine::Runtime runtime;
  runtime.BeginBuild();
  auto* effect = engine::GameObject::Create("Splash");
  auto* system = effect->AddComponent<engine::ParticleSystem>();
  system->playOnAwake = false;
  auto* poolable = effect->AddComponent<PoolableParticle>();
  effect->SetActive(false);
  auto* spawnerObject = engine::GameObject::Create("Spawner");
  spawnerObject->transform().SetPosition({1, 2, 3});
  auto* spawner = spawnerObject->AddComponent<ParticleSpawner>();
  spawner->particlePrefab = poolable;
  runtime.EndBuild();

  spawner->Spawn();
  // The argument is a world position: taken as local to the spawner at (1, 2, 3), it would end up
  // at (11, 2, -1).
  spawner->Spawn({10, 0, -4});
  ToviPool& pool = ToviPool::PoolFor(*effect);
  // No frame runs between the two calls, so the first effect is still in use and the second needs
  // its own instance.
  EXPECT_EQ(pool.InstanceCount(), 2);
  ASSERT_EQ(spawnerObject->transform().ChildCount(), 2);
  engine::Transform* first = spawnerObject->transform().GetChild(0);
  engine::Transform* second = spawnerObject->transform().GetChild(1);
  EXPECT_EQ(first->GetPosition(), engine::Vector3(1, 2, 3));
  EXPECT_EQ(second->GetPosition(), engine::Vector3(10, 0, -4));
  EXPECT_TRUE(first->gameObject().activeSelf());
}

}  // namespace
