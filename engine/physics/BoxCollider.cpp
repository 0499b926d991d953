#include "engine/physics/BoxCollider.h"

#include <algorithm>

#include "engine/core/Transform.h"
#include "engine/physics/BulletConvert.h"

namespace engine {

BoxCollider::BoxCollider(const BoxCollider& other) : Collider(other), size_(other.size_), center_(other.center_) {
  shape_ = BuildShape();
}

void BoxCollider::SetSize(const Vector3& size) {
  if (size == size_) return;
  size_ = size;
  GeometryChanged();
}

void BoxCollider::SetCenter(const Vector3& center) {
  if (center == center_) return;
  center_ = center;
  GeometryChanged();
}

Bounds BoxCollider::GetBounds() const { return Bounds(center_, size_).Transformed(transform().LocalToWorldMatrix()); }

std::shared_ptr<btCollisionShape> BoxCollider::BuildShape() {
  return std::make_shared<btBoxShape>(btVector3(0.5f, 0.5f, 0.5f));
}

void BoxCollider::ApplyGeometry(btCollisionShape& shape, const Vector3& absScale) {
  // The scaled size goes straight into the box (no local scaling), with a margin that fits inside.
  auto& box = static_cast<btBoxShape&>(shape);
  const Vector3 half = glm::max(glm::abs(size_) * absScale * 0.5f, Vector3(1e-4f));
  // Half sizes of 0.5 give a margin of 0.04, and a thinnest half of 0.1 gives 0.025.
  const float margin = std::min(0.04f, 0.25f * std::min({half.x, half.y, half.z}));
  // The margin goes first because Bullet's setMargin adjusts the stored dimensions, which the next
  // line then overwrites.
  box.setMargin(margin);
  box.setImplicitShapeDimensions(bullet::ToBt(half) - btVector3(margin, margin, margin));
}

}  // namespace engine
