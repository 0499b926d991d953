#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Types.h"

namespace engine {

class Material;

struct ParticleBurst {
  float time = 0;  // seconds into the cycle
  int count = 10;
};

enum class ParticleShape { Cone, Sphere };
enum class ParticleSpace { Local, World };
// Billboard: square quads facing the camera. Stretched: quads drawn along each particle's motion,
// trailing behind it and turned to the camera about that line (streaks, sparks, rain).
enum class ParticleRenderMode { Billboard, Stretched };

// Particles simulated on the CPU and drawn as camera-facing quads. Playing emits by rate and bursts
// over `duration` (again and again when looping); a system stops once it no longer emits and its
// last particle has died. Advanced by the render module after the updates of the frame.
// A system simulated in local space lives in its transform's units: positions, speeds and sizes
// all scale with the object.
class ParticleSystem : public Component {
 public:
  struct Particle {
    Vector3 position{0, 0, 0};
    Vector3 velocity{0, 0, 0};
    float age = 0, lifetime = 1, size = 1;
    Color color = Color::White();
  };

  ParticleSystem() = default;
  ParticleSystem(const ParticleSystem& other);
  bool WantsFrameHooks() const override { return false; }

  float duration = 5;
  bool looping = true;
  bool playOnAwake = true;  // plays each time the object becomes active
  float startLifetime = 5;
  float startSpeed = 5;
  float startSize = 1;
  Color startColor = Color::White();
  float gravityModifier = 0;  // times 9.81 units/s^2 downwards
  int maxParticles = 1000;
  ParticleSpace simulationSpace = ParticleSpace::World;
  bool useUnscaledTime = false;

  float rateOverTime = 10;  // particles per second while emitting
  std::vector<ParticleBurst> bursts;

  ParticleShape shape = ParticleShape::Cone;
  float shapeAngle = 25;  // cone half angle, degrees; the cone opens along the transform's forward
  float shapeRadius = 1;
  float shapeArc = 360;            // cone: the part of the circle emitted from, degrees from local +x towards +y
  float shapeRadiusThickness = 1;  // cone: 1 emits over the whole disc, 0 from its rim only

  ParticleRenderMode renderMode = ParticleRenderMode::Billboard;
  // Stretched: a quad `size` wide and size x lengthScale + speed x speedScale long.
  float lengthScale = 2;
  float speedScale = 0;

  // Linear over each particle's life, multiplying the start values.
  float sizeOverLifetimeStart = 1, sizeOverLifetimeEnd = 1;
  Color colorOverLifetimeStart = Color::White(), colorOverLifetimeEnd = Color::White();

  std::shared_ptr<Material> material;  // null: the built-in soft white particle
  uint32_t randomSeed = 0;             // 0: derived from the instance id

  void Play();
  void Stop(bool clear = false);  // stops emitting; live particles finish unless cleared
  void Clear();
  void Emit(int count);
  void Simulate(float deltaTime);  // advances by hand (the frame does it when playing)

  bool IsPlaying() const { return playing_; }
  bool IsEmitting() const { return emitting_; }
  bool IsStopped() const { return !playing_ && particles_.empty(); }
  bool IsAlive() const { return playing_ || !particles_.empty(); }
  int ParticleCount() const { return static_cast<int>(particles_.size()); }
  float Time() const { return time_; }
  const std::vector<Particle>& Particles() const { return particles_; }

  void OnEnable() override;
  void OnDisable() override;

  static const std::vector<ParticleSystem*>& AllSystems();
  static const std::shared_ptr<Material>& DefaultMaterial();

 private:
  void Spawn(int count);
  float NextRandom();  // [0, 1)

  std::vector<Particle> particles_;
  bool playing_ = false, emitting_ = false;
  float time_ = 0, emitDebt_ = 0;
  size_t nextBurst_ = 0;
  uint64_t rng_ = 0;
  int listIndex_ = -1;
};

}  // namespace engine
