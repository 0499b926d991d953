/*
 * Plays one authored tween on the target by treating its value as a Vector4 whose meaning follows
 * kind. Awake fills in a start value where none was authored, and Restart, called by Start or from
 * outside, writes that value and hands the run to Tween. The handle of the run is the shared
 * state: Restart, Rewind and OnDestroy kill it before anything else.
 */
#include "engine/tween/TweenAnimation.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace engine {

// Falls back to the component's own object for a destroyed target as well as an unset one, so
// callers check TargetGone first; otherwise the animation would move its own object instead.
Transform* TweenAnimation::TargetTransform() const {
  GameObject* object = target.Get();
  return object ? &object->transform() : &transform();
}

ColorTweenTarget* TweenAnimation::TargetColor() const {
  const GameObject& object = target ? *target : gameObject();
  for (const auto& c : object.Components()) {
    if (auto* colored = dynamic_cast<ColorTweenTarget*>(c.get())) return colored;
  }
  return nullptr;
}

Vector4 TweenAnimation::Current() const {
  Transform& t = *TargetTransform();
  switch (kind) {
    case Kind::Move:
      return Vector4(t.GetPosition(), 0);
    case Kind::LocalMove:
      return Vector4(t.GetLocalPosition(), 0);
    case Kind::Scale:
      return Vector4(t.GetLocalScale(), 0);
    case Kind::LocalRotate:
      return Vector4(t.GetLocalEulerAngles(), 0);
    case Kind::Fade: {
      ColorTweenTarget* c = TargetColor();
      return Vector4(c ? c->GetTweenColor().a : 0.0f, 0, 0, 0);
    }
    case Kind::Color: {
      ColorTweenTarget* c = TargetColor();
      const Color col = c ? c->GetTweenColor() : Color::Clear();
      return Vector4(col.r, col.g, col.b, col.a);
    }
  }
  return Vector4(0);
}

void TweenAnimation::Set(const Vector4& v) {
  Transform& t = *TargetTransform();
  switch (kind) {
    case Kind::Move:
      t.SetPosition(Vector3(v));
      break;
    case Kind::LocalMove:
      t.SetLocalPosition(Vector3(v));
      break;
    case Kind::Scale:
      t.SetLocalScale(Vector3(v));
      break;
    case Kind::LocalRotate:
      t.SetLocalEulerAngles(Vector3(v));
      break;
    case Kind::Fade:
      if (ColorTweenTarget* c = TargetColor()) {
        Color col = c->GetTweenColor();
        col.a = v.x;
        c->SetTweenColor(col);
      }
      break;
    case Kind::Color:
      if (ColorTweenTarget* c = TargetColor()) c->SetTweenColor({v.x, v.y, v.z, v.w});
      break;
  }
}

void TweenAnimation::Awake() {
  if (!useFrom && !TargetGone()) {
    // Captured once and kept, so each later Restart begins from this value and not from where the
    // last run left the target.
    from = Current();
    useFrom = true;
  }
}

void TweenAnimation::Start() {
  if (autoPlay) Restart();
}

void TweenAnimation::Rewind() {
  tween_.Kill();
  if (TargetGone()) return;
  Set(from);
}

void TweenAnimation::Restart() {
  // Killed without completing: the old run neither jumps to its end nor raises onComplete, and two
  // runs never drive the target together.
  tween_.Kill();
  if (TargetGone()) return;
  // The tween reads its start value at its first step, so the value has to be in place by then.
  // During a delay the target already shows it.
  Set(from);
  // The offset is resolved here and the tween gets an absolute end: from.x 2 with to.x 3 ends at
  // 5.
  const Vector4 end = relative ? from + to : to;
  Transform& t = *TargetTransform();
  switch (kind) {
    case Kind::Move:
      tween_ = Tween::Move(t, Vector3(end), duration);
      break;
    case Kind::LocalMove:
      tween_ = Tween::LocalMove(t, Vector3(end), duration);
      break;
    case Kind::Scale:
      tween_ = Tween::Scale(t, Vector3(end), duration);
      break;
    case Kind::LocalRotate:
      tween_ = Tween::LocalRotate(t, Vector3(end), duration);
      break;
    case Kind::Fade:
    case Kind::Color: {
      ColorTweenTarget* c = TargetColor();
      // With nothing to colour, tween_ stays the killed handle, so IsPlaying is false and
      // onComplete is not raised.
      if (!c) return;
      tween_ = kind == Kind::Fade ? Tween::Fade(*c, end.x, duration)
                                  : Tween::ColorTo(*c, {end.x, end.y, end.z, end.w}, duration);
      break;
    }
  }
  tween_.SetEase(ease, overshoot).SetDelay(delay).SetLoops(loops, loopType).SetUpdate(unscaledTime);
  if (id >= 0) tween_.SetId(id);
  // The callback holds a Ref instead of a bare this, so it finds null if the component is gone by
  // the time it runs.
  const Ref<TweenAnimation> self(this);
  tween_.OnComplete([self] {
    if (TweenAnimation* a = self.Get()) a->onComplete.Invoke();
  });
}

void TweenAnimation::OnDestroy() { tween_.Kill(); }

}  // namespace engine
