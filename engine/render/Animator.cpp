#include "engine/render/Animator.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/LiveList.h"

namespace engine {
namespace {
detail::LiveList<Animator>& Animators() {
  static detail::LiveList<Animator> list;
  return list;
}
constexpr float kTau = 6.2831853f;

Vector3 SafeAxis(const Vector3& axis) {
  const float len = glm::length(axis);
  // A zero-length axis falls back to up, as dividing by its length would give NaN.
  return len > 1e-6f ? axis / len : Vector3(0, 1, 0);
}
}  // namespace

Animator::Animator(const Animator& other)
    : Component(other),
      speed(other.speed),
      params_(other.params_),
      motions_(other.motions_),
      states_(other.motions_.size()) {
  // Room taken here, where zones are copied ahead of play, for what the copy fills in as it plays:
  // a rest placement per motion target and the parameters its motions read and its scripts set.
  rests_.reserve(motions_.size());
  params_.reserve(params_.size() + motions_.size() + kParamsSetInPlay);
}

void Animator::OnEnable() { Animators().Add(this, listIndex_); }
void Animator::OnDisable() {
  Animators().Remove(listIndex_, [](Animator* a) -> int& { return a->listIndex_; });
}
const std::vector<Animator*>& Animator::AllAnimators() { return Animators().Items(); }

Animator::Param* Animator::Find(std::string_view name) {
  for (Param& p : params_) {
    if (p.name == name) return &p;
  }
  return nullptr;
}
const Animator::Param* Animator::Find(std::string_view name) const {
  for (const Param& p : params_) {
    if (p.name == name) return &p;
  }
  return nullptr;
}
Animator::Param& Animator::Ensure(std::string_view name, Param::Type type) {
  if (Param* p = Find(name)) {
    // Setting a name with another type retypes the parameter, and getters of the old type then
    // report false or 0. The returned reference holds only until the next insertion.
    p->type = type;
    return *p;
  }
  params_.push_back(Param{std::string(name), type, 0});
  return params_.back();
}

void Animator::SetBool(std::string_view name, bool value) { Ensure(name, Param::Type::Bool).value = value ? 1.f : 0.f; }
bool Animator::GetBool(std::string_view name) const {
  const Param* p = Find(name);
  return p && p->type == Param::Type::Bool && p->value != 0;
}
void Animator::SetTrigger(std::string_view name) { Ensure(name, Param::Type::Trigger).value = 1; }
void Animator::ResetTrigger(std::string_view name) {
  if (Param* p = Find(name); p && p->type == Param::Type::Trigger) p->value = 0;
}
bool Animator::IsTriggerSet(std::string_view name) const {
  const Param* p = Find(name);
  return p && p->type == Param::Type::Trigger && p->value != 0;
}
void Animator::SetFloat(std::string_view name, float value) { Ensure(name, Param::Type::Float).value = value; }
float Animator::GetFloat(std::string_view name) const {
  const Param* p = Find(name);
  return p && p->type == Param::Type::Float ? p->value : 0.0f;
}
void Animator::SetInteger(std::string_view name, int value) {
  Ensure(name, Param::Type::Int).value = static_cast<float>(value);
}
int Animator::GetInteger(std::string_view name) const {
  const Param* p = Find(name);
  return p && p->type == Param::Type::Int ? static_cast<int>(p->value) : 0;
}

void Animator::AddMotion(AnimatorMotion motion) {
  motions_.push_back(std::move(motion));
  // Keeps one state per motion; motions already there keep their clocks.
  states_.resize(motions_.size());
}

Transform* Animator::TargetOf(const AnimatorMotion& motion) const {
  if (motion.target.empty()) return &transform();
  return transform().Find(motion.target);
}

void Animator::Advance(float deltaTime) {
  if (motions_.empty()) return;
  const float dt = deltaTime * speed;
  // Start and stop motions from the parameters; a trigger is consumed by the motions bound to it.
  for (size_t i = 0; i < motions_.size(); ++i) {
    const AnimatorMotion& m = motions_[i];
    MotionState& s = states_[i];
    if (m.when == AnimatorMotion::When::WhileBool) {
      const bool on = GetBool(m.parameter);
      // The clock restarts only when the bool turns on, so a Bob or Swing begins at sine 0, in the
      // rest placement.
      if (on && !s.running) s.time = 0;
      s.running = on;
    } else if (IsTriggerSet(m.parameter)) {
      s.running = true;
      s.finished = false;
      s.time = 0;
    }
  }
  // Triggers are cleared in a pass of their own, so that several motions bound to the same trigger
  // all start in this call.
  for (const AnimatorMotion& m : motions_) {
    if (m.when == AnimatorMotion::When::OnTrigger) ResetTrigger(m.parameter);
  }

  // Every target starts from its rest placement; active motions add to it in order.
  struct Pose {
    Transform* target;
    Vector3 position;
    Quaternion rotation;
    Vector3 scale;
    bool touched;
  };
  // Room for eight distinct targets per call; motions on a ninth are skipped.
  Pose poses[8];
  int poseCount = 0;
  for (size_t i = 0; i < motions_.size(); ++i) {
    const AnimatorMotion& m = motions_[i];
    MotionState& s = states_[i];
    Transform* target = TargetOf(m);
    if (!target) continue;
    // The rest placement of each target, taken the first time a motion meets it.
    Rest* rest = nullptr;
    for (auto& [ref, r] : rests_) {
      if (ref.Get() == target) rest = &r;
    }
    if (!rest) {
      rests_.emplace_back(Ref<Transform>(target),
                          Rest{target->GetLocalPosition(), target->GetLocalRotation(), target->GetLocalScale(), true});
      rest = &rests_.back().second;
    }
    Pose* pose = nullptr;
    for (int p = 0; p < poseCount; ++p) {
      if (poses[p].target == target) pose = &poses[p];
    }
    if (!pose) {
      if (poseCount == 8) continue;
      poses[poseCount] = Pose{target, rest->position, rest->rotation, rest->scale, false};
      pose = &poses[poseCount++];
    }
    if (!s.running && !s.finished) {
      // Back to rest once, when a motion ends; an idle animator leaves its targets alone.
      if (s.applied) pose->touched = true;
      s.applied = false;
      continue;
    }
    s.applied = true;
    if (s.running) s.time += dt;
    const Vector3 axis = SafeAxis(m.axis);
    // Progress from 0 to 1: at 0.5 s of a 2 s duration it is 0.25. A duration of zero or less
    // jumps straight to the end.
    const float oneShot = m.duration > 0 ? std::clamp(s.time / m.duration, 0.0f, 1.0f) : 1.0f;
    switch (m.kind) {
      case AnimatorMotion::Kind::Bob:
        pose->position += axis * (m.amount * std::sin(s.time * m.frequency * kTau));
        break;
      case AnimatorMotion::Kind::Swing:
        // Multiplying on the right turns about the target's own axis as rest and earlier motions
        // left it.
        pose->rotation =
            pose->rotation * glm::angleAxis(glm::radians(m.amount * std::sin(s.time * m.frequency * kTau)), axis);
        break;
      case AnimatorMotion::Kind::Spin:
        pose->rotation = pose->rotation * glm::angleAxis(glm::radians(m.amount * s.time), axis);
        break;
      case AnimatorMotion::Kind::Move:
        pose->position += axis * (m.amount * oneShot);
        break;
      case AnimatorMotion::Kind::Turn:
        pose->rotation = pose->rotation * glm::angleAxis(glm::radians(m.amount * oneShot), axis);
        break;
      case AnimatorMotion::Kind::Scale:
        // The factor moves from 1 to amount: with amount 3 and progress 0.5 it is 1 + 2 * 0.5 = 2.
        pose->scale *= 1.0f + (m.amount - 1.0f) * oneShot;
        break;
    }
    pose->touched = true;
    // A one shot holds its end placement until it is triggered again.
    if (m.when == AnimatorMotion::When::OnTrigger && s.running && oneShot >= 1.0f) {
      s.running = false;
      s.finished = true;
    }
  }
  for (int p = 0; p < poseCount; ++p) {
    // Placements that no motion touched are not written, which leaves transforms moved by other
    // code as they are.
    if (!poses[p].touched) continue;
    poses[p].target->SetLocalPosition(poses[p].position);
    poses[p].target->SetLocalRotation(poses[p].rotation);
    poses[p].target->SetLocalScale(poses[p].scale);
  }
}

}  // namespace engine
