#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneEvent.h"
#include "engine/core/Types.h"
#include "engine/tween/Tween.h"

namespace engine {

class GameObject;

// A tween authored in the scene: what it animates, from where to where, over how long and with
// which ease. Restart goes back to the start and plays; Rewind goes back to the start and stops.
class TweenAnimation : public Component {
 public:
  enum class Kind { Move, LocalMove, Scale, LocalRotate, Fade, Color };

  Kind kind = Kind::Scale;
  // The animated object; its own object when unset. Fade and Color drive the first component of
  // it that takes a colour (an image or a text).
  Ref<GameObject> target;
  // Vectors for moves, scales and rotations (x, y, z); alpha in x for Fade; r, g, b, a for Color.
  Vector4 from{0};
  Vector4 to{1, 1, 1, 1};
  // Without an authored start the value the target has when the animation is created is used.
  bool useFrom = true;
  bool relative = false;  // `to` is an offset from the start value
  float duration = 1;
  float delay = 0;
  Ease ease = kDefaultEase;
  float overshoot = kDefaultOvershoot;
  int loops = 1;  // -1 for ever
  LoopType loopType = LoopType::Restart;
  bool autoPlay = false;      // play once when the object starts
  bool unscaledTime = false;  // real time instead of game time
  int id = -1;                // a tween id for Tween::Kill, or -1 for none
  SceneEvent<> onComplete;

  void Restart();
  void Rewind();
  bool IsPlaying() const { return tween_.IsActive(); }

  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  bool WantsFrameHooks() const override { return false; }

 private:
  // A target was set and has been destroyed since: the animation does nothing.
  bool TargetGone() const { return static_cast<bool>(target.GetId()) && !target.Get(); }
  Transform* TargetTransform() const;
  ColorTweenTarget* TargetColor() const;
  Vector4 Current() const;
  void Set(const Vector4& value);

  Tweener tween_;
};

}  // namespace engine
