// The interface pool and the "+1" popup.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Engine.h"
#include "engine/tween/Tween.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/PlusOne.h"
#include "game/UIPool.h"

using namespace engine;

namespace {
constexpr float kDt = 0.02f;

class InterfacePool : public testing::Test {
 protected:
  void Steps(int n) {
    for (int i = 0; i < n; ++i) runtime.Step(kDt);
  }
  // An inactive interface template with a text below it.
  GameObject* Template(const std::string& name) {
    GameObject* t = GameObject::CreateWith<RectTransform>(name);
    GameObject::CreateWith<RectTransform>("label", &t->transform())->AddComponent<Text>();
    t->SetActive(false);
    return t;
  }
  UIPool* Pool(std::vector<UIObjectPoolItem> items) {
    GameObject* o = GameObject::Create("UIPool");
    o->SetActive(false);  // entries are filled in before its creation runs, as a scene does
    UIPool* pool = o->AddComponent<UIPool>();
    pool->itemsToPool = std::move(items);
    o->SetActive(true);
    return pool;
  }

  Runtime runtime;
  TweenRunner tweens{runtime};
  GameObject* canvas = GameObject::CreateWith<RectTransform>("Canvas");
  GameObject* otherCanvas = GameObject::CreateWith<RectTransform>("Other canvas");
};
}  // namespace

TEST_F(InterfacePool, HandsOutTheFirstFreeCopyInCreationOrderAndExpandsOnlyWhereAllowed) {
  GameObject* coin = Template("AddedCoin");
  GameObject* plus = Template("PlusOne");
  UIPool* pool = Pool({{coin, &canvas->transform(), 2, true}, {plus, &otherCanvas->transform(), 1, false}});

  EXPECT_EQ(UIPool::Instance.Get(), pool);
  ASSERT_EQ(pool->pooledObjects.size(), 3u);
  for (const auto& copy : pool->pooledObjects) {
    EXPECT_FALSE(copy->activeSelf());
    EXPECT_EQ(copy->name.find("(Clone)"), std::string::npos);
  }
  GameObject* first = pool->pooledObjects[0].Get();
  GameObject* second = pool->pooledObjects[1].Get();
  EXPECT_EQ(first->name, "AddedCoin");
  EXPECT_EQ(first->transform().GetParent(), &canvas->transform());
  EXPECT_EQ(pool->pooledObjects[2]->name, "PlusOne");
  EXPECT_EQ(pool->pooledObjects[2]->transform().GetParent(), &otherCanvas->transform());

  // Free means inactive; the earliest free copy wins, and a copy freed again is handed out again.
  EXPECT_EQ(pool->GetPooledObject("AddedCoin"), first);
  first->SetActive(true);
  EXPECT_EQ(pool->GetPooledObject("AddedCoin"), second);
  second->SetActive(true);
  first->SetActive(false);
  EXPECT_EQ(pool->GetPooledObject("AddedCoin"), first);
  first->SetActive(true);

  // All in use: the expandable entry makes a third copy under its canvas, which stays pooled.
  GameObject* third = pool->GetPooledObject("AddedCoin");
  ASSERT_NE(third, nullptr);
  EXPECT_EQ(third->name, "AddedCoin");
  EXPECT_FALSE(third->activeSelf());
  EXPECT_EQ(third->transform().GetParent(), &canvas->transform());
  EXPECT_EQ(pool->pooledObjects.size(), 4u);
  EXPECT_EQ(pool->GetPooledObject("AddedCoin"), third);

  // The popup entry may not expand; names match exactly.
  pool->pooledObjects[2]->SetActive(true);
  EXPECT_EQ(pool->GetPooledObject("PlusOne"), nullptr);
  EXPECT_EQ(pool->GetPooledObject("addedcoin"), nullptr);
  EXPECT_EQ(pool->GetPooledObject("AddedCoin(Clone)"), nullptr);
  EXPECT_EQ(pool->pooledObjects.size(), 4u);
}

TEST_F(InterfacePool, PlusOnePopsInOverAThirdOfASecondThenReturnsToThePool) {
  GameObject* plus = Template("PlusOne");
  plus->AddComponent<PlusOne>();
  UIPool* pool = Pool({{plus, &canvas->transform(), 1, false}});
  GameObject* popup = pool->GetPooledObject("PlusOne");
  ASSERT_NE(popup, nullptr);
  Text* label = popup->GetComponentInChildren<Text>(true);
  Transform& t = popup->transform();
  t.SetLocalPosition({10, 20, 0});

  popup->SetActive(true);
  EXPECT_EQ(t.GetLocalScale(), Vector3(0));
  EXPECT_EQ(label->color.a, 0);
  Steps(7);  // 0.14 s: under way
  EXPECT_GT(label->color.a, 0.3f);
  EXPECT_LT(label->color.a, 0.7f);
  EXPECT_GT(t.GetLocalScale().x, 0.3f);
  EXPECT_TRUE(popup->activeSelf());
  Steps(9);  // 0.32 s
  EXPECT_FALSE(popup->activeSelf());
  EXPECT_NEAR(t.GetLocalPosition().y, 21, 1e-3f);
  EXPECT_NEAR(t.GetLocalScale().x, 1, 1e-3f);
  EXPECT_NEAR(label->color.a, 1, 1e-3f);
  EXPECT_EQ(pool->GetPooledObject("PlusOne"), popup);
}

TEST_F(InterfacePool, PlusOneShownAgainStartsOverFromScaleZero) {
  GameObject* plus = Template("PlusOne");
  plus->AddComponent<PlusOne>();
  UIPool* pool = Pool({{plus, &canvas->transform(), 1, false}});
  GameObject* popup = pool->GetPooledObject("PlusOne");
  Transform& t = popup->transform();

  popup->SetActive(true);
  Steps(10);  // 0.2 s into the first show
  ASSERT_GT(t.GetLocalScale().x, 0.5f);
  popup->SetActive(false);
  popup->SetActive(true);
  EXPECT_EQ(t.GetLocalScale(), Vector3(0));
  const float startY = t.GetLocalPosition().y;
  // The first show's timer would have ended it at 0.3 s; the second runs its own 0.3 s.
  Steps(10);
  EXPECT_TRUE(popup->activeSelf());
  Steps(6);
  EXPECT_FALSE(popup->activeSelf());
  EXPECT_NEAR(t.GetLocalPosition().y, startY + 1, 1e-3f);
  EXPECT_NEAR(t.GetLocalScale().x, 1, 1e-3f);
}
