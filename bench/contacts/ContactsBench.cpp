// A busy frame of the wave's contacts: 20 buildings reported broken, 5 obstacles touched and the
// HUD counting up, against the same frame with no contacts (the physics step and the engine's
// frame alone). The difference is the game code the contacts add; allocations are counted once
// the pools and tweens are warm.
//   bench_contacts --benchmark_counters_tabular=true
#include <benchmark/benchmark.h>

#include <climits>
#include <memory>
#include <string>
#include <vector>

#include "AllocCounter.h"
#include "data/Extensions.h"
#include "data/FloatScriptableData.h"
#include "data/IntScriptableData.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSynth.h"
#include "engine/core/Engine.h"
#include "engine/fracture/FractureBase.h"
#include "engine/mesh/Mesh.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Primitives.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"
#include "engine/storage/Settings.h"
#include "engine/storage/SettingsStore.h"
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
#include "game/Obstacle.h"
#include "game/PlayerController.h"
#include "game/PlusOne.h"
#include "game/Pool.h"
#include "game/UIManager.h"
#include "game/UIPool.h"
#include "meta/IncrementalDataFloat.h"
#include "meta/IncrementalDataInt.h"

using namespace engine;

namespace {
constexpr float kDt = 0.02f;  // one physics step per frame
constexpr int kBuildings = 20;
constexpr int kObstacles = 5;

// A null parent makes a root object, as for the canvas. The cast relies on CreateWith having given
// the object a RectTransform as its transform.
RectTransform* UiObject(const std::string& name, Transform* parent) {
  return static_cast<RectTransform*>(&GameObject::CreateWith<RectTransform>(name, parent)->transform());
}
Text* TextObject(const std::string& name, Transform* parent) {
  return UiObject(name, parent)->gameObject().AddComponent<Text>();
}

// The seed's type comes from the asset's own ValueType and is not deduced from the argument, so a
// plain 0 can seed a float asset as well. Load comes last, once the name, the key flag and the
// seed are set.
template <class TData>
std::shared_ptr<TData> Asset(const std::string& name, typename TData::ValueType seed) {
  auto asset = std::make_shared<TData>();
  asset->name = name;
  asset->UseNameAsKey = true;
  asset->m_editorValue = seed;
  asset->Load();
  return asset;
}

// The game scene's pieces the contacts reach: managers, both pools, a HUD with two money displays
// and a shaking animation, a wave with its material, speed lines and sounds; 20 buildings and 5
// obstacles, all far from the wave so that only the frame's reported contacts touch them.
class ContactsWorld {
 public:
  ContactsWorld() {
    // The in-memory store has to be in use before the first SetInt and before any asset loads, so
    // the bench neither reads nor changes settings kept on the machine. Settings gets only a bare
    // pointer; store_ stays the owner.
    store_ = SettingsStore::OpenInMemory();
    Settings::Use(store_.get());
    Settings::SetInt("FirstEverSet", 1);
    Settings::SetInt("MoneyAmount", 100);
    Settings::SetInt("UsingVibrations", 1);
    // The mixer is shared by the whole process, so it is closed first in case it is already open,
    // then opened in the mode this bench needs.
    AudioMixer::Close();
    AudioMixer::Open(AudioOutputMode::FrameClock);
    coinValue_ = Asset<IntScriptableData>("bench.CoinValue", 2);
    sizeValue_ = Asset<IntScriptableData>("bench.Size", 0);
    speedValue_ = Asset<FloatScriptableData>("bench.Speed", 0);
    coinRecord_ = Record<IncrementalDataInt>("Coin", coinValue_.get());
    sizeRecord_ = Record<IncrementalDataInt>("Size", sizeValue_.get());
    speedRecord_ = Record<IncrementalDataFloat>("Speed", speedValue_.get());
    clip_ = AudioClip::Create("break", AudioSynth::Sine(440, 0.05f, 0.2f), 1, AudioSynth::kDefaultRate);
    Extensions::Set(Datakeys::CoinsInLevel, 0);

    // Build fills many fields only after AddComponent has returned, such as the wave's records,
    // renderer and sounds. The whole scene is therefore made inside one BeginBuild and EndBuild
    // pair, and no frame runs until it is complete.
    runtime.BeginBuild();
    Build();
    runtime.EndBuild();
    Run(2);                         // every component finished its one-frame-later set-up
    wave->speedBaseMultiplier = 0;  // stays where it is, clear of everything placed
    wave->OnGameStarting();
    wave->amountComboForRushMode = INT_MAX;  // keep obstacles biting: a rush would ignore them
  }
  // Settings still points at store_ here, so it is detached before the members, store_ among them,
  // are destroyed.
  ~ContactsWorld() {
    AudioMixer::Close();
    Settings::Use(nullptr);
  }

  void Run(int frames) {
    for (int i = 0; i < frames; ++i) runtime.Step(kDt);
  }

  // One frame: the reported breaks and obstacle contacts (what the physics step would deliver),
  // then the frame itself. The wave is kept alive and the buildings intact from frame to frame.
  void BusyFrame() {
    // Undoes whatever the last frame's obstacles took from the wave, so a long run keeps measuring
    // the same state. QuietFrame does the same, which leaves the contacts as the only difference
    // between the two.
    wave->currentSize = 50;
    for (Destroyable* b : buildings) {
      // Cleared before the event is raised, so the same 20 buildings can be reported as fresh
      // breaks in each frame.
      b->isDestroyed = false;
      // Raising the static event directly reaches its listeners without fracturing a mesh, so the
      // cost of cutting geometry stays out of the figure.
      FractureBase::OnObjectBroken.Invoke(b->gameObject());
    }
    // Called by hand because the rocks stand at least 40 units from the wave and the physics step
    // would not report them.
    for (BoxCollider* o : obstacles) wave->OnTriggerStay(*o);
    // The step comes after the reports, so the work they start, such as tweens and the HUD's
    // count, already runs in this frame.
    runtime.Step(kDt);
  }
  void QuietFrame() {
    wave->currentSize = 50;
    runtime.Step(kDt);
  }

  // Must stay above physics and tweens, since both take it in their constructors and members are
  // built in declaration order.
  Runtime runtime;
  PhysicsWorld physics{runtime};
  TweenRunner tweens{runtime};
  PlayerController* wave = nullptr;
  UIManager* hud = nullptr;
  std::vector<Destroyable*> buildings;
  std::vector<BoxCollider*> obstacles;

 private:
  // The record receives a bare pointer to its value, so the caller has to keep the asset alive;
  // the shared pointers at the end of the class do that.
  template <class TRecord, class TData>
  static std::shared_ptr<TRecord> Record(const std::string& name, TData* value) {
    auto record = std::make_shared<TRecord>();
    record->name = name;
    record->value = value;
    return record;
  }

  void Build() {
    GameObject::Create("GameManager")->AddComponent<GameManager>()->coinValue = coinRecord_.get();
    GameObject::Create("LevelManager")->AddComponent<LevelManager>()->displayInGameUI = true;
    GameObject::Create("CameraManager")->AddComponent<CameraManager>();
    GameObject::Create("Pool")->AddComponent<Pool>();

    // The coin and plus-one templates hang under an inactive parent, so they take no part in the
    // scene themselves. The pool entries point at these objects, which therefore have to stay in
    // the scene.
    GameObject* templates = GameObject::Create("Templates");
    templates->SetActive(false);
    RectTransform* canvas = UiObject("Canvas", nullptr);
    RectTransform* coin = UiObject("AddedCoin", &templates->transform());
    coin->gameObject().AddComponent<Image>();
    TextObject("label", coin);
    coin->gameObject().AddComponent<Coin>();
    RectTransform* plus = UiObject("PlusOne", &templates->transform());
    TextObject("label", plus);
    plus->gameObject().AddComponent<PlusOne>();
    auto* uiPool = GameObject::Create("UIPool")->AddComponent<UIPool>();
    uiPool->itemsToPool.push_back({&coin->gameObject(), canvas, 2, true});
    uiPool->itemsToPool.push_back({&plus->gameObject(), canvas, 2, true});

    hud = GameObject::Create("HUD")->AddComponent<UIManager>();
    RectTransform* section = UiObject("InGameCoins", canvas);
    Text* money = TextObject("Money", section);
    hud->playerCoinsTexts = {money, TextObject("MoneyToo", canvas)};
    hud->inGameCoinSection = &section->gameObject();
    RectTransform* holder = UiObject("ComboHolder", canvas);
    hud->comboTextHolder = holder;
    hud->comboText = TextObject("Combo", holder);
    hud->coinsWonText = TextObject("CoinsWon", canvas);
    hud->distanceText = TextObject("Distance", canvas);
    // Swings the money text between -5 and 5 on the third component, back and forth. At 0.05 s a
    // swing and 0.02 s a frame, one swing lasts two and a half frames, so the tween has work in
    // each frame it plays.
    auto* shaking = money->gameObject().AddComponent<TweenAnimation>();
    shaking->kind = TweenAnimation::Kind::LocalRotate;
    shaking->from = {0, 0, -5, 0};
    shaking->to = {0, 0, 5, 0};
    shaking->duration = 0.05f;
    shaking->loops = -1;
    shaking->loopType = LoopType::Yoyo;
    hud->coinShakingAnimation = shaking;
    hud->coinAnimation = money->gameObject().AddComponent<TweenAnimation>();

    for (int i = 0; i < kBuildings; ++i) {
      GameObject* b = GameObject::Create("building");
      b->layer = 8;
      // The row runs from x = 40 to x = 154 in steps of 6. The boxes are 2 wide, which leaves gaps
      // of 4 between them, and the wave's trigger only reaches from -1 to 1, so nothing overlaps
      // by itself.
      b->transform().SetPosition({40.0f + 6.0f * float(i), 0, 0});
      b->AddComponent<BoxCollider>()->SetSize({2, 4, 2});
      buildings.push_back(b->AddComponent<Destroyable>());
    }
    for (int i = 0; i < kObstacles; ++i) {
      GameObject* o = GameObject::Create("rock");
      o->layer = 9;
      // The rocks go the other way, from x = -40 to x = -64, clear of both the wave and the
      // buildings.
      o->transform().SetPosition({-40.0f - 6.0f * float(i), 0, 0});
      obstacles.push_back(o->AddComponent<BoxCollider>());
      o->AddComponent<Obstacle>();
    }
    BuildWave();
  }

  void BuildWave() {
    GameObject* w = GameObject::Create("Wave");
    w->layer = 7;
    // Kinematic, so forces and gravity do not move the wave away from where the bench needs it.
    w->AddComponent<Rigidbody>()->SetKinematic(true);
    auto* trigger = w->AddComponent<BoxCollider>();
    trigger->SetTrigger(true);
    trigger->SetSize({2, 2, 2});
    // With a height of 2 and its centre at y = 1, the trigger spans y from 0 to 2.
    trigger->SetCenter({0, 1, 0});
    auto mesh = Primitives::Box({2, 2, 2});
    // A blend shape needs one delta per vertex, so the list is sized from the mesh and starts at
    // zero. Vertices above y = 0 then get a rise of 1 and the others stay, which makes the shape
    // lift the top of the box only.
    BlendShape rise{"Size", std::vector<Vector3>(mesh->VertexCount()), {}};
    for (size_t i = 0; i < mesh->VertexCount(); ++i)
      rise.deltaVertices[i] = {0, mesh->Vertices()[i].y > 0 ? 1.0f : 0, 0};
    mesh->AddBlendShape(rise);
    auto* renderer = w->AddComponent<SkinnedMeshRenderer>();
    renderer->SetSharedMesh(mesh);
    auto material = Material::Create("Lit");
    material->SetTexture(Material::kBaseMap, std::make_shared<Texture2D>(2, 2));
    material->SetColor(Material::kEmissionColor, {0, 0, 0.5f, 1});
    renderer->SetSharedMaterial(material);
    GameObject* crest = GameObject::Create("Crest", &w->transform());
    crest->transform().SetLocalPosition({0, 2, 0});
    auto* lines = GameObject::Create("Speedlines", &w->transform())->AddComponent<ParticleSystem>();
    // Keeps the particles from starting on their own, which would add their cost to the quiet
    // frame as well.
    lines->playOnAwake = false;

    wave = w->AddComponent<PlayerController>();
    wave->sizeIncrementalValue = sizeRecord_.get();
    wave->speedIncrementalValue = speedRecord_.get();
    wave->skinnedMeshRenderer = renderer;
    wave->speedlines = lines;
    wave->rainbowTexture = std::make_shared<Texture2D>(2, 2);
    wave->emissionMap = std::make_shared<Texture2D>(2, 2);
    wave->boxColliderTrigger = trigger;
    // These maxima repeat the size and centre given to the trigger above, and maxTopOfWavePosition
    // repeats the crest's local position. Change each pair together, or the wave's full-size pose
    // will no longer match the scene as built.
    wave->maxColliderSize = {2, 2, 2};
    wave->maxColliderPosition = {0, 1, 0};
    wave->topOfWaveTransform = &crest->transform();
    wave->maxTopOfWavePosition = {0, 2, 0};
    wave->audioSource = w->AddComponent<AudioSource>();
    wave->breakSound = clip_;
    wave->hitSound = clip_;
  }

  // These members own what the scene's components and Settings hold by bare pointer, so they have
  // to live as long as the world is being stepped.
  std::unique_ptr<SettingsStore> store_;
  std::shared_ptr<IntScriptableData> coinValue_, sizeValue_;
  std::shared_ptr<FloatScriptableData> speedValue_;
  std::shared_ptr<IncrementalDataInt> coinRecord_, sizeRecord_;
  std::shared_ptr<IncrementalDataFloat> speedRecord_;
  std::shared_ptr<AudioClip> clip_;
};

// Both benchmarks share this body and differ only in the frame they run, so set-up, warm-up and
// counters are the same and the two times can be subtracted.
void ContactsFrame(benchmark::State& state, bool busy) {
  ContactsWorld world;
  // 300 frames of 0.02 s are 6 seconds of game time. They run before the baselines are taken, so
  // the first growth of the pools is not counted.
  for (int i = 0; i < 300; ++i) busy ? world.BusyFrame() : world.QuietFrame();  // pools, tweens, voices warm

  const int coinsBefore = Extensions::Get(Datakeys::CoinsInLevel);
  const int comboBefore = world.wave->currentCombo;
  // Read last, right before the loop, so allocations made while reading the other baselines are
  // left out.
  const uint64_t before = bench::AllocationCount();
  for (auto _ : state) busy ? world.BusyFrame() : world.QuietFrame();
  const double frames = double(state.iterations());
  // The division is done in doubles, so rare allocations still show: 30 over 1,000 frames gives
  // 0.03, not 0.
  state.counters["allocs_per_frame"] = double(bench::AllocationCount() - before) / frames;
  // What the frames did, so a figure cannot come from a frame that did nothing.
  state.counters["coins_per_frame"] = double(Extensions::Get(Datakeys::CoinsInLevel) - coinsBefore) / frames;
  state.counters["combo_steps_per_frame"] = double(world.wave->currentCombo - comboBefore) / frames;
  // Unlike the averages above, this and hud_counting are single readings taken after the last
  // frame.
  state.counters["shrink_rate"] = world.wave->currentWaveDecreasingRatio;
  // Gives 1 while the shown amount is still behind the real one, for instance 120 shown of 150,
  // and 0 once it has caught up. A busy run that ends with 0 was not counting up at its end.
  state.counters["hud_counting"] = world.hud->coinVisualValue < world.hud->realCoinAmount ? 1 : 0;
}

void BM_FrameWith20Breaks5ObstaclesAndCountUp(benchmark::State& state) { ContactsFrame(state, true); }
void BM_FrameWithoutContacts(benchmark::State& state) { ContactsFrame(state, false); }
BENCHMARK(BM_FrameWith20Breaks5ObstaclesAndCountUp)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FrameWithoutContacts)->Unit(benchmark::kMicrosecond);
}  // namespace
BENCHMARK_MAIN();
