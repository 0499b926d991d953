/*
 * Ties a collider's life to the physics world: enabling registers it, disabling or destroying
 * removes it. While registered, changes to the trigger flag, size or shape are passed on to the
 * world that holds it.
 */
#include "engine/physics/Collider.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BulletConvert.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

Collider::Collider(const Collider& other) : Component(other), isTrigger_(other.isTrigger_) {}

Collider::~Collider() {
  if (world_) world_->Remove(*this);
}

void Collider::SetTrigger(bool value) {
  if (isTrigger_ == value) return;
  isTrigger_ = value;
  if (world_) world_->UpdateTriggerFlag(*this);
}

// Outside the world the stored reference is ignored.
Rigidbody* Collider::attachedRigidbody() const { return world_ ? rigidbody_.Get() : nullptr; }

Vector3 Collider::GetVelocity() const { return body_ ? bullet::FromBt(body_->getLinearVelocity()) : Vector3(0); }

void Collider::OnEnable() {
  if (PhysicsWorld* world = PhysicsWorld::Current()) world->Add(*this);
}

void Collider::OnDisable() {
  if (world_) world_->Remove(*this);
}

void Collider::GeometryChanged() {
  // Set even outside the world, so the change is still marked when the collider has no world to
  // tell.
  geometryDirty_ = true;
  if (world_) world_->MarkGeometryDirty(*this);
}

void Collider::ShapeReplaced() {
  // The body still points at the old shape until the world has swapped it.
  const std::shared_ptr<btCollisionShape> old = std::move(shape_);
  shape_ = BuildShape();
  geometryDirty_ = true;
  if (world_) {
    world_->ReplaceShape(*this);
  } else if (isActiveAndEnabled()) {
    // Reached when the collider is enabled but in no world, for instance because none was current
    // in OnEnable.
    if (PhysicsWorld* world = PhysicsWorld::Current()) world->Add(*this);
  }
}

}  // namespace engine
