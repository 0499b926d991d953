#include "engine/fracture/FractureBase.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <optional>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/fracture/FractureGroup.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/Renderer.h"
#include "engine/fracture/FracturePiece.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace engine {

// --- the notification --------------------------------------------------------------------------

BrokenObjectEvent FractureBase::OnObjectBroken;

int BrokenObjectEvent::AddListener(Handler handler) {
  const int id = nextId_++;
  entries_.push_back({id, std::move(handler)});
  return id;
}

void BrokenObjectEvent::RemoveListener(int id) {
  // Erasing during a running Invoke would shift entries under its index and could skip a handler,
  // so the entry is only emptied here.
  for (Entry& e : entries_) {
    if (e.id == id) e.handler = nullptr;  // compacted when no call is running
  }
  if (depth_ == 0) std::erase_if(entries_, [](const Entry& e) { return !e.handler; });
}

size_t BrokenObjectEvent::Count() const {
  return static_cast<size_t>(
      std::count_if(entries_.begin(), entries_.end(), [](const Entry& e) { return bool(e.handler); }));
}

void BrokenObjectEvent::Invoke(GameObject& object) {
  // Counts nested calls, since a handler may break another object; only the outermost call
  // compacts the list.
  ++depth_;
  const size_t n = entries_.size();  // handlers added during the call wait for the next object
  for (size_t i = 0; i < n; ++i) {
    if (!entries_[i].handler) continue;
    // The copy also outlives a reallocation of entries_ when the handler adds a listener.
    Handler h = entries_[i].handler;  // the entry may be removed by its own call
    try {
      h(object);
    } catch (const std::exception& e) {
      Log::Error(FormatText("A broken-object handler failed on '{0}': {1}", object.name, e.what()));
    }
  }
  if (--depth_ == 0) std::erase_if(entries_, [](const Entry& e) { return !e.handler; });
}

// --- hooks -------------------------------------------------------------------------------------

namespace {

FractureBase::MeshLookup& LookupHook() {
  static FractureBase::MeshLookup hook;
  return hook;
}
FractureBase::RendererSwitch& RendererHook() {
  static FractureBase::RendererSwitch hook;
  return hook;
}

void HideRenderers(GameObject& object) {
  if (RendererHook()) {
    RendererHook()(object);
    return;
  }
  static std::vector<Renderer*> renderers;  // kept: a break during play takes no memory for it
  renderers.clear();
  object.GetComponents<Renderer>(renderers);
  for (Renderer* r : renderers) r->SetEnabled(false);
}

// The mesh to cut for a member, and its colour.
struct Source {
  Bounds bounds;
  Color color = Color::White();
  std::optional<BoxProjection> texture;  // the mesh's own mapping, when there is a mesh
  bool found = false;
};

// Tries the explicit mesh, the hook, the MeshFilter, then the MeshCollider, stopping at the first
// non-null mesh. If that mesh has no vertices, the search goes straight to the box and sphere
// colliders. A sphere of radius 0.5 yields a box of size 1 on each axis.
Source FindSource(const GameObject& member, std::shared_ptr<const Mesh> explicitMesh) {
  Source s;
  std::shared_ptr<const Mesh> mesh = std::move(explicitMesh);
  if (!mesh && LookupHook()) mesh = LookupHook()(member);
  if (!mesh) {
    if (auto* filter = member.GetComponent<MeshFilter>()) mesh = filter->GetSharedMesh();
  }
  if (!mesh) {
    if (auto* mc = member.GetComponent<MeshCollider>()) mesh = mc->GetMesh();
  }
  if (mesh && mesh->VertexCount() > 0) {
    s.bounds = mesh->GetBounds();
    // The first vertex colour stands for the whole mesh.
    if (!mesh->Colors().empty()) s.color = mesh->Colors().front();
    s.texture = BoxProjection::FromMesh(*mesh, s.bounds);
    s.found = true;
  } else if (auto* box = member.GetComponent<BoxCollider>()) {
    s.bounds = Bounds(box->GetCenter(), box->GetSize());
    s.found = true;
  } else if (auto* sphere = member.GetComponent<SphereCollider>()) {
    s.bounds = Bounds(sphere->GetCenter(), Vector3(2 * sphere->GetRadius()));
    s.found = true;
  }
  return s;
}

// Cell lists given back by released preparations, for the next cuts to finish into.
std::vector<std::vector<FractureCell>>& SpareCellLists() {
  static std::vector<std::vector<FractureCell>> lists;
  return lists;
}

// A small deterministic generator for the launch (xorshift32).
float NextUnit(uint32_t& state) {
  // A zero state would stay zero through every shift and xor, so the caller must pass a non-zero
  // one.
  state ^= state << 13;
  state ^= state >> 17;
  state ^= state << 5;
  // The low 24 bits fit a float exactly, so the result covers 0 to 1, both ends included.
  return static_cast<float>(state & 0xffffff) / static_cast<float>(0xffffff);
}

}  // namespace

void FractureBase::ReservePools() {
  // Peaks seen in whole levels (bench_game HeadlessLevel 1, 30, 60): 77 to 189 cuts holding up to
  // 983 cells, 44 to 56 piece meshes.
  constexpr size_t kCuts = 192, kCellSlots = 1024, kPieceCells = 64;
  FractureCut::Reserve(kCuts, kCellSlots);
  // A member list for each preparation pending at once (each holds a cut); every prepared object of
  // those levels breaks alone, room for two covers small groups too.
  constexpr size_t kMembersEach = 2;
  std::vector<std::vector<Member>>& spares = SpareMemberLists();
  spares.reserve(kCuts);
  while (spares.size() < kCuts) spares.emplace_back().reserve(kMembersEach);
  ReserveFractureCells(kPieceCells);
  FracturePiece::Reserve(FracturePiece::kMostFlying);
}

void FractureBase::SetMeshLookup(MeshLookup lookup) { LookupHook() = std::move(lookup); }
void FractureBase::SetRendererSwitch(RendererSwitch hide) { RendererHook() = std::move(hide); }

// --- preparation -------------------------------------------------------------------------------

FractureBase::FractureBase(const FractureBase& other)
    : Component(other),
      cellCount(other.cellCount),
      seed(other.seed),
      breakLayers(other.breakLayers),
      pieceLifetime(other.pieceLifetime),
      fadeDuration(other.fadeDuration),
      totalMass(other.totalMass),
      impactVelocityScale(other.impactVelocityScale),
      explosionSpeed(other.explosionSpeed),
      spinSpeed(other.spinSpeed),
      pieceLayer(other.pieceLayer) {}

// Null sends FindSource on to its other mesh sources.
std::shared_ptr<const Mesh> FractureBase::ExplicitMesh(const GameObject&) const { return nullptr; }

int FractureBase::PiecesFor(float pieceShare) const {
  if (!(pieceShare < 1)) return cellCount;
  const int fewest = std::min(cellCount, kFewestPieces);
  return std::max(fewest, static_cast<int>(std::lround(static_cast<float>(cellCount) * std::max(pieceShare, 0.0f))));
}

void FractureBase::Prepare(float pieceShare) {
  if (prepared_ || broken_) return;
  const int pieces = PiecesFor(pieceShare);
  if (seed != 0) {
    usedSeed_ = seed;
  } else if (usedSeed_ == 0) {
    usedSeed_ = static_cast<uint32_t>(Random::Range(1, INT_MAX));
  }
  // The member list of the last preparation is reused: objects are prepared one after another
  // during play. Taken out for the call, so a preparation started from within gets its own.
  static thread_local std::vector<GameObject*> keptObjects;
  std::vector<GameObject*> objects = std::move(keptObjects);
  objects.clear();
  CollectMembers(objects);
  members_.clear();
  if (members_.capacity() == 0 && !SpareMemberLists().empty()) {
    members_ = std::move(SpareMemberLists().back());
    SpareMemberLists().pop_back();
  }
  members_.reserve(objects.size());
  uint32_t memberSeed = usedSeed_;
  for (GameObject* object : objects) {
    const Source source = FindSource(*object, ExplicitMesh(*object));
    if (!source.found) continue;
    Member m;
    m.object = object;
    m.cut = FractureCut::Start(source.bounds, pieces, memberSeed, source.color, source.texture);
    memberSeed = memberSeed * 747796405u + 2891336453u;
    if (object != &gameObject() && !object->GetComponent<FractureRelay>()) {
      object->AddComponent<FractureRelay>()->group = this;
    }
    members_.push_back(std::move(m));
  }
  keptObjects = std::move(objects);
  if (members_.empty()) {
    Log::Warning(FormatText("Fracture on '{0}': no mesh or collider to cut; it will not break", gameObject().name));
    return;
  }
  prepared_ = true;
}

bool FractureBase::FinishCuts() const {
  bool any = false;
  for (Member& m : members_) {
    if (m.cut) {
      m.cells.clear();
      if (m.cells.capacity() == 0 && !SpareCellLists().empty()) {
        m.cells = std::move(SpareCellLists().back());
        SpareCellLists().pop_back();
      }
      m.cut->Finish(m.cells);
      m.cut.reset();
      m.totalVolume = 0;
      for (const FractureCell& c : m.cells) m.totalVolume += c.volume;
    }
    any = any || !m.cells.empty();
  }
  return any;
}

std::vector<std::vector<FractureBase::Member>>& FractureBase::SpareMemberLists() {
  static std::vector<std::vector<Member>> lists;
  return lists;
}

void FractureBase::ReleaseCells() {
  // The lists go back to the spares, empty: a released preparation holds no memory of its own, and
  // the next one takes them instead of growing new ones.
  for (Member& m : members_) {
    m.cut.reset();
    m.cells.clear();
    if (m.cells.capacity() > 0) SpareCellLists().push_back(std::move(m.cells));
  }
  members_.clear();
  if (members_.capacity() > 0) SpareMemberLists().push_back(std::exchange(members_, std::vector<Member>()));
}

// Contacts are ignored from here until Prepare runs again; broken_ and usedSeed_ are kept.
void FractureBase::OnDisable() {
  ReleaseCells();
  prepared_ = false;
}

int FractureBase::PieceCount() const {
  // The first call may wait for a cut. The count is 0 before Prepare and after a break.
  FinishCuts();
  int n = 0;
  for (const Member& m : members_) n += static_cast<int>(m.cells.size());
  return n;
}

// --- breaking ----------------------------------------------------------------------------------

void FractureBase::OnCollisionEnter(const Collision& collision) { OnMemberContact(collision); }
// A contact that began before Prepare can still break the object while it lasts.
void FractureBase::OnCollisionStay(const Collision& collision) { OnMemberContact(collision); }

void FractureBase::OnMemberContact(const Collision& collision) {
  if (!prepared_ || broken_ || !collision.gameObject) return;
  const int layer = collision.gameObject->layer;
  // The range test comes first because shifting by a negative count or by more than 31 is
  // undefined. The default mask, 1u << 7, accepts only layer 7.
  if (layer < 0 || layer > 31 || !(breakLayers & (1u << layer))) return;
  const Vector3 point = collision.contactCount > 0 ? collision.contacts[0].point : collision.transform->GetPosition();
  Break(point, collision.relativeVelocity);
}

void FractureBase::Break(const Vector3& impactPoint, const Vector3& impactVelocity) {
  if (!prepared_ || broken_) return;
  if (!FinishCuts()) {
    Log::Warning(FormatText("Fracture on '{0}': its cut gave no piece; it will not break", gameObject().name));
    ReleaseCells();
    prepared_ = false;
    return;
  }
  // Set before colliders change and handlers run, so a Break call arriving from either returns at
  // once instead of walking members_ again.
  broken_ = true;
  const Ref<GameObject> self(&gameObject());
  // Setting the low bit guarantees the non-zero state NextUnit needs. One sequence runs on through
  // all members.
  uint32_t rng = usedSeed_ | 1u;
  for (const Member& member : members_) {
    GameObject* object = member.object.Get();
    if (!object) continue;
    // Its own colliders and renderers switch off; the object itself stays in the scene.
    for (size_t i = 0; i < object->Components().size(); ++i) {
      if (auto* c = dynamic_cast<Collider*>(object->Components()[i].get())) c->SetEnabled(false);
    }
    HideRenderers(*object);
    SpawnPieces(member, *object, impactPoint, impactVelocity, rng);
  }
  ReleaseCells();  // the pieces hold what they use; a broken object stays in play with no collider
  // Nothing after this call touches the component, so a handler may destroy the object.
  if (GameObject* o = self.Get()) OnObjectBroken.Invoke(*o);
}

void FractureBase::SpawnPieces(const Member& member, GameObject& object, const Vector3& impactPoint,
                               const Vector3& impactVelocity, uint32_t& rng) {
  const Transform& source = object.transform();
  const Matrix4& toWorld = source.LocalToWorldMatrix();
  const Quaternion rotation = source.GetRotation();
  const Vector3 scale = source.GetLossyScale();
  // A pieceLayer outside 0..31, such as the default -1, selects the object's own layer.
  const int layer = pieceLayer >= 0 && pieceLayer < 32 ? pieceLayer : object.layer;
  // Avoids dividing by zero when the cells have no volume.
  const float volume = member.totalVolume > 0 ? member.totalVolume : 1.0f;
  const Renderer* sourceRenderer = object.GetComponent<Renderer>();
  const std::shared_ptr<Material> material = sourceRenderer ? sourceRenderer->GetSharedMaterial() : nullptr;
  for (const FractureCell& cell : member.cells) {
    FracturePiece* piece = FracturePiece::Acquire();
    GameObject& pieceObject = piece->gameObject();
    pieceObject.layer = layer;
    Transform& t = pieceObject.transform();
    // With w = 1 the translation applies too. Sharing the source's rotation and scale, the pieces
    // start where their cells lay in the object.
    const Vector3 center = Vector3(toWorld * Vector4(cell.center, 1));
    t.SetPositionAndRotation(center, rotation);
    t.SetLocalScale(scale);
    piece->Launch(cell.mesh, object, pieceLifetime, fadeDuration);
    piece->Hull()->SetConvexShape(cell.shape);
    Rigidbody* body = piece->Body();
    body->SetKinematic(false);
    body->SetUseGravity(true);
    // A cell with a quarter of the volume gets 2.5 of the default total mass of 10; the floor
    // keeps slivers from reaching zero mass.
    body->SetMass(std::max(totalMass * cell.volume / volume, 1e-3f));
    pieceObject.SetActive(true);

    Vector3 away = center - impactPoint;
    const float len = glm::length(away);
    // A cell centred on the impact point has no direction away from it, so it goes up.
    away = len > 1e-5f ? away / len : Vector3(0, 1, 0);
    body->SetVelocity(impactVelocity * impactVelocityScale + away * explosionSpeed);
    // Maps 0..1 to -1..1 on each axis, so at the default spinSpeed each axis turns at -3 to 3
    // radians per second.
    const Vector3 spin(NextUnit(rng) * 2 - 1, NextUnit(rng) * 2 - 1, NextUnit(rng) * 2 - 1);
    body->SetAngularVelocity(spin * spinSpeed);
    FracturePiece::NotifyLaunched(*piece, material);
  }
}

}  // namespace engine
