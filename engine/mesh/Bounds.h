/*
 * Holds a box as centre and half size, so overlap tests reduce to comparing distances per axis,
 * while growing goes through the min and max corners and back.
 */
#pragma once

#include "engine/core/Types.h"

namespace engine {

// An axis-aligned box: centre and half size.
struct Bounds {
  Vector3 center{0, 0, 0};
  Vector3 extents{0, 0, 0};

  Bounds() = default;
  // Takes the full size, not the half: a size of (2, 4, 6) is stored as extents (1, 2, 3).
  Bounds(const Vector3& c, const Vector3& size) : center(c), extents(size * 0.5f) {}
  static Bounds FromMinMax(const Vector3& min, const Vector3& max) { return Bounds((min + max) * 0.5f, max - min); }

  Vector3 Min() const { return center - extents; }
  Vector3 Max() const { return center + extents; }
  Vector3 Size() const { return extents * 2.0f; }

  bool Contains(const Vector3& point) const {
    const Vector3 d = glm::abs(point - center);
    return d.x <= extents.x && d.y <= extents.y && d.z <= extents.z;
  }
  bool Intersects(const Bounds& other) const {
    // The boxes meet when the centres are no further apart on each axis than the summed half
    // sizes; touching counts.
    const Vector3 d = glm::abs(other.center - center);
    const Vector3 e = extents + other.extents;
    return d.x <= e.x && d.y <= e.y && d.z <= e.z;
  }
  void Encapsulate(const Vector3& point) { *this = FromMinMax(glm::min(Min(), point), glm::max(Max(), point)); }
  void Encapsulate(const Bounds& other) {
    *this = FromMinMax(glm::min(Min(), other.Min()), glm::max(Max(), other.Max()));
  }
  // The bounds of this box after a transform (all eight corners).
  Bounds Transformed(const Matrix4& m) const;
  bool operator==(const Bounds&) const = default;
};

}  // namespace engine
