#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/LiveList.h"
#include "engine/render/Material.h"
#include "engine/render/Texture2D.h"

namespace engine {
namespace {
detail::LiveList<ParticleSystem>& Systems() {
  static detail::LiveList<ParticleSystem> list;
  return list;
}
constexpr float kGravity = 9.81f;
}  // namespace

ParticleSystem::ParticleSystem(const ParticleSystem& other)
    : Component(other),
      duration(other.duration),
      looping(other.looping),
      playOnAwake(other.playOnAwake),
      startLifetime(other.startLifetime),
      startSpeed(other.startSpeed),
      startSize(other.startSize),
      startColor(other.startColor),
      gravityModifier(other.gravityModifier),
      maxParticles(other.maxParticles),
      simulationSpace(other.simulationSpace),
      useUnscaledTime(other.useUnscaledTime),
      rateOverTime(other.rateOverTime),
      bursts(other.bursts),
      shape(other.shape),
      shapeAngle(other.shapeAngle),
      shapeRadius(other.shapeRadius),
      shapeArc(other.shapeArc),
      shapeRadiusThickness(other.shapeRadiusThickness),
      renderMode(other.renderMode),
      lengthScale(other.lengthScale),
      speedScale(other.speedScale),
      sizeOverLifetimeStart(other.sizeOverLifetimeStart),
      sizeOverLifetimeEnd(other.sizeOverLifetimeEnd),
      colorOverLifetimeStart(other.colorOverLifetimeStart),
      colorOverLifetimeEnd(other.colorOverLifetimeEnd),
      material(other.material),
      randomSeed(other.randomSeed) {
  // Copies are made ahead (zones at a level's start, pooled effects): the room Play takes is taken
  // here rather than at the first Play in the middle of a level.
  particles_.reserve(static_cast<size_t>(std::max(maxParticles, 0)));
}

void ParticleSystem::OnEnable() {
  Systems().Add(this, listIndex_);
  if (playOnAwake) Play();
}

void ParticleSystem::OnDisable() {
  Stop(true);
  // The lambda exposes the index of the system swapped into the gap, so LiveList can update it;
  // with a stale index that system would later remove the wrong entry.
  Systems().Remove(listIndex_, [](ParticleSystem* p) -> int& { return p->listIndex_; });
}

const std::vector<ParticleSystem*>& ParticleSystem::AllSystems() { return Systems().Items(); }

const std::shared_ptr<Material>& ParticleSystem::DefaultMaterial() {
  // Built once on first use and shared, so changing the returned material affects each system
  // drawn with it.
  static const std::shared_ptr<Material> material = [] {
    // A round spot that fades towards its rim.
    auto texture = std::make_shared<Texture2D>(32, 32);
    texture->name = "Default-Particle";
    texture->wrapMode = TextureWrapMode::Clamp;
    for (int y = 0; y < 32; ++y) {
      for (int x = 0; x < 32; ++x) {
        // The half-pixel shift samples pixel centres: 0 to 31 maps to -0.96875 to 0.96875, which
        // keeps the spot symmetric.
        const float dx = (static_cast<float>(x) + 0.5f) / 16.0f - 1.0f,
                    dy = (static_cast<float>(y) + 0.5f) / 16.0f - 1.0f;
        const float a = std::clamp(1.0f - std::sqrt(dx * dx + dy * dy), 0.0f, 1.0f);
        // Smoothstep softens both the centre and the rim: halfway out, a = 0.5 gives 0.25 * 2 =
        // 0.5. Corners lie more than 1 from the centre, so the clamp leaves them fully
        // transparent.
        texture->SetPixel(x, y, Color(1, 1, 1, a * a * (3 - 2 * a)));
      }
    }
    auto m = Material::Create("Particles");
    m->name = "Default-Particle";
    m->SetMainTexture(texture);
    return m;
  }();
  return material;
}

void ParticleSystem::Play() {
  if (!rng_) rng_ = randomSeed ? randomSeed : static_cast<uint64_t>(GetInstanceID()) * 0x9E3779B97F4A7C15ull + 1;
  if (playing_ && emitting_) return;
  playing_ = emitting_ = true;
  // Sorted once: std::stable_sort takes a buffer even for a list already in order.
  const auto byTime = [](const ParticleBurst& a, const ParticleBurst& b) { return a.time < b.time; };
  if (!std::is_sorted(bursts.begin(), bursts.end(), byTime)) std::stable_sort(bursts.begin(), bursts.end(), byTime);
  time_ = 0;
  emitDebt_ = 0;
  nextBurst_ = 0;
  particles_.reserve(static_cast<size_t>(std::max(maxParticles, 0)));
}

void ParticleSystem::Stop(bool clear) {
  emitting_ = false;
  playing_ = false;
  if (clear) particles_.clear();
}

void ParticleSystem::Clear() { particles_.clear(); }

// Works without Play: playing_ stays false, yet Simulate still ages these particles.
void ParticleSystem::Emit(int count) {
  if (!rng_) rng_ = randomSeed ? randomSeed : static_cast<uint64_t>(GetInstanceID()) * 0x9E3779B97F4A7C15ull + 1;
  Spawn(count);
}

float ParticleSystem::NextRandom() {
  // xorshift64*: each system draws from its own sequence, leaving the game's random state alone.
  rng_ ^= rng_ >> 12;
  rng_ ^= rng_ << 25;
  rng_ ^= rng_ >> 27;
  // The shift keeps the top 24 bits, which a float holds exactly, so the result cannot round up to
  // 1.
  return static_cast<float>((rng_ * 0x2545F4914F6CDD1Dull) >> 40) / static_cast<float>(1ull << 24);
}

void ParticleSystem::Spawn(int count) {
  const Transform& t = transform();
  const bool world = simulationSpace == ParticleSpace::World;
  // In local space the particles stay relative to the object, so no transform is applied; in world
  // space the pose is baked in at birth and later moves of the object leave them behind.
  const Quaternion rotation = world ? t.GetRotation() : Quaternion(1, 0, 0, 0);
  const Vector3 origin = world ? t.GetPosition() : Vector3(0);
  for (int i = 0; i < count && static_cast<int>(particles_.size()) < maxParticles; ++i) {
    Vector3 direction, offset;
    if (shape == ParticleShape::Sphere) {
      // A direction uniform on the sphere, started anywhere inside the radius.
      const float z = NextRandom() * 2 - 1, a = NextRandom() * 6.2831853f;
      const float r = std::sqrt(std::max(0.0f, 1 - z * z));
      direction = Vector3(r * std::cos(a), r * std::sin(a), z);
      // Volume grows with the cube of the radius, so the cube root evens out the density: a draw
      // of 0.125 lands at half the radius.
      offset = direction * (shapeRadius * std::cbrt(NextRandom()));
    } else {
      const float a = NextRandom() * glm::radians(std::clamp(shapeArc, 0.0f, 360.0f));
      // The direction passes through a disc at distance 1, and the square root spreads hits evenly
      // over it: at 45 degrees, a draw of 0.25 gives a spread of 0.5. The 89 degree limit keeps
      // the tangent finite.
      const float spread = std::tan(glm::radians(std::clamp(shapeAngle, 0.0f, 89.0f))) * std::sqrt(NextRandom());
      direction = glm::normalize(Vector3(std::cos(a) * spread, std::sin(a) * spread, 1));
      // Uniform over the ring between the rim and sqrt(1 - thickness) of the radius.
      const float thickness = std::clamp(shapeRadiusThickness, 0.0f, 1.0f);
      const float rr = shapeRadius * std::sqrt(1 - thickness + thickness * NextRandom());
      // Reusing angle a from the direction makes particles fan outwards from where they start.
      offset = Vector3(std::cos(a) * rr, std::sin(a) * rr, 0);
    }
    Particle p;
    p.position = origin + rotation * offset;
    p.velocity = rotation * direction * startSpeed;
    // A positive minimum keeps Simulate's age / lifetime from dividing by zero.
    p.lifetime = std::max(startLifetime, 1e-3f);
    // Size and colour match what Simulate computes at life 0, so a new particle looks right before
    // its first step.
    p.size = startSize * sizeOverLifetimeStart;
    p.color = Color(startColor.r * colorOverLifetimeStart.r, startColor.g * colorOverLifetimeStart.g,
                    startColor.b * colorOverLifetimeStart.b, startColor.a * colorOverLifetimeStart.a);
    particles_.push_back(p);
  }
}

void ParticleSystem::Simulate(float dt) {
  if (dt < 0) dt = 0;
  // Age and move; dead particles are swapped out (order does not matter for additive looks and the
  // transparent pass sorts whole systems).
  const Vector3 gravity = Vector3(0, -kGravity * gravityModifier, 0);
  for (size_t i = 0; i < particles_.size();) {
    Particle& p = particles_[i];
    p.age += dt;
    if (p.age >= p.lifetime) {
      p = particles_.back();
      particles_.pop_back();
      // i is not advanced, because the particle just moved into this place has not been aged yet.
      continue;
    }
    p.velocity += gravity * dt;
    p.position += p.velocity * dt;
    const float life = p.age / p.lifetime;
    p.size = startSize * (sizeOverLifetimeStart + (sizeOverLifetimeEnd - sizeOverLifetimeStart) * life);
    const Color over = Color::Lerp(colorOverLifetimeStart, colorOverLifetimeEnd, life);
    p.color = Color(startColor.r * over.r, startColor.g * over.g, startColor.b * over.b, startColor.a * over.a);
    ++i;
  }
  if (!emitting_) {
    // Emission has ended, so the system stops playing once its last particle dies.
    if (particles_.empty()) playing_ = false;
    return;
  }
  // Emission over the cycle: bursts at their times, the rate in between.
  const float previous = time_;
  time_ += dt;
  const float cycleEnd = std::max(duration, 1e-3f);
  // The cap keeps a one-shot system from emitting by rate beyond its duration.
  float emitUntil = std::min(time_, cycleEnd);
  // The fraction is carried over so that short steps still add up: at rate 10 and dt 0.25, the
  // debt of 2.5 spawns 2, and the 0.5 left makes the next step spawn 3.
  emitDebt_ += rateOverTime * std::max(0.0f, emitUntil - std::min(previous, cycleEnd));
  const int byRate = static_cast<int>(emitDebt_);
  emitDebt_ -= static_cast<float>(byRate);
  Spawn(byRate);
  while (nextBurst_ < bursts.size() && bursts[nextBurst_].time <= emitUntil) {
    Spawn(bursts[nextBurst_].count);
    ++nextBurst_;
  }
  if (time_ >= cycleEnd) {
    if (looping) {
      // Keeping the overshoot holds the cycle's rhythm: with duration 5, time 5.25 becomes 0.25.
      // Bursts due by then fire now, and nextBurst_ moves past them so the next step does not
      // repeat them.
      time_ -= cycleEnd;
      nextBurst_ = 0;
      while (nextBurst_ < bursts.size() && bursts[nextBurst_].time <= time_) {
        Spawn(bursts[nextBurst_].count);
        ++nextBurst_;
      }
    } else {
      emitting_ = false;
      if (particles_.empty()) playing_ = false;
    }
  }
}

}  // namespace engine
