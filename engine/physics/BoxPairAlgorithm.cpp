#include "engine/physics/BoxPairAlgorithm.h"

#include <BulletCollision/CollisionDispatch/btBoxBoxDetector.h>

#include <new>

namespace engine::bullet {

bool BoxesOverlap(const btTransform& a, const btVector3& halfA, const btTransform& b, const btVector3& halfB,
                  btVector3* normalOnB, btScalar* depth) {
  const btMatrix3x3& basisA = a.getBasis();
  const btMatrix3x3& basisB = b.getBasis();
  const btVector3 offset = b.getOrigin() - a.getOrigin();
  btVector3 axisA[3], axisB[3];
  btScalar t[3], r[3][3], q[3][3];
  for (int i = 0; i < 3; ++i) {
    axisA[i] = basisA.getColumn(i);
    axisB[i] = basisB.getColumn(i);
  }
  for (int i = 0; i < 3; ++i) {
    t[i] = axisA[i].dot(offset);  // the offset in a's frame
    for (int j = 0; j < 3; ++j) {
      r[i][j] = axisA[i].dot(axisB[j]);
      q[i][j] = btFabs(r[i][j]);
    }
  }

  // Face axes: the shallowest overlap is the depth reported.
  btScalar shallowest = -BT_LARGE_FLOAT;
  btVector3 normal(0, 1, 0);
  for (int i = 0; i < 3; ++i) {
    const btScalar s = btFabs(t[i]) - (halfA[i] + halfB[0] * q[i][0] + halfB[1] * q[i][1] + halfB[2] * q[i][2]);
    if (s > 0) return false;
    if (s > shallowest) {
      shallowest = s;
      normal = t[i] > 0 ? -axisA[i] : axisA[i];
    }
  }
  for (int j = 0; j < 3; ++j) {
    const btScalar tb = axisB[j].dot(offset);
    const btScalar s = btFabs(tb) - (halfA[0] * q[0][j] + halfA[1] * q[1][j] + halfA[2] * q[2][j] + halfB[j]);
    if (s > 0) return false;
    if (s > shallowest) {
      shallowest = s;
      normal = tb > 0 ? -axisB[j] : axisB[j];
    }
  }

  *normalOnB = normal;
  *depth = -shallowest;

  // Boxes turned only by quarter turns against each other (the city's, and the volumes passing
  // it) have parallel edges: every edge axis is degenerate or one of the face axes already passed,
  // so the face axes have answered.
  constexpr btScalar kParallel = btScalar(1.0e-6);
  bool parallel = true;
  for (int i = 0; i < 3 && parallel; ++i) {
    for (int j = 0; j < 3; ++j) {
      if (q[i][j] > kParallel && q[i][j] < 1 - kParallel) {
        parallel = false;
        break;
      }
    }
  }
  if (parallel) return true;

  // Edge axes a_i x b_j, with the absolute rotation raised a little (as Bullet's box-box does) so
  // that nearly parallel edges, whose cross product is almost nothing, never separate by rounding.
  const btScalar fudge = btScalar(1.0e-5);
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) q[i][j] += fudge;
  }
  for (int i = 0; i < 3; ++i) {
    const int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
    for (int j = 0; j < 3; ++j) {
      // b's two other axes, lower index first: the sums run in the order Bullet's run.
      const int j1 = j == 0 ? 1 : 0, j2 = j == 2 ? 1 : 2;
      const btScalar distance = t[i2] * r[i1][j] - t[i1] * r[i2][j];
      const btScalar reach = halfA[i1] * q[i2][j] + halfA[i2] * q[i1][j] + halfB[j1] * q[i][j2] + halfB[j2] * q[i][j1];
      if (btFabs(distance) - reach > SIMD_EPSILON) return false;
    }
  }
  return true;
}

BoxPairAlgorithm::BoxPairAlgorithm(const btCollisionAlgorithmConstructionInfo& info,
                                   const btCollisionObjectWrapper* a, const btCollisionObjectWrapper* b)
    : btActivatingCollisionAlgorithm(info, a, b) {
  // When the dispatcher rules the pair out, the manifold stays null and processCollision returns
  // at once.
  if (m_dispatcher->needsCollision(a->getCollisionObject(), b->getCollisionObject())) {
    manifold_ = m_dispatcher->getNewManifold(a->getCollisionObject(), b->getCollisionObject());
  }
}

BoxPairAlgorithm::~BoxPairAlgorithm() {
  if (manifold_) m_dispatcher->releaseManifold(manifold_);
}

void BoxPairAlgorithm::processCollision(const btCollisionObjectWrapper* a, const btCollisionObjectWrapper* b,
                                        const btDispatcherInfo& info, btManifoldResult* result) {
  if (!manifold_) return;
  const auto* boxA = static_cast<const btBoxShape*>(a->getCollisionShape());
  const auto* boxB = static_cast<const btBoxShape*>(b->getCollisionShape());
  result->setPersistentManifold(manifold_);
  const bool trigger = !a->getCollisionObject()->hasContactResponse() || !b->getCollisionObject()->hasContactResponse();
  if (!trigger) {
    manifold_->clearManifold();
    btDiscreteCollisionDetectorInterface::ClosestPointInput input;
    input.m_maximumDistanceSquared = BT_LARGE_FLOAT;
    input.m_transformA = a->getWorldTransform();
    input.m_transformB = b->getWorldTransform();
    btBoxBoxDetector detector(boxA, boxB);
    detector.getClosestPoints(input, *result, info.m_debugDraw);
    return;
  }
  btVector3 normal;
  btScalar depth = 0;
  if (!BoxesOverlap(a->getWorldTransform(), boxA->getHalfExtentsWithMargin(), b->getWorldTransform(),
                    boxB->getHalfExtentsWithMargin(), &normal, &depth)) {
    manifold_->clearManifold();
    return;
  }
  // Straight into the manifold: the result's contact bookkeeping (local points, matching against
  // kept points, friction and restitution) serves a solver that never sees a trigger pair. A pair
  // that stays touching rewrites its one point where it is.
  const btVector3 between = (a->getWorldTransform().getOrigin() + b->getWorldTransform().getOrigin()) * btScalar(0.5);
  if (manifold_->getNumContacts() == 1) {
    btManifoldPoint& kept = manifold_->getContactPoint(0);
    kept.m_normalWorldOnB = normal;
    kept.m_distance1 = -depth;
    kept.m_positionWorldOnA = between;
    kept.m_positionWorldOnB = between;
    return;
  }
  manifold_->clearManifold();
  btManifoldPoint point(btVector3(0, 0, 0), btVector3(0, 0, 0), normal, -depth);
  point.m_positionWorldOnA = between;
  point.m_positionWorldOnB = between;
  manifold_->addManifoldPoint(point);
}

void BoxPairAlgorithm::getAllContactManifolds(btManifoldArray& manifolds) {
  if (manifold_) manifolds.push_back(manifold_);
}

btCollisionAlgorithm* BoxPairAlgorithm::CreateFunc::CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& info,
                                                                             const btCollisionObjectWrapper* a,
                                                                             const btCollisionObjectWrapper* b) {
  // The memory belongs to the dispatcher, so the object is built in place and must go back through
  // the dispatcher, not through delete.
  void* memory = info.m_dispatcher1->allocateCollisionAlgorithm(static_cast<int>(sizeof(BoxPairAlgorithm)));
  return new (memory) BoxPairAlgorithm(info, a, b);
}

}  // namespace engine::bullet
