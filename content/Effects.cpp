#include "content/Effects.h"

#include <memory>

#include "content/Palette.h"
#include "content/ProceduralTextures.h"
#include "engine/core/Transform.h"
#include "engine/fracture/FractureBase.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "game/Confettis.h"
#include "game/Pool.h"

namespace content {

using engine::Color;
using engine::GameObject;
using engine::ParticleSystem;
using engine::Vector3;

namespace {

const std::shared_ptr<engine::Material>& TexturedParticles(int which) {
  static std::shared_ptr<engine::Material> materials[3];
  auto& m = materials[which];
  if (!m) {
    m = engine::Material::Create("Particles");
    if (which == 0) {
      m->name = "Puff";
      m->SetTexture(engine::Material::kBaseMap, ProceduralTextures::Puff());
    } else if (which == 1) {
      m->name = "Coin";
      m->SetTexture(engine::Material::kBaseMap, ProceduralTextures::CoinFace());
    } else {
      m->name = "Confetti";  // plain white squares, tinted per system: no map to read
    }
  }
  return m;
}

// Settings for one burst. Callers override only what differs, so an unset field keeps its default:
// a sphere shape, no gravity and the puff material. The material field is an index for
// TexturedParticles.
struct Burst {
  int count = 20;
  float speed = 5, lifetime = 1, size = 1, sizeEnd = 1, gravity = 0, angle = 25, radius = 0.3f;
  Color start = Color::White(), end = Color(1, 1, 1, 0);
  engine::ParticleShape shape = engine::ParticleShape::Sphere;
  int material = 0;
};

// Adds a child with a one-shot system: no loop and no steady rate, just b.count particles at time
// 0. The default turn of -90 degrees about x points the child's forward axis up. The system is
// returned so that a caller can adjust it further, as BuildConfetti does.
ParticleSystem* AddBurst(GameObject& parent, const char* name, const Burst& b, const Vector3& euler = {-90, 0, 0}) {
  GameObject* o = GameObject::Create(name, &parent.transform());
  o->transform().SetLocalEulerAngles(euler);
  auto* ps = o->AddComponent<ParticleSystem>();
  ps->looping = false;
  ps->duration = 0.1f;
  ps->rateOverTime = 0;
  ps->bursts = {{0, b.count}};
  ps->startSpeed = b.speed;
  ps->startLifetime = b.lifetime;
  ps->startSize = b.size;
  ps->sizeOverLifetimeEnd = b.sizeEnd;
  ps->gravityModifier = b.gravity;
  ps->shape = b.shape;
  ps->shapeAngle = b.angle;
  ps->shapeRadius = b.radius;
  ps->startColor = b.start;
  ps->colorOverLifetimeStart = Color::White();
  ps->colorOverLifetimeEnd = b.end;
  // The cap equals the burst, so a larger count still fits whole.
  ps->maxParticles = b.count;
  ps->material = TexturedParticles(b.material);
  return ps;
}

// EffectLifetime can go on before any burst exists because it looks for its systems on each
// enable, not when it is added.
GameObject* Template(const char* name) {
  GameObject* o = GameObject::Create(name);
  o->AddComponent<EffectLifetime>();
  return o;
}

// Comes last, once the bursts are attached: the template itself stays off and only serves as the
// pool's model.
GameObject* Finish(GameObject* o) {
  o->SetActive(false);
  return o;
}

}  // namespace

void EffectLifetime::OnEnable() {
  systems_.clear();
  // The systems play on their own as they become active.
  gameObject().GetComponentsInChildren<ParticleSystem>(systems_);
}

// One live system keeps the whole effect active, so the longest burst decides: an explosion waits
// for its 1.5 s smoke, not its 0.55 s fireball. With no systems found, the object switches off at
// once.
void EffectLifetime::LateUpdate() {
  for (ParticleSystem* s : systems_) {
    if (s->IsAlive()) return;
  }
  gameObject().SetActive(false);
}

void BreakEffects::OnEnable() {
  // Zero means not subscribed, so enabling twice adds one listener.
  if (listener_ == 0) {
    listener_ = engine::FractureBase::OnObjectBroken.AddListener([this](GameObject& o) { OnBroken(o); });
  }
}

void BreakEffects::OnDisable() {
  if (listener_ != 0) engine::FractureBase::OnObjectBroken.RemoveListener(listener_);
  // Lets the next enable subscribe again and makes a second call do nothing.
  listener_ = 0;
}

// The listener captures this, so it must be removed before the component goes away.
void BreakEffects::OnDestroy() { OnDisable(); }

// The beacon is handled first, so it goes out even in a scene without a Pool. Only direct children
// are searched.
void BreakEffects::OnBroken(GameObject& object) {
  // A checkpoint's beacon goes out with it.
  engine::Transform& t = object.transform();
  for (int i = 0; i < t.ChildCount(); ++i) {
    if (t.GetChild(i)->gameObject().name == "Beacon") t.GetChild(i)->gameObject().SetActive(false);
  }
  Pool* pool = Pool::Instance.Get();
  if (!pool) return;
  Vector3 foot = object.transform().GetPosition();
  // Without a renderer the top is guessed at 2 units above the origin. With one it is the upper
  // face of the bounds: a centre at y 3 with extent 3 gives 6.
  float top = foot.y + 2;
  if (const auto* renderer = object.GetComponent<engine::Renderer>()) {
    const engine::Bounds b = renderer->GetBounds();
    top = b.center.y + b.extents.y;
  }
  if (GameObject* dust = pool->GetPooledObject(Effects::kDust)) {
    // Moved before it is activated, since the systems play on activation and would otherwise start
    // where the copy was last used.
    dust->transform().SetPosition(foot + Vector3(0, 0.3f, 0));
    dust->SetActive(true);
  }
  if (GameObject* coins = pool->GetPooledObject(Effects::kCoinBurst)) {
    coins->transform().SetPosition({foot.x, top, foot.z});
    coins->SetActive(true);
  }
}

GameObject* Effects::Explosion() {
  GameObject* o = Template(kExplosion);
  Burst fire;
  fire.count = 28;
  fire.speed = 6;
  fire.lifetime = 0.55f;
  fire.size = 2.4f;
  fire.sizeEnd = 0.3f;
  fire.start = Color(1, 0.82f, 0.35f, 1);
  fire.end = Color(0.95f, 0.25f, 0.05f, 0);
  AddBurst(*o, "Fireball", fire);
  Burst smoke;
  smoke.count = 14;
  smoke.speed = 2.5f;
  smoke.lifetime = 1.5f;
  smoke.size = 2.2f;
  smoke.sizeEnd = 2.2f;
  // Negative gravity makes the smoke drift upwards, while the sparks below get a positive value
  // and fall back.
  smoke.gravity = -0.08f;
  smoke.start = Color(0.42f, 0.42f, 0.48f, 0.75f);
  smoke.end = Color(0.7f, 0.7f, 0.75f, 0);
  AddBurst(*o, "Smoke", smoke);
  Burst sparks;
  sparks.count = 22;
  sparks.speed = 11;
  sparks.lifetime = 0.7f;
  sparks.size = 0.3f;
  sparks.sizeEnd = 0.2f;
  sparks.gravity = 1.2f;
  sparks.shape = engine::ParticleShape::Cone;
  sparks.angle = 50;
  sparks.start = Color(1, 0.95f, 0.6f, 1);
  sparks.end = Color(1, 0.5f, 0.1f, 0);
  AddBurst(*o, "Sparks", sparks);
  return Finish(o);
}

GameObject* Effects::UpgradeSparkle() {
  GameObject* o = Template(kUpgrade);
  Burst up;
  up.count = 40;
  up.speed = 5;
  up.lifetime = 1.0f;
  up.size = 0.6f;
  up.sizeEnd = 0.1f;
  up.gravity = -0.2f;
  up.shape = engine::ParticleShape::Cone;
  up.angle = 30;
  up.radius = 1.2f;
  up.start = Color(0.55f, 1, 0.65f, 1);
  up.end = Color(1, 0.9f, 0.3f, 0);
  AddBurst(*o, "Sparkle", up);
  return Finish(o);
}

// Two bursts that part ways: the dust is almost weightless and lingers for 1.2 s, while the chips
// are thrown up faster and drop under 1.6 gravity.
GameObject* Effects::Dust() {
  GameObject* o = Template(kDust);
  Burst dust;
  dust.count = 16;
  dust.speed = 3.5f;
  dust.lifetime = 1.2f;
  dust.size = 2.6f;
  dust.sizeEnd = 2.0f;
  dust.gravity = -0.04f;
  dust.radius = 1.2f;
  dust.start = Color(0.92f, 0.88f, 0.8f, 0.8f);
  dust.end = Color(0.96f, 0.95f, 0.92f, 0);
  AddBurst(*o, "Puff", dust);
  Burst chips;
  chips.count = 12;
  chips.speed = 7;
  chips.lifetime = 0.9f;
  chips.size = 0.35f;
  chips.gravity = 1.6f;
  chips.shape = engine::ParticleShape::Cone;
  chips.angle = 45;
  chips.start = Color(0.55f, 0.52f, 0.5f, 1);
  chips.end = Color(0.55f, 0.52f, 0.5f, 0);
  chips.material = 2;
  AddBurst(*o, "Chips", chips);
  return Finish(o);
}

GameObject* Effects::CoinBurst() {
  GameObject* o = Template(kCoinBurst);
  Burst coins;
  coins.count = 5;
  coins.speed = 7;
  coins.lifetime = 0.9f;
  coins.size = 1.0f;
  coins.sizeEnd = 0.7f;
  coins.gravity = 1.3f;
  coins.shape = engine::ParticleShape::Cone;
  coins.angle = 22;
  // White leaves the coin texture's own colours untinted.
  coins.start = Color(1, 1, 1, 1);
  coins.end = Color(1, 1, 1, 0.6f);
  coins.material = 1;
  AddBurst(*o, "Coins", coins);
  return Finish(o);
}

void Effects::AddTo(Pool& pool) {
  const auto add = [&pool](GameObject* t, int count) {
    ObjectPoolItem item;
    item.objectToPool = t;
    item.amountToPool = count;
    item.shouldExpand = true;
    pool.itemsToPool.push_back(item);
  };
  // Enough at once for the busiest levels' breaks (at level 60, 4 explosions and 8 dust and coin
  // bursts made the pool grow in play).
  add(Explosion(), 6);
  add(UpgradeSparkle(), 2);
  add(Dust(), 12);
  add(CoinBurst(), 12);
}

void Effects::BuildConfetti(Confettis& confettis) {
  // Full-saturation party colours: they have to read over the end card's dimmed scene.
  const Color colours[] = {
      {1, 0.22f, 0.3f, 1}, {1, 0.84f, 0.1f, 1}, {0.1f, 0.8f, 1, 1}, {0.3f, 1, 0.4f, 1}, {0.95f, 0.3f, 1, 1}};
  int i = 0;
  for (const Color& c : colours) {
    Burst b;
    b.count = 60;
    b.speed = 16;
    b.lifetime = 3.0f;
    b.size = 0.22f;
    b.sizeEnd = 0.2f;
    b.gravity = 0.5f;
    b.shape = engine::ParticleShape::Cone;
    b.angle = 40;
    b.radius = 2.5f;
    b.start = c;
    b.end = Color(1, 1, 1, 0.2f);
    b.material = 2;
    // Five colours at 72 degree steps give headings of 0, 72, 144, 216 and 288, a full circle;
    // another number of colours needs another step. A pitch of -80 leans each burst 10 degrees off
    // vertical.
    ParticleSystem* ps = AddBurst(confettis.gameObject(), "Confetti", b, {-80, static_cast<float>(i * 72), 0});
    ps->playOnAwake = false;
    // Each system gets its own seed, 7717 then 15434 and so on, so the colours do not fly in
    // identical patterns. Adding 1 keeps the first seed from being zero.
    ps->randomSeed = static_cast<uint32_t>(i + 1) * 7717u;
    confettis.confettis.emplace_back(ps);
    ++i;
  }
}

}  // namespace content
