#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Types.h"
#include "engine/fracture/FractureCells.h"
#include "engine/mesh/Mesh.h"

namespace engine {

class Material;

class GameObject;

// A process-wide list of handlers told about each object that breaks. Handlers may add or remove
// handlers while it runs.
class BrokenObjectEvent {
 public:
  using Handler = std::function<void(GameObject&)>;
  int AddListener(Handler handler);
  void RemoveListener(int id);
  size_t Count() const;
  void Invoke(GameObject& object);

 private:
  struct Entry {
    int id;
    Handler handler;
  };
  std::vector<Entry> entries_;
  int nextId_ = 1;
  int depth_ = 0;
};

// What Fracture and FractureGroup share: the settings, the preparation of pieces and the break.
//
// Preparation cuts each member object's local mesh bounds into voro++ cells, once, on a background
// thread (engine::FractureCut): the break, or the first look at the pieces, takes the finished cut
// (waiting for it if it is still being made) and builds the pieces' meshes and hulls. A prepared
// object breaks when a solid collider of an object on one of `breakLayers` touches it: its
// colliders and renderers switch off, its pieces appear as dynamic bodies pushed by the impact,
// fade during the end of their lifetime and are then deactivated and kept for reuse. Each break is
// reported once through OnObjectBroken. An object that was never prepared never breaks.
//
// The prepared cells are given back once they cannot be used: at the break, and when the component
// is switched off (its object deactivated, as the world behind the wave is). A level keeps every
// object it has passed, so cells kept for them would grow memory with the distance travelled.
// Pieces in flight keep their own mesh and hull. Preparing a switched-off object again cuts the
// same cells (the seed drawn first is kept); a broken object is not prepared again.
class FractureBase : public Component {
 public:
  // Settings (scene values).
  int cellCount = 12;                // pieces per member object
  uint32_t seed = 0;                 // 0: drawn from engine::Random when preparing
  uint32_t breakLayers = 1u << 7;    // layer mask of the bodies that break the object
  float pieceLifetime = 3.0f;        // seconds from the break until a piece is put away
  float fadeDuration = 1.0f;         // the last part of the lifetime, alpha 1 to 0
  float totalMass = 10.0f;           // shared between the pieces by volume
  float impactVelocityScale = 0.8f;  // share of the impacting body's velocity the pieces take
  float explosionSpeed = 2.0f;       // speed away from the impact point
  float spinSpeed = 3.0f;            // largest random spin, radians per second
  int pieceLayer = -1;               // -1: the broken object's layer

  FractureBase() = default;
  FractureBase(const FractureBase& other);  // the settings, not the prepared pieces

  bool IsPrepared() const { return prepared_; }
  // pieceShare (0..1] cuts that share of cellCount, never fewer than kFewestPieces (or cellCount
  // when it is smaller): for an object dwarfed by what will break it, whose pieces would be
  // specks to it and cost a body each all the same.
  static constexpr int kFewestPieces = 4;
  void Prepare(float pieceShare = 1);
  // The pieces a preparation with that share cuts per member.
  int PiecesFor(float pieceShare) const;
  bool IsBroken() const { return broken_; }
  // Breaks now (a prepared, unbroken object only): impact point and velocity in world space.
  void Break(const Vector3& impactPoint, const Vector3& impactVelocity);
  int PieceCount() const;  // prepared pieces not yet used by a break

  void OnCollisionEnter(const Collision& collision) override;
  void OnCollisionStay(const Collision& collision) override;
  void OnDisable() override;

  // Every object as it breaks (the Fracture's or the FractureGroup's own object).
  static BrokenObjectEvent OnObjectBroken;

  // Grows the pools breaking draws on (cuts and their cell slots, piece meshes and hulls, pieces)
  // to what the busiest levels were seen to take, so that a level's start takes that memory
  // rather than its play. The pools still grow past it when a level needs more. `fadedLike`: see
  // FracturePiece::Reserve.
  static void ReservePools(const std::shared_ptr<Material>& fadedLike = nullptr);

  // How an object's mesh is found: installed by whoever owns mesh filters. Without it (or when it
  // returns null) a MeshCollider's mesh, then a BoxCollider's or SphereCollider's box serves.
  using MeshLookup = std::function<std::shared_ptr<const Mesh>(const GameObject&)>;
  static void SetMeshLookup(MeshLookup lookup);
  // How a broken object's renderers are switched off. Without it, every component of the object
  // whose type name ends in "Renderer" is disabled.
  using RendererSwitch = std::function<void(GameObject&)>;
  static void SetRendererSwitch(RendererSwitch hide);

 protected:
  // The objects this component breaks; the first is its own object.
  virtual void CollectMembers(std::vector<GameObject*>& out) const = 0;
  // An explicitly given mesh for `member`, if any.
  virtual std::shared_ptr<const Mesh> ExplicitMesh(const GameObject& member) const;
  // Contacts reported to a member of a group.
  friend class FractureRelay;
  void OnMemberContact(const Collision& collision);

 private:
  struct Member {
    Ref<GameObject> object;
    FractureCut::Handle cut;  // until it is finished into cells
    std::vector<FractureCell> cells;
    float totalVolume = 0;
  };
  // Finishes the cuts still pending; whether any member has a piece.
  bool FinishCuts() const;
  void ReleaseCells();
  void SpawnPieces(const Member& member, GameObject& object, const Vector3& impactPoint, const Vector3& impactVelocity,
                   uint32_t& rng);

  // Member lists given back by released preparations, kept with their capacity for the next.
  static std::vector<std::vector<Member>>& SpareMemberLists();

  mutable std::vector<Member> members_;  // cuts are finished on first use, from const reads too
  uint32_t usedSeed_ = 0;
  bool prepared_ = false;
  bool broken_ = false;
};

}  // namespace engine
