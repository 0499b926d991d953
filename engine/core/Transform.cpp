/*
 * Places objects in a parent-child tree. The local position, rotation and scale are what is
 * stored; the world matrix is a cache, rebuilt on the next read after MarkDirty has flagged it.
 * World-space setters convert their value into the parent's space and go through the local
 * setters, which do the flagging. Code that writes the local fields directly, as SetParent does,
 * must call MarkDirty itself.
 */
#include "engine/core/Transform.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/GameObject.h"

namespace engine {

// Only the local placement is copied, not the parent or child links, so a copy has to be attached
// with SetParent.
Transform::Transform(const Transform& other)
    : Component(other),
      localPosition_(other.localPosition_),
      localRotation_(other.localRotation_),
      localScale_(other.localScale_) {}

// Unlinks in both directions so that neither the parent nor the children keep a pointer to this
// transform; the children are not destroyed here.
Transform::~Transform() {
  if (parent_) {
    auto& siblings = parent_->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
  }
  for (Transform* child : children_) child->parent_ = nullptr;
}

// Goes through the whole subtree, since each child's world matrix contains its parent's. It does
// not stop at nodes already dirty, so version_ moves on with every change.
void Transform::MarkDirty() {
  worldDirty_ = true;
  ++version_;
  for (Transform* child : children_) child->MarkDirty();
}

void Transform::SetLocalPosition(const Vector3& value) {
  localPosition_ = value;
  MarkDirty();
}

void Transform::SetLocalRotation(const Quaternion& value) {
  localRotation_ = glm::normalize(value);
  MarkDirty();
}

void Transform::SetLocalScale(const Vector3& value) {
  localScale_ = value;
  MarkDirty();
}

const Matrix4& Transform::LocalToWorldMatrix() const {
  if (worldDirty_) {
    // Applies scale first, then rotation, then translation: with scale 2, no rotation and position
    // x 1, a local point at x 3 lands at x 7.
    Matrix4 local = glm::translate(Matrix4(1), localPosition_) * glm::mat4_cast(localRotation_) *
                    glm::scale(Matrix4(1), localScale_);
    world_ = parent_ ? parent_->LocalToWorldMatrix() * local : local;
    worldDirty_ = false;
  }
  return world_;
}

Matrix4 Transform::WorldToLocalMatrix() const { return glm::inverse(LocalToWorldMatrix()); }

Vector3 Transform::GetPosition() const { return Vector3(LocalToWorldMatrix()[3]); }

void Transform::SetPosition(const Vector3& value) {
  SetLocalPosition(parent_ ? parent_->InverseTransformPoint(value) : value);
}

Quaternion Transform::GetRotation() const {
  // Built from the quaternions up the chain, not taken out of the world matrix, where scale is
  // mixed in.
  return parent_ ? glm::normalize(parent_->GetRotation() * localRotation_) : localRotation_;
}

void Transform::SetRotation(const Quaternion& value) {
  SetLocalRotation(parent_ ? glm::inverse(parent_->GetRotation()) * value : value);
}

void Transform::SetPositionAndRotation(const Vector3& position, const Quaternion& rotation) {
  SetPosition(position);
  SetRotation(rotation);
}

Vector3 Transform::GetLossyScale() const {
  if (!parent_) return localScale_;
  // The world matrix's axes seen from the object's own world rotation: the lengths along its own
  // axes, whatever the turns between the levels (exact wherever the hierarchy has no skew).
  const glm::mat3 unrotated = glm::mat3_cast(glm::inverse(GetRotation())) * glm::mat3(LocalToWorldMatrix());
  return {unrotated[0][0], unrotated[1][1], unrotated[2][2]};
}

Vector3 Transform::TransformPoint(const Vector3& point) const {
  return Vector3(LocalToWorldMatrix() * Vector4(point, 1));
}

Vector3 Transform::InverseTransformPoint(const Vector3& point) const {
  return Vector3(WorldToLocalMatrix() * Vector4(point, 1));
}

Vector3 Transform::TransformDirection(const Vector3& direction) const { return GetRotation() * direction; }

Vector3 Transform::InverseTransformDirection(const Vector3& direction) const {
  return glm::inverse(GetRotation()) * direction;
}

void Transform::Translate(const Vector3& delta, Space relativeTo) {
  // A Self delta is turned but not scaled, so its length is in world units even under a scaled
  // parent.
  SetPosition(GetPosition() + (relativeTo == Space::Self ? TransformDirection(delta) : delta));
}

void Transform::Rotate(const Vector3& eulerDegrees, Space relativeTo) {
  const Quaternion q = EulerToQuaternion(eulerDegrees);
  if (relativeTo == Space::Self) {
    // Multiplying on the right turns about the object's own axes; on the left, as below, about the
    // world's.
    SetLocalRotation(localRotation_ * q);
  } else {
    SetRotation(q * GetRotation());
  }
}

void Transform::LookAt(const Vector3& worldPoint, const Vector3& worldUp) {
  const Vector3 dir = worldPoint - GetPosition();
  // A target closer than about 1e-6 units gives no usable direction, so the rotation stays as it
  // is.
  if (glm::dot(dir, dir) < 1e-12f) return;
  const Vector3 f = glm::normalize(dir);
  Vector3 r = glm::cross(worldUp, f);
  // Looking straight along worldUp makes the cross product vanish, so the right axis is taken from
  // kForward instead.
  if (glm::dot(r, r) < 1e-12f) r = glm::cross(kForward, f);
  r = glm::normalize(r);
  const Vector3 u = glm::cross(f, r);
  glm::mat3 m(r, u, f);  // columns: right, up, forward
  SetRotation(glm::quat_cast(m));
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
  if (parent == parent_ || parent == this) return;
  if (parent && parent->IsChildOf(*this)) return;  // would make a cycle
  // Read before the links change, because afterwards the same calls would answer for the new
  // parent.
  const Matrix4 world = LocalToWorldMatrix();
  const Quaternion worldRotation = GetRotation();
  const Vector3 worldScale = GetLossyScale();
  if (parent_) {
    auto& siblings = parent_->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
  }
  parent_ = parent;
  if (parent_) parent_->children_.push_back(this);
  if (worldPositionStays) {
    // A child at world x 5 put under an unturned, unscaled parent at x 2 gets local x 3. Without
    // worldPositionStays the local values are kept and the object moves with its new parent.
    localPosition_ = parent_ ? parent_->InverseTransformPoint(Vector3(world[3])) : Vector3(world[3]);
    localRotation_ = parent_ ? glm::normalize(glm::inverse(parent_->GetRotation()) * worldRotation) : worldRotation;
    // The scale that gives back the same world matrix under the new parent.
    const glm::mat3 parentLinear = parent_ ? glm::mat3(parent_->LocalToWorldMatrix()) : glm::mat3(1);
    if (std::abs(glm::determinant(parentLinear)) > 1e-18f) {
      const glm::mat3 local = glm::inverse(parentLinear) * glm::mat3(world);
      // With the rotation taken out, the scale is left on the diagonal: world scale 2 under a
      // parent of scale 4 gives 0.5. Skew off the diagonal is dropped.
      const glm::mat3 unrotated = glm::mat3_cast(glm::inverse(localRotation_)) * local;
      localScale_ = {unrotated[0][0], unrotated[1][1], unrotated[2][2]};
    } else {
      // A parent flattened to nothing: no scale under it can give the placement back.
      const Vector3 parentScale = parent_->GetLossyScale();
      // Reached only with a parent, as the identity used without one has determinant 1. The floor
      // keeps the division finite: world scale 1 over a parent scale of 0 gives 1000000.
      localScale_ = worldScale / glm::max(glm::abs(parentScale), Vector3(1e-6f));
    }
  }
  MarkDirty();
  // A transform without a parent counts as having an active one. This runs before OnParentChanged,
  // which then finds links, placement and active state settled.
  gameObject().UpdateActiveInHierarchy(parent_ ? parent_->gameObject().activeInHierarchy() : true);
  OnParentChanged(worldPositionStays);
}

int Transform::GetSiblingIndex() const {
  if (!parent_) return 0;
  const auto& s = parent_->children_;
  return static_cast<int>(std::find(s.begin(), s.end(), this) - s.begin());
}

// The index counts positions after this transform is taken out: in A, B, C, moving A to 1 gives B,
// A, C. Values out of range are clamped to the ends.
void Transform::SetSiblingIndex(int index) {
  if (!parent_) return;
  auto& s = parent_->children_;
  s.erase(std::remove(s.begin(), s.end(), this), s.end());
  index = std::clamp(index, 0, static_cast<int>(s.size()));
  s.insert(s.begin() + index, this);
  OnParentChanged(false);
}

void Transform::SetAsLastSibling() {
  // One past the last valid index, which the clamp brings back: with three children, 3 becomes 2.
  if (parent_) SetSiblingIndex(static_cast<int>(parent_->children_.size()));
}

// A transform counts as a child of itself.
bool Transform::IsChildOf(const Transform& ancestor) const {
  for (const Transform* t = this; t; t = t->parent_) {
    if (t == &ancestor) return true;
  }
  return false;
}

// Searches direct children only and returns the first match in sibling order.
Transform* Transform::Find(std::string_view childName) const {
  for (Transform* child : children_) {
    if (child->gameObject().name == childName) return child;
  }
  return nullptr;
}

Transform* Transform::Root() {
  Transform* t = this;
  while (t->parent_) t = t->parent_;
  return t;
}

}  // namespace engine
