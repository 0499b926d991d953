/*
 * Exercises the data assets, the scene-wide single components, the event listener and the object
 * pool against a live engine. An asset carries a seed that loading writes into the static
 * DataProvider store under the asset's key, and the tests then read it back through the store, the
 * asset or a component. Tests that create game objects first construct a local engine::Runtime,
 * which has to outlive what they create. Since the store is reached by key from everywhere, each
 * asset test works on "da." keys of its own.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "data/DataBankProxy.h"
#include "data/EventListener.h"
#include "data/Extensions.h"
#include "data/FloatScriptableData.h"
#include "data/IntScriptableData.h"
#include "data/ScriptableEvent.h"
#include "data/Singleton.h"
#include "data/PoolableParticle.h"
#include "data/ToviPool.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSystem.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneManager.h"

// At global scope, so its full type name is just its name.
struct Managed : Singleton<Managed> {};

namespace {

// Returns an asset that is not loaded yet. The seed stays in the asset until Load runs, whether
// called directly, by a scene load or by DataBankProxy, so reading its value before that throws.
std::shared_ptr<IntScriptableData> MakeInt(const std::string& name, int seed) {
  auto asset = std::make_shared<IntScriptableData>();
  asset->name = name;
  asset->UseNameAsKey = true;
  asset->m_editorValue = seed;
  return asset;
}

// Reads its key at creation, as a binding would.
struct ReadsAtAwake : engine::Component {
  // Shared by all readers, so it shows the order of their Awake calls. It keeps growing until a
  // test clears it.
  static inline std::vector<int> seen;
  std::string key;
  // Throws if the key has not been written yet, so an asset that seeds too late fails here. The
  // key is assigned after AddComponent returns, which works because Awake waits until the scene's
  // builder has finished.
  void Awake() override { seen.push_back(DataProvider<int>::GetValue(key)); }
};

TEST(DataAssets, EveryAssetOfASceneSeedsBeforeAnyAwake) {
  engine::Runtime runtime;
  ReadsAtAwake::seen.clear();
  std::shared_ptr<IntScriptableData> early = MakeInt("da.early", 5);
  engine::Resources::Register("da/early", early);
  std::shared_ptr<IntScriptableData> built;
  engine::SceneManager::Register(90, "Seeding", [&] {
    // The reader is made before the asset it reads: creation order must not matter.
    engine::GameObject::Create("reader")->AddComponent<ReadsAtAwake>()->key = "da.built";
    engine::GameObject::Create("reader2")->AddComponent<ReadsAtAwake>()->key = "da.early";
    // The builder runs at every load of scene 90 but makes the asset only once. A new asset on
    // each run would seed 11 again and hide the value that should carry over.
    if (!built) built = MakeInt("da.built", 11);
  });
  engine::SceneManager::LoadSceneNow(90);
  EXPECT_EQ(ReadsAtAwake::seen, (std::vector<int>{11, 5}));

  // Loaded assets stay loaded: a reload does not seed again, so the value carries over before any
  // binding runs.
  DataProvider<int>::SetValue("da.built", 40);
  engine::SceneManager::LoadSceneNow(90);
  // The list still holds the first load's 11 and 5. The reload adds 40, the value set in between,
  // and 5 from the untouched asset.
  EXPECT_EQ(ReadsAtAwake::seen, (std::vector<int>{11, 5, 40, 5}));

  // An asset the engine dropped seeds again at its next load.
  built->Unload();
  engine::SceneManager::LoadSceneNow(90);
  const auto& seen = ReadsAtAwake::seen;
  // Only the last two entries belong to the third load: the unloaded asset has put 11 back over
  // 40.
  EXPECT_EQ(std::vector<int>(seen.end() - 2, seen.end()), (std::vector<int>{11, 5}));
}

TEST(DataAssets, SeedOverwritesAndValueGoesThroughTheStore) {
  // Written before the asset loads, so that reading 3 afterwards proves the seed replaces an
  // existing value.
  DataProvider<int>::SetValue("da.seed", 99);
  auto asset = MakeInt("da.seed", 3);
  std::vector<int> seen;
  static std::vector<int>* sink = nullptr;
  // The callback below captures nothing and reaches the local vector through this static pointer.
  sink = &seen;
  asset->Load();
  EXPECT_EQ(asset->Value(), 3);
  asset->AddOnValueChange(Delegate<int>([](int v) { sink->push_back(v); }));
  asset->Add(4);
  asset->Multiply(3);
  asset->SetValue(21);
  EXPECT_EQ(DataProvider<int>::GetValue("da.seed"), 21);
  // Registering does not report the current 3. Add gives 3 + 4 = 7 and Multiply gives 7 * 3 = 21;
  // SetValue(21) then changes nothing and is not reported.
  EXPECT_EQ(seen, (std::vector<int>{7, 21}));
  EXPECT_EQ(asset->LastSeenValue(), 21);

  // An asset that does not use its name is its own key.
  auto own = std::make_shared<FloatScriptableData>();
  own->name = "da.seed";
  own->m_editorValue = 1.5f;
  own->Load();
  own->Multiply(2);
  EXPECT_FLOAT_EQ(own->Value(), 3.0f);
  float out = 0;
  // The name matches a written key, but this asset's value is stored under the asset itself, so a
  // lookup by name finds no float.
  EXPECT_FALSE(DataProvider<float>::TryGetValue("da.seed", out));
  EXPECT_TRUE(own->TryGetValue(out));

  // Reading before seeding fails.
  auto unseeded = MakeInt("da.unseeded", 1);
  EXPECT_THROW(unseeded->Value(), KeyNotFoundError);
}

TEST(DataAssets, ProxyLoadsAndLinksEveryResourceAsset) {
  engine::Runtime runtime;
  auto a = MakeInt("da.proxyA", 1);
  // Registered before the first Instance() call, because that call creates the proxy, which loads
  // and links the resource assets as it comes up.
  engine::Resources::Register("Data/da.proxyA", a);
  DataBankProxy* proxy = Singleton<DataBankProxy>::Instance();
  ASSERT_NE(proxy, nullptr);
  EXPECT_EQ(proxy->gameObject().name, "DataBankProxy");
  EXPECT_TRUE(a->IsLoaded());
  EXPECT_EQ(DataProvider<int>::GetValue("da.proxyA"), 1);
  // Stops the test here if the link is missing, since at() below would throw.
  ASSERT_TRUE(proxy->DataBankLinks().count("da.proxyA"));
  EXPECT_EQ(proxy->DataBankLinks().at("da.proxyA").Get(), a.get());
  EXPECT_EQ(Singleton<DataBankProxy>::Instance(), proxy);  // remembered
}

struct Counter : engine::Component {
  int calls = 0;
  void Hit() { ++calls; }
};

TEST(DataAssets, EventListenerRunsHandlersWhileEnabled) {
  engine::Runtime runtime;
  auto* object = engine::GameObject::Create("listener");
  auto* counter = object->AddComponent<Counter>();
  auto* listener = object->AddComponent<EventListener>();
  listener->eventName.eventKey = "OnPlayerDied";
  listener->OnInvoked.AddListener(counter, &Counter::Hit);
  // The listener is switched off and on after its key is set. One raise must still give exactly
  // one call, so the cycle may not leave a second registration behind.
  listener->SetEnabled(false);
  listener->SetEnabled(true);

  Extensions::InvokeEvent(EventsKeys::OnPlayerDied);
  EXPECT_EQ(counter->calls, 1);

  ScriptableEvent asset;
  asset.name = "OnPlayerDied";
  asset.Invoke();
  listener->Invoke();
  // One call from the first raise, one from the asset, which raises the event matching its name,
  // and one from invoking the listener directly.
  EXPECT_EQ(counter->calls, 3);

  listener->SetEnabled(false);
  Extensions::InvokeEvent(EventsKeys::OnPlayerDied);
  EXPECT_EQ(counter->calls, 3);
  // Enabled again so that there is a registration for the destruction to remove; otherwise the
  // count of 0 would prove nothing.
  listener->SetEnabled(true);
  engine::DestroyImmediate(object);
  EXPECT_EQ(EventProvider<>::CountFor("OnPlayerDied"), 0u);
}

TEST(SingletonTest, FindsTheSceneInstanceOrCreatesOne) {
  {
    engine::Runtime runtime;
    auto* placed = engine::GameObject::Create("placed")->AddComponent<Managed>();
    EXPECT_EQ(Managed::Instance(), placed);
    // Taken now because `placed` dangles once its object is destroyed.
    const int64_t placedId = placed->GetInstanceID();
    engine::DestroyImmediate(&placed->gameObject());
    Managed* made = Managed::Instance();
    ASSERT_NE(made, nullptr);
    EXPECT_NE(made->GetInstanceID(), placedId);  // the address may be reused
    EXPECT_EQ(made->gameObject().name, "Managed");
  }
  // The first runtime ended with the block above, so an instance remembered from it must not be
  // returned here.
  engine::Runtime next;
  Managed* fresh = Managed::Instance();  // the old one went with its runtime
  ASSERT_NE(fresh, nullptr);
  EXPECT_EQ(engine::FindFirstObjectOfType<Managed>(), fresh);
}

TEST(ToviPoolTest, NamesReusesAndRespectsCapacity) {
  engine::Runtime runtime;
  auto* prefab = engine::GameObject::Create("Spark");
  // The template is inactive, yet the copies must come out active.
  prefab->SetActive(false);

  engine::GameObject* first = ToviPool::Spawn(*prefab);
  engine::GameObject* second = ToviPool::Spawn(*prefab, {1, 2, 3}, engine::Quaternion(1, 0, 0, 0), nullptr);
  ASSERT_TRUE(first && second);
  EXPECT_EQ(first->name, "Spark_0");
  EXPECT_EQ(second->name, "Spark_1");
  EXPECT_TRUE(first->activeSelf());
  EXPECT_EQ(second->transform().GetPosition(), engine::Vector3(1, 2, 3));
  EXPECT_NE(runtime.FindGameObject("Spark Pool"), nullptr);

  EXPECT_TRUE(ToviPool::Release(*first));
  EXPECT_FALSE(first->activeSelf());
  // Reuse comes before creation: otherwise a third copy, Spark_2, would be made.
  EXPECT_EQ(ToviPool::Spawn(*prefab), first);  // a released copy comes back first
  EXPECT_FALSE(ToviPool::Release(*prefab));    // not a pooled copy

  ToviPool& pool = ToviPool::PoolFor(*prefab);
  // Both copies are in use at this point, the first having been spawned again, so a capacity of 2
  // leaves no room and the next Spawn returns null.
  pool.capacity = 2;
  std::vector<std::string> warnings;
  const int id = engine::Log::AddListener([&](engine::LogType type, std::string_view m) {
    if (type == engine::LogType::Warning) warnings.emplace_back(m);
  });
  EXPECT_EQ(ToviPool::Spawn(*prefab), nullptr);
  // The listener refers to the local `warnings`, so it must be removed before that goes out of
  // scope.
  engine::Log::RemoveListener(id);
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_EQ(warnings[0], "Not enough capacity in pool to instantiate : Spark");
}

}  // namespace

namespace {

TEST(PoolableParticleTest, GoesBackToItsPoolWhenItsParticlesAreGone) {
  engine::Runtime runtime;
  engine::RenderSystem render(runtime, nullptr);  // the null backend advances particles
  auto* prefab = engine::GameObject::Create("Splash");
  prefab->SetActive(false);
  auto* particles = prefab->AddComponent<engine::ParticleSystem>();
  // A looping system would keep emitting, and the effect would never go back to its pool.
  particles->looping = false;
  particles->duration = 0.2f;
  particles->startLifetime = 0.3f;
  particles->rateOverTime = 50;
  prefab->AddComponent<PoolableParticle>();

  engine::GameObject* effect = ToviPool::Spawn(*prefab);
  ASSERT_NE(effect, nullptr);
  ASSERT_TRUE(effect->activeSelf());
  runtime.Step(0.1f);
  EXPECT_TRUE(effect->activeSelf()) << "still emitting";
  // Ten steps add 1.0 s to the first 0.1 s, well past the roughly 0.5 s at which the last particle
  // dies.
  for (int i = 0; i < 10; ++i) runtime.Step(0.1f);  // 0.2 s of emission, then 0.3 s of life
  EXPECT_FALSE(effect->activeSelf()) << "released once its particles died";
  EXPECT_EQ(ToviPool::PoolFor(*prefab).ReleasedCount(), 1u);
  EXPECT_EQ(ToviPool::Spawn(*prefab), effect) << "and handed out again";
  EXPECT_TRUE(effect->GetComponent<engine::ParticleSystem>()->IsPlaying()) << "playing again on reuse";
}

}  // namespace
