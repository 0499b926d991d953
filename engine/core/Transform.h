#pragma once

#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Types.h"

namespace engine {

enum class Space { World, Self };

// Position, rotation and scale in a parent-child hierarchy. The world matrix is cached and
// recomputed when this transform or an ancestor changed.
class Transform : public Component {
 public:
  Transform() = default;
  Transform(const Transform& other);  // copies the local placement, not the hierarchy
  ~Transform() override;

  bool WantsFrameHooks() const override { return false; }

  // Local placement, relative to the parent.
  const Vector3& GetLocalPosition() const { return localPosition_; }
  const Quaternion& GetLocalRotation() const { return localRotation_; }
  const Vector3& GetLocalScale() const { return localScale_; }
  void SetLocalPosition(const Vector3& value);
  void SetLocalRotation(const Quaternion& value);
  void SetLocalScale(const Vector3& value);
  Vector3 GetLocalEulerAngles() const { return QuaternionToEuler(localRotation_); }
  void SetLocalEulerAngles(const Vector3& degrees) { SetLocalRotation(EulerToQuaternion(degrees)); }

  // World placement.
  Vector3 GetPosition() const;
  void SetPosition(const Vector3& value);
  Quaternion GetRotation() const;
  void SetRotation(const Quaternion& value);
  Vector3 GetEulerAngles() const { return QuaternionToEuler(GetRotation()); }
  void SetEulerAngles(const Vector3& degrees) { SetRotation(EulerToQuaternion(degrees)); }
  Vector3 GetLossyScale() const;
  void SetPositionAndRotation(const Vector3& position, const Quaternion& rotation);

  Vector3 Forward() const { return GetRotation() * kForward; }
  Vector3 Right() const { return GetRotation() * kRight; }
  Vector3 Up() const { return GetRotation() * kUp; }

  const Matrix4& LocalToWorldMatrix() const;
  Matrix4 WorldToLocalMatrix() const;
  Vector3 TransformPoint(const Vector3& point) const;
  Vector3 InverseTransformPoint(const Vector3& point) const;
  Vector3 TransformDirection(const Vector3& direction) const;
  Vector3 InverseTransformDirection(const Vector3& direction) const;

  void Translate(const Vector3& delta, Space relativeTo = Space::Self);
  void Rotate(const Vector3& eulerDegrees, Space relativeTo = Space::Self);
  void LookAt(const Vector3& worldPoint, const Vector3& worldUp = kUp);

  // Hierarchy.
  Transform* GetParent() const { return parent_; }
  // With worldPositionStays the object keeps its world placement; otherwise its local values.
  void SetParent(Transform* parent, bool worldPositionStays = true);
  int ChildCount() const { return static_cast<int>(children_.size()); }
  Transform* GetChild(int index) const { return children_.at(static_cast<size_t>(index)); }
  const std::vector<Transform*>& Children() const { return children_; }
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  void SetAsLastSibling();
  bool IsChildOf(const Transform& ancestor) const;
  Transform* Find(std::string_view childName) const;  // a direct child by name
  Transform* Root();

  // Grows whenever the world placement may have changed; cheap change detection for followers
  // such as colliders and renderers.
  uint64_t GetChangeVersion() const { return version_; }

 protected:
  // Hook for subclasses (interface rectangles) that must know when the parent or the sibling order
  // changed, and whether the change kept the world placement.
  virtual void OnParentChanged(bool /*worldPositionStays*/) {}

 private:
  friend class GameObject;
  friend class Runtime;
  void MarkDirty();

  Vector3 localPosition_{0, 0, 0};
  Quaternion localRotation_{1, 0, 0, 0};
  Vector3 localScale_{1, 1, 1};
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  mutable Matrix4 world_{1};
  mutable bool worldDirty_ = true;
  uint64_t version_ = 1;
};

}  // namespace engine
