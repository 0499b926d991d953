#pragma once

#include <cstdint>
#include <limits>
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Coroutine.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneEvent.h"
#include "engine/core/Types.h"
#include "meta/IncrementalDataBase.h"

namespace engine {
class AudioClip;
class AudioSource;
class BoxCollider;
class Collider;
class GameObject;
class Material;
class Mesh;
class MeshCollider;
class ParticleSystem;
class Rigidbody;
class SkinnedMeshRenderer;
class Texture2D;
class Transform;
struct Collision;
}  // namespace engine

// The player's wave. It travels along its heading by itself once the level starts, turns on
// sideways drags, and has one gameplay quantity, its size (0-100, more after upgrades), which the
// mesh, the trigger box, the crest and the scale follow. On land (the default) it starts full and
// shrinks steadily; on water it starts small and grows. At size zero it dies, which ends the level
// through the keyed event OnPlayerDied.
//
// Life: created (start geometry recorded) -> one frame later complete (sized, waiting: it turns and
// its texture scrolls, but it neither moves nor changes size) -> OnGameStarting (moving) -> dead or
// OnGameEnding (size visuals and collider refresh frozen).
class PlayerController : public engine::Component {
 public:
  // The scene's wave, set at creation.
  static inline engine::Ref<PlayerController> Instance;

  engine::Ref<IncrementalDataBase> sizeIncrementalValue;         // its value is an integer
  engine::Ref<IncrementalDataBase> speedIncrementalValue;        // its value is a real number
  engine::Ref<engine::SkinnedMeshRenderer> skinnedMeshRenderer;  // blend shape 0 shows the size
  engine::Ref<engine::ParticleSystem> speedlines;                // shown during rush mode
  std::shared_ptr<engine::Material> ownMaterial;                 // the renderer's own instance

  // What the camera is to feel, wired by the scene to the camera rig (which reads the wave, so
  // the wave does not reach back for it): a short shake on an impact (intensity, seconds), and the
  // long shake while the wave is hurt (true) and once it is not (false).
  engine::SceneEvent<float, float> onImpactShake;
  engine::SceneEvent<bool> onHurtShake;

  // Parameters
  float speedBaseMultiplier = 10;  // forward speed, units per second; raised at level start
  float sizeLevelMultiplier = 3;   // size per unit of the size upgrade value
  float speedLevelMultiplier = 2;  // speed per unit of the speed upgrade value
  float waveGrowingRatio = 5;      // growth per second on water
  float waveDecreasingRatio = 10;  // normal shrink per second
  float currentRushModeTime = 0;
  float currentWaveDecreasingRatio = 0;  // shrink per second in force

  // Rush Mode
  float rushModeDuration = 3;
  // Seconds of play after a rush before the combo may start another (0: as soon as it reaches
  // the next threshold). The first rush of a level never waits.
  float timeBetweenRushes = 0;
  float currentTimeSinceRush = std::numeric_limits<float>::infinity();
  std::shared_ptr<engine::Texture2D> normalTexture;  // "_BaseMap" as authored, read at completion
  std::shared_ptr<engine::Texture2D> rainbowTexture;
  std::shared_ptr<engine::Texture2D> emissionMap;

  // Collider
  engine::Ref<engine::BoxCollider> boxColliderTrigger;  // the contact volume
  engine::Ref<engine::MeshCollider> meshCollider;       // the solid body, added at completion
  engine::Vector3 maxColliderSize{0};                   // trigger box size at clamped size 100
  engine::Vector3 maxColliderPosition{0};               // trigger box centre at clamped size 100
  engine::Vector3 colliderSizeDifference{0};
  engine::Vector3 colliderPositionDifference{0};
  engine::Vector3 startBoxColliderScale{0};
  engine::Vector3 startBoxColliderPosition{0};

  // Other
  engine::Ref<engine::Transform> topOfWaveTransform;  // the crest, a child of the wave
  engine::Vector3 maxTopOfWavePosition{0};            // crest local position at clamped size 100
  engine::Vector3 startTopOfWavePosition{0};
  engine::Vector3 topOfWavePositionDifference{0};
  engine::Ref<engine::Rigidbody> ownRigidbody;  // looked up at creation; never driven by code
  engine::Vector3 startScale{1};
  bool canMove = false;
  bool isGrowingOnWater = false;
  bool gameIsOver = false;  // freezes the size visuals and the collider refresh
  float currentSize = 0;
  float maxSize = 100;
  bool isLongScreenshaking = false;  // an obstacle contact is in force (land)
  bool onLand = false;
  float currentTimeOnLand = 0;
  float timeBeforeStoppingBeingOnLand = 0.1f;
  engine::CoroutineHandle onLandCoroutine;
  bool isShrinking = false;
  float timeBeforeGrowingAgain = 0.1f;  // water: seconds after the last contact before growing again
  float currentTimeBeforeGrowingAgain = 0;
  float timeBeforeStoppingScreenShake = 0.1f;  // land: seconds after the last obstacle contact
  float currentTimeBeforeStoppingScreenShake = 0;
  engine::Ref<engine::Transform> ownTransform;
  int currentCombo = 0;
  int amountComboForRushMode = 25;
  float currentComboResetTime = 0;
  float timeToResetCombo = 2;
  float currentSizeMultiplierRushMode = 1;  // 1 to 2, rising during a rush
  bool isDamageBlinking = false;
  bool isInRushMode = false;
  bool needToIncreaseCombo = false;  // something was destroyed since the last frame

  // Sounds of the contacts, played through audioSource when the scene gives them.
  engine::Ref<engine::AudioSource> audioSource;
  std::shared_ptr<engine::AudioClip> breakSound;
  std::shared_ptr<engine::AudioClip> hitSound;
  std::shared_ptr<engine::AudioClip> coinSound;
  std::shared_ptr<engine::AudioClip> rushStartSound;

  static constexpr float kMaxAbsoluteX = 150;
  // When above zero, the x its sides keep within (its centre stays half its contact width inside,
  // so a wave of any size stays over what it can break); zero: its centre keeps within
  // kMaxAbsoluteX.
  float laneHalfWidth = 0;
  // Up to this size ratio the wave's scale grows with its size; past it with the size to
  // kLateGrowthPower, so a wave many Size steps up stays a wave in a city rather than filling it.
  static constexpr float kFullGrowthRatio = 3;
  static constexpr float kLateGrowthPower = 0.4f;
  static constexpr float kMaxYaw = 45;
  static constexpr float kDragPerDegree = 10;  // drag units per degree of turn
  static constexpr float kColliderRefreshPeriod = 0.1f;
  static constexpr float kDeathScaleDuration = 0.5f;
  static constexpr float kUpgradeEffectHeight = 0.35f;

  void Awake() override;
  void Start() override;
  void Update() override;
  void LateUpdate() override;
  void OnDestroy() override;

  // Level start: the wave moves; the speed upgrade is added once per scene load.
  void OnGameStarting();
  void OnGameEnding();
  // Turns the wave by delta.x / 10 degrees, within -45..45; delta.y is ignored.
  void Rotate(engine::Vector2 delta);
  void OnIncrementalValueBought(IncrementalDataBase* incrementalData);

  // The most combo steps a second of play gives: a wave breaking something every frame gains the
  // same size at any frame rate from this one up.
  static constexpr float kComboStepsPerSecond = 60;

  // Effective size / 100: not clamped, so above 1 after upgrades and in rush mode.
  float GetSizeRatio() const;
  // The size ratio the wave shows (its scale is 1 + 2 x this over its start scale): the ratio
  // itself up to kFullGrowthRatio, growing more slowly past it.
  static float ShownRatio(float sizeRatio);
  float GetShownRatio() const { return ShownRatio(GetSizeRatio()); }
  engine::Transform* GetTopOfWavePosition() const;
  // The trigger box (the contact volume), not the solid mesh collider.
  engine::BoxCollider* GetMeshCollider() const;

  // Size minus sizeReduction; at zero or below the wave dies (no guard: a dead wave is never
  // reduced again because every caller requires canMove).
  void ReduceSize(float sizeReduction);
  // Mesh weight, trigger box, crest, tiling and scale from the current size.
  void UpdateWaveSize();

  // Yaw in -180..180.
  static float WrapAngle(float degrees);

  // Contacts, combo and rush mode (PlayerControllerContacts.cpp).
  void OnTriggerEnter(engine::Collider& other) override;
  void OnTriggerStay(engine::Collider& other) override;
  void OnCollisionEnter(const engine::Collision& collision) override;
  void OnCollisionStay(const engine::Collision& collision) override;
  // Every fragmentable object as it breaks.
  void OnElementDestroyed(engine::GameObject& rigid);
  void ObstacleDestroyed();
  // Rush mode: double speed, size multiplier towards 2, rainbow texture, speed lines, obstacles
  // ignored. Started by the combo; public so tools can start one.
  void ActivateRushMode();
  void StopRushMode();

 private:
  // The |x| the wave's centre keeps within (see laneHalfWidth).
  float MaxAbsoluteX() const;
  engine::Coroutine CompleteOneFrameLater();
  engine::Coroutine RefreshCollider();
  void ApplySizeRecord();
  void OnSizeIncrementalValueBought();

  // The per-frame steps the contact code owns, in frame order (PlayerControllerContacts.cpp).
  void UpdateComboTimeout(float dt);
  void UpdateRushMode(float dt);
  // `dt`: the frame's time, which earns the wave the right to its next combo step.
  void ConsumeComboStep(float dt);
  // Combo steps earned and not yet taken (see ConsumeComboStep).
  float comboStepCredit_ = 1;

  void OnSolidContact(const engine::Collision& collision);
  void CollideWithObstacle(engine::GameObject& other);
  engine::Coroutine DamageBlink();
  void OnBreakingLand();
  engine::Coroutine OnLandReward();
  void PlaySound(const std::shared_ptr<engine::AudioClip>& clip);
  void PlayBreakSound();
  int64_t lastBreakSoundFrame_ = -1;

  int brokenObjectListener_ = 0;
  std::shared_ptr<engine::Mesh> bakedMesh_;
  const engine::Mesh* bakedFrom_ = nullptr;  // the deformed mesh last baked, and its version then
  uint64_t bakedVersion_ = 0;
};
