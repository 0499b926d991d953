/*
 * Holds a body's settings and forwards changes and forces to the Bullet body, which belongs to a
 * collider, not to this component. That collider is reached through `primary_`, so each call copes
 * with there being none. Mass and gravity changes go through the current world, while enabling,
 * disabling or switching the kinematic flag rebuilds the colliders. Velocities and forces are not
 * stored here: without a dynamic body they are dropped.
 */
#include "engine/physics/Rigidbody.h"

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BulletConvert.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

using bullet::FromBt;
using bullet::ToBt;

// Copies settings only. `primary_` stays unset, so the copy never drives the original's Bullet
// body.
Rigidbody::Rigidbody(const Rigidbody& other)
    : Component(other),
      mass_(other.mass_),
      drag_(other.drag_),
      angularDrag_(other.angularDrag_),
      isKinematic_(other.isKinematic_),
      useGravity_(other.useGravity_) {}

// Null unless the primary collider is alive, has a body and is in Dynamic mode; callers must test
// the result.
btRigidBody* Rigidbody::SimulatedBody() const {
  Collider* c = primary_.Get();
  return c && c->body_ && c->mode_ == Collider::Mode::Dynamic ? c->body_ : nullptr;
}

void Rigidbody::RefreshColliders() {
  PhysicsWorld* world = PhysicsWorld::Current();
  if (!world) return;
  // Keeps its storage between calls, one list per thread, hence the clear before each use.
  static thread_local std::vector<Collider*> colliders;
  colliders.clear();
  gameObject().GetComponentsInChildren<Collider>(colliders);
  // The collider on this object goes first, so that it becomes the simulated one.
  for (Collider* c : colliders) {
    if (c->IsInWorld() && &c->gameObject() == &gameObject()) world->Rebuild(*c);
  }
  for (Collider* c : colliders) {
    if (c->IsInWorld() && &c->gameObject() != &gameObject()) world->Rebuild(*c);
  }
}

void Rigidbody::OnEnable() { RefreshColliders(); }
void Rigidbody::OnDisable() { RefreshColliders(); }

void Rigidbody::SetMass(float mass) {
  mass_ = mass;
  if (PhysicsWorld* world = PhysicsWorld::Current()) world->UpdateMass(*this);
}

void Rigidbody::SetKinematic(bool value) {
  if (isKinematic_ == value) return;
  isKinematic_ = value;
  // While disabled only the flag is stored; OnEnable rebuilds the colliders with it later.
  if (isActiveAndEnabled()) RefreshColliders();
}

void Rigidbody::SetUseGravity(bool value) {
  useGravity_ = value;
  if (PhysicsWorld* world = PhysicsWorld::Current()) world->UpdateMass(*this);
}

void Rigidbody::SetDrag(float drag) {
  drag_ = drag;
  // Bullet sets both dampings in one call, so the unchanged one is passed again.
  if (btRigidBody* body = SimulatedBody()) body->setDamping(drag_, angularDrag_);
}

void Rigidbody::SetAngularDrag(float drag) {
  angularDrag_ = drag;
  if (btRigidBody* body = SimulatedBody()) body->setDamping(drag_, angularDrag_);
}

Vector3 Rigidbody::GetVelocity() const {
  Collider* c = primary_.Get();
  // Reads any body the primary collider has, without the Dynamic check the setter makes.
  return c && c->body_ ? FromBt(c->body_->getLinearVelocity()) : Vector3(0);
}

void Rigidbody::SetVelocity(const Vector3& velocity) {
  if (btRigidBody* body = SimulatedBody()) {
    body->setLinearVelocity(ToBt(velocity));
    // Setting a velocity does not wake a sleeping body, and a sleeping body would not move.
    body->activate(true);
  }
}

Vector3 Rigidbody::GetAngularVelocity() const {
  Collider* c = primary_.Get();
  return c && c->body_ ? FromBt(c->body_->getAngularVelocity()) : Vector3(0);
}

void Rigidbody::SetAngularVelocity(const Vector3& velocity) {
  if (btRigidBody* body = SimulatedBody()) {
    body->setAngularVelocity(ToBt(velocity));
    body->activate(true);
  }
}

void Rigidbody::AddForce(const Vector3& force, ForceMode mode) {
  btRigidBody* body = SimulatedBody();
  if (!body) return;
  const btVector3 f = ToBt(force);
  switch (mode) {
    case ForceMode::Force:
      body->applyCentralForce(f);
      break;
    case ForceMode::Acceleration:
      // Bullet divides by mass, so multiplying first cancels it: 3 on a mass of 2 applies a force
      // of 6 and accelerates by 3.
      body->applyCentralForce(f * body->getMass());
      break;
    case ForceMode::Impulse:
      body->applyCentralImpulse(f);
      break;
    case ForceMode::VelocityChange:
      body->applyCentralImpulse(f * body->getMass());
      break;
  }
  body->activate(true);
}

void Rigidbody::AddRelativeForce(const Vector3& force, ForceMode mode) {
  AddForce(transform().GetRotation() * force, mode);
}

void Rigidbody::AddTorque(const Vector3& torque, ForceMode mode) {
  btRigidBody* body = SimulatedBody();
  if (!body) return;
  const btVector3 t = ToBt(torque);
  // Brings the world-space inertia in line with the current rotation before it is read below.
  body->updateInertiaTensor();
  const btMatrix3x3& invInertia = body->getInvInertiaTensorWorld();
  switch (mode) {
    case ForceMode::Force:
      body->applyTorque(t);
      break;
    case ForceMode::Acceleration:
      // Inverting the inverse gives the inertia itself, which cancels Bullet's own division, as
      // mass does in AddForce.
      body->applyTorque(invInertia.inverse() * t);
      break;
    case ForceMode::Impulse:
      body->applyTorqueImpulse(t);
      break;
    case ForceMode::VelocityChange:
      body->setAngularVelocity(body->getAngularVelocity() + t);
      break;
  }
  body->activate(true);
}

void Rigidbody::AddRelativeTorque(const Vector3& torque, ForceMode mode) {
  AddTorque(transform().GetRotation() * torque, mode);
}

bool Rigidbody::IsSleeping() const {
  btRigidBody* body = SimulatedBody();
  // False when there is no dynamic body, so false does not prove that one is moving.
  return body && !body->isActive();
}

void Rigidbody::WakeUp() {
  if (btRigidBody* body = SimulatedBody()) body->activate(true);
}

}  // namespace engine
