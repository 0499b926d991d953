#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Types.h"

namespace engine {

class Transform;

// A procedural motion bound to an animator parameter: it runs while a bool is true, or once each
// time a trigger is set (consuming the trigger). Motions move the target's local placement relative
// to the rest placement it had when the animator first ran.
struct AnimatorMotion {
  enum class When { WhileBool, OnTrigger };
  enum class Kind {
    Bob,    // position oscillates along axis: amount units, frequency Hz
    Swing,  // rotation oscillates about axis: amount degrees, frequency Hz
    Spin,   // rotates about axis: amount degrees per second
    Move,   // one shot: moves by axis * amount over duration
    Turn,   // one shot: rotates amount degrees about axis over duration
    Scale,  // one shot: scales by the factor amount over duration
  };
  std::string parameter;
  When when = When::WhileBool;
  Kind kind = Kind::Bob;
  Vector3 axis{0, 1, 0};
  float amount = 1;
  float frequency = 1;
  float duration = 1;
  std::string target;  // name of a direct child to move; empty for the animator's own object
};

// Bool, trigger, float and integer parameters, plus the motions bound to them. A trigger stays set
// until a motion consumes it or ResetTrigger clears it. Advanced by the render module after the
// updates of the frame.
class Animator : public Component {
 public:
  Animator() = default;
  Animator(const Animator& other);
  bool WantsFrameHooks() const override { return false; }

  void SetBool(std::string_view name, bool value);
  bool GetBool(std::string_view name) const;
  void SetTrigger(std::string_view name);
  void ResetTrigger(std::string_view name);
  bool IsTriggerSet(std::string_view name) const;
  void SetFloat(std::string_view name, float value);
  float GetFloat(std::string_view name) const;
  void SetInteger(std::string_view name, int value);
  int GetInteger(std::string_view name) const;

  float speed = 1;
  void AddMotion(AnimatorMotion motion);
  const std::vector<AnimatorMotion>& Motions() const { return motions_; }

  void Advance(float deltaTime);

  void OnEnable() override;
  void OnDisable() override;
  static const std::vector<Animator*>& AllAnimators();

 private:
  struct Param {
    std::string name;
    enum class Type { Bool, Trigger, Float, Int } type;
    float value = 0;
  };
  struct Rest {
    Vector3 position{0, 0, 0};
    Quaternion rotation{1, 0, 0, 0};
    Vector3 scale{1, 1, 1};
    bool captured = false;
  };
  struct MotionState {
    float time = 0;
    bool running = false;   // a one shot in progress or a bool motion on
    bool finished = false;  // a one shot that reached its end and holds it
    bool applied = false;   // moved its target last frame
  };
  Param* Find(std::string_view name);
  const Param* Find(std::string_view name) const;
  Param& Ensure(std::string_view name, Param::Type type);
  Transform* TargetOf(const AnimatorMotion& motion) const;

  static constexpr size_t kParamsSetInPlay = 2;
  std::vector<Param> params_;
  std::vector<AnimatorMotion> motions_;
  std::vector<MotionState> states_;
  std::vector<std::pair<Ref<Transform>, Rest>> rests_;
  int listIndex_ = -1;
};

}  // namespace engine
