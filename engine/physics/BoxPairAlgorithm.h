#pragma once

#include <btBulletCollisionCommon.h>
#include <BulletCollision/CollisionDispatch/btActivatingCollisionAlgorithm.h>

namespace engine::bullet {

// Whether two boxes overlap, touching included, by the separating-axis test over their 15 axes,
// with Bullet's own box-box thresholds (near-parallel edges cannot separate by rounding). On
// overlap, *depth is the least penetration along the six face axes and *normalOnB that axis,
// pointing from b towards a.
bool BoxesOverlap(const btTransform& a, const btVector3& halfA, const btTransform& b, const btVector3& halfB,
                  btVector3* normalOnB, btScalar* depth);

// Box against box. A solid pair gets Bullet's full box-box contacts. A pair with a trigger (a body
// without contact response) is only ever told whether the boxes touch, never where, so the
// separating-axis test answers for it at a fraction of the cost and reports a single point (midway
// between the centres, at the face-axis depth). The choice is made each step, so a collider that
// becomes a trigger or stops being one is handled at once. Like Bullet's box-box, no contact
// survives from one step to the next (a trigger pair that stays touching has its one point
// rewritten in place rather than made anew).
class BoxPairAlgorithm : public btActivatingCollisionAlgorithm {
 public:
  BoxPairAlgorithm(const btCollisionAlgorithmConstructionInfo& info, const btCollisionObjectWrapper* a,
                   const btCollisionObjectWrapper* b);
  ~BoxPairAlgorithm() override;
  BoxPairAlgorithm(const BoxPairAlgorithm&) = delete;
  BoxPairAlgorithm& operator=(const BoxPairAlgorithm&) = delete;

  void processCollision(const btCollisionObjectWrapper* a, const btCollisionObjectWrapper* b,
                        const btDispatcherInfo& info, btManifoldResult* result) override;
  btScalar calculateTimeOfImpact(btCollisionObject*, btCollisionObject*, const btDispatcherInfo&,
                                 btManifoldResult*) override {
    return 1;
  }
  void getAllContactManifolds(btManifoldArray& manifolds) override;

  struct CreateFunc : btCollisionAlgorithmCreateFunc {
    btCollisionAlgorithm* CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& info,
                                                   const btCollisionObjectWrapper* a,
                                                   const btCollisionObjectWrapper* b) override;
  };

 private:
  btPersistentManifold* manifold_ = nullptr;
};

}  // namespace engine::bullet
