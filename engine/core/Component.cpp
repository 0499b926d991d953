/*
 * Passes a component's state changes and coroutine requests on to the current Runtime, which must
 * exist by then.
 */
#include "engine/core/Component.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"

namespace engine {

// The owner, clone function, lifecycle flags, list positions and coroutines keep their defaults,
// so a copy starts unattached and not yet awoken.
Component::Component(const Component& other)
    : Object(other), enabled_(other.enabled_), hookMask_(other.hookMask_), contactHooks_(other.contactHooks_) {}

Component::~Component() = default;

Transform& Component::transform() const { return gameObject_->transform(); }

void Component::SetEnabled(bool value) {
  if (enabled_ == value) return;
  enabled_ = value;
  // Before attachment only the flag is stored.
  if (gameObject_) Runtime::Current().OnEnabledChanged(*this);
}

CoroutineHandle Component::StartCoroutine(Coroutine coroutine) {
  return Runtime::Current().Scheduler().Start(*this, std::move(coroutine));
}

void Component::StopCoroutine(CoroutineHandle handle) { Runtime::Current().Scheduler().Stop(handle); }

void Component::StopAllCoroutines() { Runtime::Current().Scheduler().StopAll(*this); }

}  // namespace engine
