#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <stdexcept>

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxPairAlgorithm.h"
#include "engine/physics/BulletConvert.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsAllocator.h"
#include "engine/physics/Rigidbody.h"

// Bullet's memory comes from the physics allocator from the very first block: this runs before any
// other constructor of the program, and this file is linked wherever physics runs.
__attribute__((constructor(101))) static void InstallPhysicsAllocator() { engine::PhysicsAllocator::Install(); }

namespace engine {

using bullet::FromBt;
using bullet::ToBt;

namespace {

PhysicsWorld* g_currentWorld = nullptr;

// Contact points closer than this count as touching (Bullet keeps points a little apart too).
constexpr float kContactOffset = 0.005f;
constexpr float kMaxRayDistance = 1.0e5f;
// Solver iterations, the usual game-engine default: enough for bodies resting on each other.
constexpr int kSolverRounds = 6;

bool IsValidLayer(int layer) { return layer >= 0 && layer < 32; }

// Broadphase pair filter: the layer matrix (through the proxies' group and mask), no pairs between
// two static colliders, none between colliders of the same rigid body.
struct PairFilter : btOverlapFilterCallback {
  bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
    if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask)) return false;
    if (!(p1->m_collisionFilterGroup & p0->m_collisionFilterMask)) return false;
    const auto* a = static_cast<const btCollisionObject*>(p0->m_clientObject);
    const auto* b = static_cast<const btCollisionObject*>(p1->m_clientObject);
    if (a->isStaticObject() && b->isStaticObject()) return false;
    const int ra = a->getUserIndex2();
    return ra == 0 || ra != b->getUserIndex2();
  }
};

// The broadphase of one space. Bullet walks its moving tree against the still tree and against
// itself each step. Two of those walks find only pairs the filter throws away (no pairs between
// still colliders), and are left out:
// - In a space where no moving body can meet another (debris that meets only its floor), the walk
//   of the moving tree against itself: with pieces flying in clumps it was most of the space's
//   broadphase. The moving bodies are paired with the still tree, and with the still bodies that
//   wait in the moving tree (just added or moved: they stay there for two steps).
// - Everywhere, the still colliders that move every step (the city's swimmers and cars, driven by
//   their transforms) against the still tree: they wait in the moving tree for good, and a small
//   box there walked ~100 nodes of a big level's still tree to meet nothing. Only the moving
//   bodies are walked against the still tree; the moving tree against itself pairs those still
//   colliders with the moving bodies, and a body asleep (which rests in the still tree) is walked
//   against the moving tree, so the pairs are the ones Bullet's walks make and a sleeper's are
//   there when it wakes.
class SpaceBroadphase : public btDbvtBroadphase {
 public:
  bool movingMeetMoving = true;  // set before each step
  const btAlignedObjectArray<btRigidBody*>* movingBodies = nullptr;  // the world's non-static bodies

  void calculateOverlappingPairs(btDispatcher* dispatcher) override {
    if (!m_deferedcollide) {
      btDbvtBroadphase::calculateOverlappingPairs(dispatcher);
      return;
    }
    // Bullet's own pass without its walks (they are deferred to it): the trees kept in shape, still
    // bodies moved to their tree, pairs that stopped overlapping dropped.
    m_deferedcollide = false;
    btDbvtBroadphase::calculateOverlappingPairs(dispatcher);
    m_deferedcollide = true;
    PairAdder adder(*this);
    if (!movingMeetMoving) {
      m_sets[DYNAMIC_SET].collideTTpersistentStack(m_sets[DYNAMIC_SET].m_root, m_sets[FIXED_SET].m_root, adder);
      for (int stage = 0; stage < STAGECOUNT; ++stage) {
        for (btDbvtProxy* p = m_stageRoots[stage]; p; p = p->links[1]) {
          if (!static_cast<const btCollisionObject*>(p->m_clientObject)->isStaticObject()) continue;
          adder.probe = p;
          m_sets[DYNAMIC_SET].collideTV(m_sets[DYNAMIC_SET].m_root, p->leaf->volume, adder);
        }
      }
      return;
    }
    m_sets[DYNAMIC_SET].collideTTpersistentStack(m_sets[DYNAMIC_SET].m_root, m_sets[DYNAMIC_SET].m_root, adder);
    for (int stage = 0; stage < STAGECOUNT; ++stage) {
      for (btDbvtProxy* p = m_stageRoots[stage]; p; p = p->links[1]) {
        if (static_cast<const btCollisionObject*>(p->m_clientObject)->isStaticObject()) continue;
        adder.probe = p;
        m_sets[FIXED_SET].collideTV(m_sets[FIXED_SET].m_root, p->leaf->volume, adder);
      }
    }
    if (!movingBodies) return;
    for (int i = 0; i < movingBodies->size(); ++i) {
      auto* p = static_cast<btDbvtProxy*>((*movingBodies)[i]->getBroadphaseHandle());
      if (!p || p->stage != STAGECOUNT) continue;
      adder.probe = p;
      m_sets[DYNAMIC_SET].collideTV(m_sets[DYNAMIC_SET].m_root, p->leaf->volume, adder);
    }
  }

 private:
  struct PairAdder : btDbvt::ICollide {
    explicit PairAdder(SpaceBroadphase& b) : broadphase(b) {}
    void Process(const btDbvtNode* a, const btDbvtNode* b) override {
      Add(static_cast<btDbvtProxy*>(a->data), static_cast<btDbvtProxy*>(b->data));
    }
    void Process(const btDbvtNode* n) override {
      auto* other = static_cast<btDbvtProxy*>(n->data);
      if (other != probe) Add(probe, other);
    }
    void Add(btDbvtProxy* a, btDbvtProxy* b) {
      broadphase.m_paircache->addOverlappingPair(a, b);
      ++broadphase.m_newpairs;
    }
    SpaceBroadphase& broadphase;
    btDbvtProxy* probe = nullptr;  // the leaf a single-tree walk pairs with what it finds
  };
};

// A space's dynamics world, with two of Bullet's per-step walks cut to what they find here.
class SpaceWorld : public btDiscreteDynamicsWorld {
 public:
  using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;

  const btAlignedObjectArray<btRigidBody*>& MovingBodies() const { return m_nonStaticRigidBodies; }

 protected:
  // Bullet looks for the kinematic bodies whose motion it must remember among all its collision
  // objects, the city's thousands of still bodies included; the kinematic ones are among the
  // non-static bodies it keeps apart (a body's mode is set before it joins a world, and a change of
  // mode builds a new body), and each remembers its own motion, so the walk over those finds the
  // same bodies to the same effect.
  void saveKinematicState(btScalar timeStep) override {
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
      btRigidBody* body = m_nonStaticRigidBodies[i];
      if (body->getActivationState() != ISLAND_SLEEPING && body->isKinematicObject()) body->saveKinematicState(timeStep);
    }
  }

  // Predictive contacts are made for bodies swept for continuous collision, which no body here
  // asks for: Bullet's pass then only resets each body's hit fraction after integrating every
  // moving body's motion once more to measure it (a tenth of a step with many pieces flying). A
  // body with a sweep threshold gets Bullet's own pass.
  void createPredictiveContacts(btScalar timeStep) override {
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
      if (m_nonStaticRigidBodies[i]->getCcdSquareMotionThreshold() != 0) {
        btDiscreteDynamicsWorld::createPredictiveContacts(timeStep);
        return;
      }
    }
    releasePredictiveContacts();
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) m_nonStaticRigidBodies[i]->setHitFraction(1);
  }
};

// Collects every hit of a ray, filtered by layer.
struct AllHitsCallback : btCollisionWorld::RayResultCallback {
  std::vector<RaycastHit>* hits = nullptr;
  uint32_t layerMask = 0;
  bool ignoreTriggers = false;
  btVector3 from, to;
  float length = 0;

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    if (!(static_cast<uint32_t>(proxy->m_collisionFilterGroup) & layerMask)) return false;
    const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    return !(ignoreTriggers && (object->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE));
  }

  btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override {
    m_collisionObject = result.m_collisionObject;
    auto* collider = static_cast<Collider*>(result.m_collisionObject->getUserPointer());
    if (!collider) return m_closestHitFraction;
    RaycastHit hit;
    const btScalar f = result.m_hitFraction;
    hit.distance = f * length;
    hit.point = FromBt(from.lerp(to, f));
    btVector3 n = normalInWorldSpace
                      ? result.m_hitNormalLocal
                      : result.m_collisionObject->getWorldTransform().getBasis() * result.m_hitNormalLocal;
    if (n.length2() > 1e-12f) n.normalize();
    hit.normal = FromBt(n);
    hit.collider = collider;
    hit.rigidbody = collider->attachedRigidbody();
    hits->push_back(hit);
    return m_closestHitFraction;  // stays 1: every hit along the ray is reported
  }
};

Rigidbody* FindLiveRigidbody(const Collider& c) {
  for (Transform* t = &c.transform(); t; t = t->GetParent()) {
    if (Rigidbody* rb = t->gameObject().GetComponent<Rigidbody>(); rb && rb->isActiveAndEnabled()) return rb;
  }
  return nullptr;
}

Vector3 AbsScale(const Transform& t) {
  const Vector3 s = glm::abs(t.GetLossyScale());
  return glm::max(s, Vector3(1e-6f));
}

}  // namespace

struct PhysicsWorld::Impl {
  // One Bullet world with a broadphase of its own, for a group of layers none of which can meet a
  // layer outside the group. Bodies that can never pair then never share a bounding volume tree:
  // debris that meets only its floor is not walked against every building it flies past.
  struct Space {
    Space(Impl& w, const btVector3& gravity)
        : dispatcher(&w.configuration), world(&dispatcher, &broadphase, &w.solver, &w.configuration) {
      world.setGravity(gravity);
      // Static colliders only change bounds when their transform moves; the sync updates those.
      world.setForceUpdateAllAabbs(false);
      // Moved bounds are paired up in one tree-against-tree pass per step instead of one search of
      // both trees per moved body: with hundreds of falling pieces that search was the costliest
      // part of a step.
      broadphase.m_deferedcollide = true;
      broadphase.movingBodies = &world.MovingBodies();
      world.getSolverInfo().m_numIterations = kSolverRounds;
      world.getPairCache()->setOverlapFilterCallback(&w.filter);
      // Trigger boxes (the game's moving volumes against the city's boxes) need no contact points.
      dispatcher.registerCollisionCreateFunc(BOX_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE, &w.boxPairs);
    }
    btCollisionDispatcher dispatcher;
    SpaceBroadphase broadphase;
    SpaceWorld world;
    std::array<int, 32> movingOnLayer{};  // bodies that are not static, by layer
  };

  explicit Impl(Runtime& rt) : runtime(rt) {
    masks.fill(kAllLayers);
    RegroupLayers();
    colliders.reserve(1024);
    sync.reserve(1024);
    pairs.reserve(256);
    previous.reserve(256);
    sorted.reserve(256);
    order.reserve(256);
  }

  // A contact pair as seen after a step, from the side of `a` (the lower registration serial).
  struct Pair {
    uint64_t key = 0;
    Ref<Collider> a, b;
    uint32_t serialA = 0, serialB = 0;
    bool trigger = false;
    int contactCount = 0;
    std::array<ContactPoint, Collision::kMaxContacts> contacts{};  // normals point towards a
    Vector3 impulseOnA{0, 0, 0};
    Vector3 velocityA{0, 0, 0}, velocityB{0, 0, 0};
  };

  Runtime& runtime;
  // Shared by every space: the spaces step one after the other.
  btDefaultCollisionConfiguration configuration;
  btSequentialImpulseConstraintSolver solver;
  PairFilter filter;
  bullet::BoxPairAlgorithm::CreateFunc boxPairs;
  btVector3 gravity{0, -9.81f, 0};
  std::array<uint32_t, 32> masks{};
  // The space of each layer: the lowest layer of the group it belongs to, so a group keeps its
  // space when a layer leaves it. Spaces are made when a collider first needs them.
  std::array<uint8_t, 32> spaceOfLayer{};
  std::array<uint32_t, 32> layersOfSpace{};
  std::array<std::unique_ptr<Space>, 32> spaces;
  // Per registered collider, in the same order: what the per-step sync reads, packed together so
  // that thousands of resting colliders cost little to check.
  struct SyncEntry {
    Transform* transform = nullptr;
    const int* layer = nullptr;
    uint64_t version = 0;
    int syncedLayer = -1;
    int space = 0;        // where the body is while it is in a world
    int addedLayer = -1;  // the layer it was added with
    bool dirty = true;
  };
  std::vector<Collider*> colliders;
  std::vector<SyncEntry> sync;
  std::vector<Collider*> dynamic;
  bool dynamicDirty = true;
  std::vector<Pair> pairs, previous;
  // The step's pairs in key order are put together here: the keys are sorted with the pairs'
  // places, and each record (a couple of hundred bytes) is copied once instead of at every swap.
  std::vector<Pair> sorted;
  std::vector<std::pair<uint64_t, uint32_t>> order;
  uint32_t nextSerial = 0;
  PhysicsWorld* previousWorld = nullptr;

  // Groups the layers by the pairs that may meet (the connected parts of the layer matrix).
  void RegroupLayers() {
    constexpr uint8_t kNone = 0xff;
    spaceOfLayer.fill(kNone);
    layersOfSpace.fill(0);
    for (int first = 0; first < 32; ++first) {
      if (spaceOfLayer[static_cast<size_t>(first)] != kNone) continue;
      uint32_t group = 1u << first, grown = group;
      do {
        group = grown;
        for (int l = 0; l < 32; ++l) {
          if (group & (1u << l)) grown |= masks[static_cast<size_t>(l)];
        }
      } while (grown != group);
      for (int l = 0; l < 32; ++l) {
        if (group & (1u << l)) spaceOfLayer[static_cast<size_t>(l)] = static_cast<uint8_t>(first);
      }
      layersOfSpace[static_cast<size_t>(first)] = group;
    }
  }

  // Colliders on a layer outside 0-31 meet nothing; they stay in the first space for ray casts.
  int SpaceIndexOf(int layer) const {
    return IsValidLayer(layer) ? spaceOfLayer[static_cast<size_t>(layer)] : 0;
  }

  Space& SpaceAt(int index) {
    auto& space = spaces[static_cast<size_t>(index)];
    if (!space) space = std::make_unique<Space>(*this, gravity);
    return *space;
  }

  static Space& SpaceOf(Impl& w, const Collider& c) { return w.SpaceAt(w.sync[static_cast<size_t>(c.slot_)].space); }

  static void RemoveFromWorld(Impl& w, Collider& c) {
    Space& space = SpaceOf(w, c);
    space.world.removeRigidBody(c.body_);
    const int layer = w.sync[static_cast<size_t>(c.slot_)].addedLayer;
    if (c.mode_ != Collider::Mode::Static && IsValidLayer(layer)) --space.movingOnLayer[static_cast<size_t>(layer)];
  }

  // Whether two moving bodies of the space may meet. If not, its broadphase skips that search and
  // lets the moving bodies' bounds run ahead along their motion (they pair only with still bodies,
  // so looser bounds cost little and spare a tree update at most steps), and the solver takes half
  // the rounds: with no body resting on another there is no stack for the rounds to settle, each
  // body meets only still ones.
  void UpdateMovingPairs(Space& space) const {
    uint32_t moving = 0;
    for (int l = 0; l < 32; ++l) {
      if (space.movingOnLayer[static_cast<size_t>(l)] > 0) moving |= 1u << l;
    }
    bool meet = false;
    for (int l = 0; l < 32 && !meet; ++l) {
      if (moving & (1u << l)) meet = (masks[static_cast<size_t>(l)] & moving) != 0;
    }
    space.broadphase.movingMeetMoving = meet;
    space.broadphase.m_prediction = meet ? 0.0f : 1.0f;
    space.world.getSolverInfo().m_numIterations = meet ? kSolverRounds : kSolverRounds / 2;
  }

  static void CollectPairs(Impl& w, btCollisionDispatcher& dispatcher);
  static void SortAndMergePairs(Impl& w);

  // Places the body where the collider's transform says and refreshes its size from the scale.
  // Negative scales are taken by their size only.
  static void Place(Impl& w, Collider& c, bool teleport) {
    btDiscreteDynamicsWorld& world = SpaceOf(w, c).world;
    Transform& t = *c.cachedTransform_;
    const Vector3 scale = AbsScale(t);
    if (c.geometryDirty_ || scale != c.appliedScale_) {
      c.ApplyGeometry(*c.shape_, scale);
      c.appliedScale_ = scale;
      c.geometryDirty_ = false;
      // Kept contact points remember the old surface; a shape that shrank in place must lose them.
      if (c.body_->getBroadphaseHandle()) ForgetContacts(w, c);
      if (c.mode_ == Collider::Mode::Dynamic) {
        const btScalar mass = c.body_->getMass();
        btVector3 inertia(0, 0, 0);
        c.shape_->calculateLocalInertia(mass, inertia);
        c.body_->setMassProps(mass, inertia);
      }
    }
    const Quaternion rotation = t.GetRotation();
    const Vector3 origin = t.GetPosition() + rotation * (c.LocalCenter() * scale);
    const btTransform tr(ToBt(rotation), ToBt(origin));
    c.body_->setWorldTransform(tr);
    switch (c.mode_) {
      case Collider::Mode::Static:
        if (c.body_->getBroadphaseHandle()) world.updateSingleAabb(c.body_);
        break;
      case Collider::Mode::Kinematic:
        if (teleport) c.body_->setInterpolationWorldTransform(tr);
        break;
      case Collider::Mode::Dynamic:
        c.body_->setInterpolationWorldTransform(tr);
        c.body_->updateInertiaTensor();
        c.body_->activate(true);
        break;
    }
  }

  static void ForgetContacts(Impl& w, const Collider& c) {
    const btCollisionObject& body = *c.body_;
    btCollisionDispatcher& dispatcher = SpaceOf(w, c).dispatcher;
    const int n = dispatcher.getNumManifolds();
    for (int i = 0; i < n; ++i) {
      btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
      if (m->getBody0() == &body || m->getBody1() == &body) m->clearManifold();
    }
  }

  static void AddToWorld(Impl& w, Collider& c) {
    const int layer = c.gameObject().layer;
    SyncEntry& entry = w.sync[static_cast<size_t>(c.slot_)];
    entry.syncedLayer = layer;
    entry.addedLayer = layer;
    entry.space = w.SpaceIndexOf(layer);
    if (c.mode_ != Collider::Mode::Static && IsValidLayer(layer)) {
      ++w.SpaceAt(entry.space).movingOnLayer[static_cast<size_t>(layer)];
    }
    const int group = IsValidLayer(layer) ? static_cast<int>(1u << layer) : 0;
    const int mask = IsValidLayer(layer) ? static_cast<int>(w.masks[static_cast<size_t>(layer)]) : 0;
    // The body's place and bounds were set for the space it was in: a body moving to another
    // space takes them along, as addRigidBody reads them.
    w.SpaceAt(entry.space).world.addRigidBody(c.body_, group, mask);
    // Adding a moving body gives it the world's gravity.
    if (Rigidbody* rb = c.rigidbody_.Get(); rb && c.mode_ == Collider::Mode::Dynamic && !rb->useGravity_) {
      c.body_->setGravity(btVector3(0, 0, 0));
    }
  }
};

// --- construction ------------------------------------------------------------------------------

PhysicsWorld::PhysicsWorld() : PhysicsWorld(Runtime::Current()) {}

PhysicsWorld::PhysicsWorld(Runtime& runtime) : impl_(std::make_unique<Impl>(runtime)) {
  impl_->previousWorld = g_currentWorld;
  g_currentWorld = this;
  runtime.AddSystem(this, kSystemOrder);
  // Colliders enabled before the world existed join it now.
  std::vector<Collider*> existing;
  runtime.FindObjectsOfType<Collider>(existing);
  for (Collider* c : existing) {
    if (c->isActiveAndEnabled()) Add(*c);
  }
}

PhysicsWorld::~PhysicsWorld() {
  impl_->runtime.RemoveSystem(this);
  for (Collider* c : impl_->colliders) {
    Impl::RemoveFromWorld(*impl_, *c);
    delete c->body_;
    c->body_ = nullptr;
    c->world_ = nullptr;
    c->slot_ = -1;
    c->rigidbody_ = nullptr;
  }
  impl_->colliders.clear();
  impl_->sync.clear();
  if (g_currentWorld == this) g_currentWorld = impl_->previousWorld;
}

PhysicsWorld* PhysicsWorld::Current() { return g_currentWorld; }

Vector3 PhysicsWorld::GetGravity() const { return FromBt(impl_->gravity); }

void PhysicsWorld::SetGravity(const Vector3& gravity) {
  impl_->gravity = ToBt(gravity);
  for (auto& space : impl_->spaces) {
    if (space) space->world.setGravity(impl_->gravity);
  }
  for (Collider* c : impl_->colliders) {
    if (c->mode_ != Collider::Mode::Dynamic) continue;
    Rigidbody* rb = c->rigidbody_.Get();
    c->body_->setGravity(rb && rb->useGravity_ ? ToBt(gravity) : btVector3(0, 0, 0));
  }
}

size_t PhysicsWorld::ColliderCount() const { return impl_->colliders.size(); }
size_t PhysicsWorld::ContactPairCount() const { return impl_->previous.size(); }

// --- bodies ------------------------------------------------------------------------------------

void PhysicsWorld::Add(Collider& c) {
  if (c.world_) return;
  if (!c.shape_) c.shape_ = c.BuildShape();
  if (!c.shape_) return;  // nothing to collide with yet (a mesh collider without a mesh)
  Impl& w = *impl_;
  c.world_ = this;
  c.serial_ = ++w.nextSerial;
  c.slot_ = static_cast<int32_t>(w.colliders.size());
  c.cachedTransform_ = &c.transform();
  c.geometryDirty_ = true;
  c.appliedScale_ = Vector3(0);
  w.colliders.push_back(&c);
  Impl::SyncEntry entry;
  entry.transform = c.cachedTransform_;
  entry.layer = &c.gameObject().layer;
  w.sync.push_back(entry);
  Rebuild(c);  // makes the body
}

void PhysicsWorld::Rebuild(Collider& c) {
  if (c.world_ != this) return;
  Impl& w = *impl_;
  btVector3 keptVelocity(0, 0, 0), keptAngular(0, 0, 0);
  btTransform keptInterpolation;
  bool keep = false;
  if (c.body_) {
    keep = true;
    keptVelocity = c.body_->getLinearVelocity();
    keptAngular = c.body_->getAngularVelocity();
    keptInterpolation = c.body_->getInterpolationWorldTransform();
    Impl::RemoveFromWorld(w, c);
    delete c.body_;
    c.body_ = nullptr;
    if (c.mode_ == Collider::Mode::Dynamic) w.dynamicDirty = true;
  }
  Rigidbody* rb = FindLiveRigidbody(c);
  if (Rigidbody* old = c.rigidbody_.Get(); old && old != rb && old->primary_ == &c) old->primary_ = nullptr;
  c.rigidbody_ = rb;

  Collider::Mode mode = Collider::Mode::Static;
  if (rb) {
    Collider* primary = rb->primary_.Get();
    const bool hasPrimary = primary && primary != &c && primary->world_ == this;
    if (rb->isKinematic_) {
      mode = Collider::Mode::Kinematic;
      if (!hasPrimary) rb->primary_ = &c;
    } else if (&rb->gameObject() == &c.gameObject() && (!hasPrimary || primary->mode_ != Collider::Mode::Dynamic)) {
      mode = Collider::Mode::Dynamic;
      rb->primary_ = &c;
    } else {
      mode = Collider::Mode::Kinematic;  // follows its transform, which the primary body moves
      if (!hasPrimary) rb->primary_ = &c;
    }
  }
  c.mode_ = mode;

  const float mass = mode == Collider::Mode::Dynamic ? std::max(rb->mass_, 1e-4f) : 0.0f;
  btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, c.shape_.get(), btVector3(0, 0, 0));
  c.body_ = new btRigidBody(info);
  c.body_->setUserPointer(&c);
  c.body_->setUserIndex2(rb ? static_cast<int>(rb->GetId().index) : 0);
  int flags = c.body_->getCollisionFlags();
  if (mode == Collider::Mode::Kinematic) {
    flags = (flags & ~btCollisionObject::CF_STATIC_OBJECT) | btCollisionObject::CF_KINEMATIC_OBJECT;
  }
  if (c.isTrigger_) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  c.body_->setCollisionFlags(flags);
  if (mode == Collider::Mode::Kinematic) c.body_->setActivationState(DISABLE_DEACTIVATION);
  if (mode == Collider::Mode::Dynamic) {
    c.body_->setDamping(rb->drag_, rb->angularDrag_);
    // A spinning body keeps its angular velocity between contacts, as game physics usually has it:
    // the implicit gyroscopic term (tumbling of long shapes) cost a tenth of every debris step.
    c.body_->setFlags(c.body_->getFlags() & ~BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY);
    if (!rb->useGravity_) c.body_->setFlags(c.body_->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    w.dynamicDirty = true;
  }
  c.geometryDirty_ = true;
  Impl::Place(w, c, true);
  if (keep && mode != Collider::Mode::Static) {
    c.body_->setInterpolationWorldTransform(keptInterpolation);
    if (mode == Collider::Mode::Dynamic) {
      c.body_->setLinearVelocity(keptVelocity);
      c.body_->setAngularVelocity(keptAngular);
    }
  }
  Impl::SyncEntry& entry = w.sync[static_cast<size_t>(c.slot_)];
  entry.version = c.cachedTransform_->GetChangeVersion();
  entry.dirty = false;
  Impl::AddToWorld(w, c);
}

void PhysicsWorld::Remove(Collider& c) {
  if (c.world_ != this) return;
  Impl& w = *impl_;
  Rigidbody* rb = c.rigidbody_.Get();
  const bool wasPrimary = rb && rb->primary_ == &c;
  Impl::RemoveFromWorld(w, c);
  delete c.body_;
  c.body_ = nullptr;
  if (c.mode_ == Collider::Mode::Dynamic) w.dynamicDirty = true;
  const auto slot = static_cast<size_t>(c.slot_);
  w.colliders[slot] = w.colliders.back();
  w.colliders[slot]->slot_ = static_cast<int32_t>(slot);
  w.colliders.pop_back();
  w.sync[slot] = w.sync.back();
  w.sync.pop_back();
  c.slot_ = -1;
  c.world_ = nullptr;
  c.rigidbody_ = nullptr;
  if (wasPrimary) {
    rb->primary_ = nullptr;
    // Another collider of the same object takes over the body.
    if (rb->isActiveAndEnabled()) {
      for (const auto& comp : rb->gameObject().Components()) {
        auto* other = dynamic_cast<Collider*>(comp.get());
        if (other && other != &c && other->world_ == this) {
          Rebuild(*other);
          break;
        }
      }
    }
  }
}

void PhysicsWorld::ReplaceShape(Collider& c) {
  if (c.world_ != this) return;
  if (!c.shape_) {
    Remove(c);
    return;
  }
  Impl& w = *impl_;
  // Out and back in: the pairs are found again with the new shape, the body keeps its motion.
  Impl::RemoveFromWorld(w, c);
  c.body_->setCollisionShape(c.shape_.get());
  c.geometryDirty_ = true;
  Impl::Place(w, c, false);
  Impl::AddToWorld(w, c);
}

void PhysicsWorld::MarkGeometryDirty(Collider& c) {
  if (c.world_ == this) impl_->sync[static_cast<size_t>(c.slot_)].dirty = true;
}

void PhysicsWorld::UpdateTriggerFlag(Collider& c) {
  if (c.world_ != this) return;
  int flags = c.body_->getCollisionFlags();
  if (c.isTrigger_) {
    flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  } else {
    flags &= ~btCollisionObject::CF_NO_CONTACT_RESPONSE;
  }
  c.body_->setCollisionFlags(flags);
}

void PhysicsWorld::UpdateMass(Rigidbody& rb) {
  Collider* c = rb.primary_.Get();
  if (!c || c->world_ != this || c->mode_ != Collider::Mode::Dynamic) return;
  btVector3 inertia(0, 0, 0);
  const btScalar mass = std::max(rb.mass_, 1e-4f);
  c->shape_->calculateLocalInertia(mass, inertia);
  c->body_->setMassProps(mass, inertia);
  c->body_->updateInertiaTensor();
  c->body_->setDamping(rb.drag_, rb.angularDrag_);
  if (rb.useGravity_) {
    c->body_->setFlags(c->body_->getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
    c->body_->setGravity(impl_->gravity);
  } else {
    c->body_->setFlags(c->body_->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    c->body_->setGravity(btVector3(0, 0, 0));
  }
  c->body_->activate(true);
}

// --- layers ------------------------------------------------------------------------------------

void PhysicsWorld::IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
  if (!IsValidLayer(layerA) || !IsValidLayer(layerB)) {
    Log::Error(FormatText("IgnoreLayerCollision: layers must be 0-31 (got {0} and {1})", layerA, layerB));
    return;
  }
  Impl& w = *impl_;
  const auto a = static_cast<size_t>(layerA), b = static_cast<size_t>(layerB);
  if (ignore) {
    w.masks[a] &= ~(1u << layerB);
    w.masks[b] &= ~(1u << layerA);
  } else {
    w.masks[a] |= 1u << layerB;
    w.masks[b] |= 1u << layerA;
  }
  // Colliders whose layer changed group move to its space now, so that ray casts find them there;
  // the others on the two layers take their new mask at the next step. Out and back in forgets or
  // finds the pairs.
  w.RegroupLayers();
  for (size_t i = 0; i < w.sync.size(); ++i) {
    Impl::SyncEntry& e = w.sync[i];
    if (e.syncedLayer >= 0 && e.space != w.SpaceIndexOf(e.syncedLayer)) {
      Impl::RemoveFromWorld(w, *w.colliders[i]);
      Impl::AddToWorld(w, *w.colliders[i]);
    } else if (e.syncedLayer == layerA || e.syncedLayer == layerB) {
      e.syncedLayer = -1;
    }
  }
}

bool PhysicsWorld::GetIgnoreLayerCollision(int layerA, int layerB) const {
  if (!IsValidLayer(layerA) || !IsValidLayer(layerB)) return true;
  return !(impl_->masks[static_cast<size_t>(layerA)] & (1u << layerB));
}

uint32_t PhysicsWorld::GetLayerCollisionMask(int layer) const {
  return IsValidLayer(layer) ? impl_->masks[static_cast<size_t>(layer)] : 0;
}

// --- ray casts ---------------------------------------------------------------------------------

int PhysicsWorld::RaycastAll(const Vector3& origin, const Vector3& direction, float maxDistance, uint32_t layerMask,
                             std::vector<RaycastHit>& hits, QueryTriggerInteraction triggers) const {
  hits.clear();
  const float len = glm::length(direction);
  if (!(len > 1e-12f) || !(maxDistance > 0)) return 0;
  const float distance = std::min(maxDistance, kMaxRayDistance);
  AllHitsCallback callback;
  callback.hits = &hits;
  callback.layerMask = layerMask;
  callback.ignoreTriggers = triggers == QueryTriggerInteraction::Ignore;
  callback.from = ToBt(origin);
  callback.to = ToBt(origin + direction / len * distance);
  callback.length = distance;
  // Bullet's default ray test against convex shapes stops short by up to a few millimetres and
  // tilts the normal by degrees; the GJK cast is exact to well under 1e-3, which picking needs.
  callback.m_flags |= btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
  for (size_t i = 0; i < impl_->spaces.size(); ++i) {
    const Impl::Space* space = impl_->spaces[i].get();
    if (space && (impl_->layersOfSpace[i] & layerMask)) space->world.rayTest(callback.from, callback.to, callback);
  }
  std::sort(hits.begin(), hits.end(), [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
  return static_cast<int>(hits.size());
}

// --- the fixed step ----------------------------------------------------------------------------

namespace {

// The components of `object` that take the notification of `hookBit` (Component::ContactHooks).
template <class F>
void CallHooks(Runtime& runtime, GameObject& object, uint8_t hookBit, const char* hook, F&& call) {
  if (!(object.ContactHooks() & hookBit)) return;
  const Ref<GameObject> alive(&object);
  for (size_t i = 0; i < object.Components().size(); ++i) {
    Component* c = object.Components()[i].get();
    if (!(c->ContactHooks() & hookBit) || !c->isActiveAndEnabled()) continue;
    runtime.SafeCall(*c, hook, [&] { call(*c); });
    if (!alive) return;
  }
}

GameObject* BodyObjectOf(Collider& self) {
  Rigidbody* rb = self.attachedRigidbody();
  return rb && &rb->gameObject() != &self.gameObject() ? &rb->gameObject() : nullptr;
}

bool TakesAny(const GameObject& object, uint8_t hookBit) {
  if (!(object.ContactHooks() & hookBit)) return false;
  for (const auto& c : object.Components()) {
    if ((c->ContactHooks() & hookBit) && c->isActiveAndEnabled()) return true;
  }
  return false;
}

// Whether anything on the collider's side takes the notification: when nothing does, the side's
// notification is not even put together.
bool SideListens(Collider& self, uint8_t hookBit) {
  if (TakesAny(self.gameObject(), hookBit)) return true;
  const GameObject* body = BodyObjectOf(self);
  return body && TakesAny(*body, hookBit);
}

// Every component on the collider's object, and on its rigid body's object when that is another.
template <class F>
void NotifySide(Runtime& runtime, Collider& self, uint8_t hookBit, const char* hook, F&& call) {
  const Ref<GameObject> bodyObject(BodyObjectOf(self));
  CallHooks(runtime, self.gameObject(), hookBit, hook, call);
  if (GameObject* other = bodyObject.Get()) CallHooks(runtime, *other, hookBit, hook, call);
}

enum class Phase { Enter, Stay, Exit };

}  // namespace

// The touching pairs of one space's manifolds, each from the side of its lower serial.
void PhysicsWorld::Impl::CollectPairs(Impl& w, btCollisionDispatcher& dispatcher) {
  const int manifolds = dispatcher.getNumManifolds();
  for (int i = 0; i < manifolds; ++i) {
    btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
    const int count = m->getNumContacts();
    if (count == 0) continue;
    auto* c0 = static_cast<Collider*>(m->getBody0()->getUserPointer());
    auto* c1 = static_cast<Collider*>(m->getBody1()->getUserPointer());
    if (!c0 || !c1) continue;
    const bool swap = c0->serial_ > c1->serial_;
    Collider* a = swap ? c1 : c0;
    Collider* b = swap ? c0 : c1;
    const bool trigger = a->isTrigger_ || b->isTrigger_;
    Impl::Pair p;
    for (int j = 0; j < count; ++j) {
      const btManifoldPoint& pt = m->getContactPoint(j);
      if (pt.getDistance() > kContactOffset) continue;
      // A trigger is told whom it touches, never where, how hard or how fast: one touching point
      // decides, and its points and the bodies' velocities are not read.
      if (trigger) {
        p.contactCount = 1;
        break;
      }
      // Bullet's normal points from body 1 towards body 0.
      const btVector3 n = swap ? -pt.m_normalWorldOnB : pt.m_normalWorldOnB;
      if (p.contactCount < Collision::kMaxContacts) {
        ContactPoint& cp = p.contacts[static_cast<size_t>(p.contactCount++)];
        cp.point = FromBt((pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5f);
        cp.normal = FromBt(n);
        cp.separation = pt.getDistance();
      }
      p.impulseOnA += FromBt(n * pt.getAppliedImpulse());
    }
    if (p.contactCount == 0) continue;
    p.trigger = trigger;
    p.serialA = a->serial_;
    p.serialB = b->serial_;
    p.key = (uint64_t(p.serialA) << 33) | (uint64_t(p.serialB) << 1) | (p.trigger ? 1u : 0u);
    p.a = a;
    p.b = b;
    if (!trigger) {
      p.velocityA = FromBt(a->body_->getLinearVelocity());
      p.velocityB = FromBt(b->body_->getLinearVelocity());
    }
    w.pairs.push_back(p);
  }
}

// The pairs in key order; two manifolds of one pair become one record.
void PhysicsWorld::Impl::SortAndMergePairs(Impl& w) {
  w.order.clear();
  for (size_t i = 0; i < w.pairs.size(); ++i) w.order.emplace_back(w.pairs[i].key, static_cast<uint32_t>(i));
  std::sort(w.order.begin(), w.order.end());
  w.sorted.clear();
  for (const auto& [key, index] : w.order) {
    const Pair& next = w.pairs[index];
    if (w.sorted.empty() || w.sorted.back().key != key) {
      w.sorted.push_back(next);
      continue;
    }
    Pair& keep = w.sorted.back();
    for (int j = 0; j < next.contactCount && keep.contactCount < Collision::kMaxContacts; ++j) {
      keep.contacts[static_cast<size_t>(keep.contactCount++)] = next.contacts[static_cast<size_t>(j)];
    }
    keep.impulseOnA += next.impulseOnA;
  }
  std::swap(w.pairs, w.sorted);
}

void PhysicsWorld::FixedStep(float dt) {
  Impl& w = *impl_;

  // 1. Moved transforms, changed layers and sizes into the bodies.
  for (size_t i = 0; i < w.sync.size(); ++i) {
    Impl::SyncEntry& e = w.sync[i];
    const int layer = *e.layer;
    if (layer != e.syncedLayer) {
      Collider& c = *w.colliders[i];
      Impl::RemoveFromWorld(w, c);
      Impl::AddToWorld(w, c);
    }
    const uint64_t version = e.transform->GetChangeVersion();
    if (version == e.version && !e.dirty) continue;
    e.version = version;
    e.dirty = false;
    Impl::Place(w, *w.colliders[i], false);
  }

  // 2. One simulation step of every space that holds a body.
  for (auto& space : w.spaces) {
    if (!space || space->world.getNumCollisionObjects() == 0) continue;
    w.UpdateMovingPairs(*space);
    space->world.stepSimulation(dt, 0);
  }

  // 3. Dynamic bodies back into their transforms.
  if (w.dynamicDirty) {
    w.dynamic.clear();
    for (Collider* c : w.colliders) {
      if (c->mode_ == Collider::Mode::Dynamic) w.dynamic.push_back(c);
    }
    w.dynamicDirty = false;
  }
  for (Collider* c : w.dynamic) {
    if (!c->body_->isActive()) continue;
    const btTransform& tr = c->body_->getWorldTransform();
    const Quaternion rotation = FromBt(tr.getRotation());
    Transform& t = *c->cachedTransform_;
    const Vector3 offset = rotation * (c->LocalCenter() * c->appliedScale_);
    t.SetPositionAndRotation(FromBt(tr.getOrigin()) - offset, rotation);
    w.sync[static_cast<size_t>(c->slot_)].version = t.GetChangeVersion();
  }

  // 4. Touching pairs, sorted by key.
  w.pairs.clear();
  for (auto& space : w.spaces) {
    if (space) Impl::CollectPairs(w, space->dispatcher);
  }
  Impl::SortAndMergePairs(w);

  // 5. Begin, persist and end, in key order.
  auto live = [this](const Ref<Collider>& ref, uint32_t serial) -> Collider* {
    Collider* c = ref.Get();
    return c && c->world_ == this && c->serial_ == serial ? c : nullptr;
  };
  auto dispatch = [&](const Impl::Pair& p, Phase phase) {
    static const char* kTriggerHookNames[] = {"OnTriggerEnter", "OnTriggerStay", "OnTriggerExit"};
    static const char* kCollisionHookNames[] = {"OnCollisionEnter", "OnCollisionStay", "OnCollisionExit"};
    for (int side = 0; side < 2; ++side) {
      const Ref<Collider>& selfRef = side == 0 ? p.a : p.b;
      const Ref<Collider>& otherRef = side == 0 ? p.b : p.a;
      Collider* self = live(selfRef, side == 0 ? p.serialA : p.serialB);
      if (!self) continue;
      Collider* other = nullptr;
      if (phase == Phase::Exit) {
        other = otherRef.Get();  // may have left the world; it still exists
      } else {
        other = live(otherRef, side == 0 ? p.serialB : p.serialA);
      }
      if (!other) continue;
      const int index = static_cast<int>(phase);
      static constexpr uint8_t kTriggerHookBits[] = {Component::kTriggerEnterHook, Component::kTriggerStayHook,
                                                     Component::kTriggerExitHook};
      static constexpr uint8_t kCollisionHookBits[] = {Component::kCollisionEnterHook, Component::kCollisionStayHook,
                                                       Component::kCollisionExitHook};
      const uint8_t hookBit = (p.trigger ? kTriggerHookBits : kCollisionHookBits)[index];
      if (!SideListens(*self, hookBit)) continue;
      if (p.trigger) {
        NotifySide(w.runtime, *self, hookBit, kTriggerHookNames[index], [&](Component& c) {
          switch (phase) {
            case Phase::Enter:
              c.OnTriggerEnter(*other);
              break;
            case Phase::Stay:
              c.OnTriggerStay(*other);
              break;
            case Phase::Exit:
              c.OnTriggerExit(*other);
              break;
          }
        });
      } else {
        Collision collision;
        collision.collider = other;
        collision.rigidbody = other->attachedRigidbody();
        collision.gameObject = &other->gameObject();
        collision.transform = &other->transform();
        collision.thisCollider = self;
        const float sign = side == 0 ? 1.0f : -1.0f;
        collision.relativeVelocity = (p.velocityB - p.velocityA) * sign;
        collision.impulse = p.impulseOnA * sign;
        if (phase != Phase::Exit) {
          collision.contactCount = p.contactCount;
          for (int j = 0; j < p.contactCount; ++j) {
            ContactPoint cp = p.contacts[static_cast<size_t>(j)];
            cp.normal *= sign;
            collision.contacts[static_cast<size_t>(j)] = cp;
          }
        }
        NotifySide(w.runtime, *self, hookBit, kCollisionHookNames[index], [&](Component& c) {
          switch (phase) {
            case Phase::Enter:
              c.OnCollisionEnter(collision);
              break;
            case Phase::Stay:
              c.OnCollisionStay(collision);
              break;
            case Phase::Exit:
              c.OnCollisionExit(collision);
              break;
          }
        });
      }
    }
  };

  size_t i = 0, j = 0;
  while (i < w.previous.size() || j < w.pairs.size()) {
    if (j == w.pairs.size() || (i < w.previous.size() && w.previous[i].key < w.pairs[j].key)) {
      dispatch(w.previous[i++], Phase::Exit);
    } else if (i == w.previous.size() || w.pairs[j].key < w.previous[i].key) {
      dispatch(w.pairs[j++], Phase::Enter);
    } else {
      dispatch(w.pairs[j], Phase::Stay);
      ++i;
      ++j;
    }
  }
  std::swap(w.previous, w.pairs);
}

}  // namespace engine
