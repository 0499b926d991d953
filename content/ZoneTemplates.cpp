#include "content/ZoneTemplates.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "content/Buildings.h"
#include "content/MeshBuilder.h"
#include "content/Palette.h"
#include "content/SeededRandom.h"
#include "content/ZoneParts.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/fracture/Fracture.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Animator.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/Renderer.h"
#include "game/Destroyable.h"
#include "game/HeavyObstacle.h"
#include "game/Obstacle.h"
#include "game/SwimingCharacter.h"
#include "game/Tentacles.h"
#include "game/WorldLayers.h"
#include "game/Zone.h"

namespace content {

using engine::Color;
using engine::GameObject;
using engine::Transform;
using engine::Vector2;
using engine::Vector3;

namespace parts {

// Factors above 1 brighten, and nothing is clamped here, so a channel can pass 1. Alpha is kept as
// it was.
Color Shade(const Color& c, float k) { return {c.r * k, c.g * k, c.b * k, c.a}; }

GameObject* AddRendered(const char* name, int layer, Transform* parent, const Vector3& position,
                        std::shared_ptr<engine::Mesh> mesh, const std::shared_ptr<engine::Material>& material) {
  GameObject* o = GameObject::Create(name, parent);
  o->layer = layer;
  o->transform().SetLocalPosition(position);
  o->AddComponent<engine::MeshFilter>(std::move(mesh));
  o->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(material);
  return o;
}

// --- ground ------------------------------------------------------------------------------------

// A street-grid ground piece from z 0 to kSegment: pavement slab, streets along z between the
// building columns, cross streets, dashed centre marks. `openHalfWidth` > 0 leaves water open in
// the middle (the harbour's basin) with quay edges.
std::shared_ptr<engine::Mesh> GroundMesh(bool streets, float openHalfWidth, const Color& surface) {
  MeshBuilder b;
  const float depth = 1.2f;
  const auto slab = [&](float x0, float x1, const Color& top) {
    // The box is given by its low corner and size, so the top of the slab lies at y 0 and props
    // placed at y 0 stand on it. The sides get the darker shade.
    b.Box({x0, -depth, 0}, {x1 - x0, depth, kSegment}, Shade(top, 0.72f), top, {1, 1}, {0, 0});
  };
  if (openHalfWidth > 0) {
    slab(-kGroundHalfWidth, -openHalfWidth, surface);
    slab(openHalfWidth, kGroundHalfWidth, surface);
    // Quay edges: a darker kerb along the water.
    const Color kerb = Shade(Palette::kConcrete, 0.8f);
    b.Box({-openHalfWidth - 0.5f, 0, 0}, {0.5f, 0.25f, kSegment}, kerb, kerb, {1, 1}, {0, 0});
    b.Box({openHalfWidth, 0, 0}, {0.5f, 0.25f, kSegment}, kerb, kerb, {1, 1}, {0, 0});
  } else {
    slab(-kGroundHalfWidth, kGroundHalfWidth, surface);
  }
  if (!streets) return b.Build("Ground");
  // The flat layers lie at different heights so they don't flicker against the slab or each other:
  // streets at 0.02, cross streets at 0.03 and dashes at 0.04, which keeps the dashes visible
  // where streets cross.
  const float e = 0.02f;
  // Runs from -44 to 44 in steps of 8, giving twelve streets at x ±4, ±12 and so on. The building
  // columns stand at multiples of 8, so each street falls midway between two columns.
  for (float cx = -kColumnPitch * 5.5f; cx <= kColumnPitch * 5.5f; cx += kColumnPitch) {
    // Leaves out streets that would hang over the open water. With a half width of 22 the ones at
    // ±4, ±12 and ±20 go, and ±28, ±36 and ±44 stay on the quays.
    if (openHalfWidth > 0 && std::abs(cx) < openHalfWidth + 1) continue;
    const float x0 = cx - kStreet * 0.5f, x1 = cx + kStreet * 0.5f;
    b.Quad({x0, e, 0}, {x0, e, kSegment}, {x1, e, kSegment}, {x1, e, 0}, {0, 0}, {0, 0}, Palette::kRoad);
    // Dashes start at 1, 4 and so on up to 28. The next ground piece has its first at 30 + 1 = 31,
    // so the spacing of 3 carries on across the joint.
    for (float z = 1; z + 1.2f < kSegment; z += 3) {
      b.Quad({cx - 0.08f, 2 * e, z}, {cx - 0.08f, 2 * e, z + 1.2f}, {cx + 0.08f, 2 * e, z + 1.2f},
             {cx + 0.08f, 2 * e, z}, {0, 0}, {0, 0}, Palette::kRoadMark);
    }
  }
  // Strips are centred on z 15 and 30, starting at 13.9 and 28.9. The second reaches 1.1 past the
  // end of the piece on purpose of its centring, and lies above the slab of the piece that
  // follows.
  for (float z = kCrossStreet - kStreet * 0.5f; z < kSegment; z += kCrossStreet) {
    // With a basin this quad covers only the quay on the positive side, and the second quad below
    // covers the other; without one it spans the full width.
    const float x0 = openHalfWidth > 0 ? openHalfWidth : -kGroundHalfWidth;
    b.Quad({x0, e * 1.5f, z}, {x0, e * 1.5f, z + kStreet}, {kGroundHalfWidth, e * 1.5f, z + kStreet},
           {kGroundHalfWidth, e * 1.5f, z}, {0, 0}, {0, 0}, Palette::kRoad);
    if (openHalfWidth > 0) {
      b.Quad({-kGroundHalfWidth, e * 1.5f, z}, {-kGroundHalfWidth, e * 1.5f, z + kStreet},
             {-openHalfWidth, e * 1.5f, z + kStreet}, {-openHalfWidth, e * 1.5f, z}, {0, 0}, {0, 0}, Palette::kRoad);
    }
  }
  return b.Build("Ground");
}

const std::shared_ptr<engine::Mesh>& CityGround() {
  static const auto mesh = GroundMesh(true, 0, Palette::kPavement);
  return mesh;
}
const std::shared_ptr<engine::Mesh>& SuburbGround() {
  static const auto mesh = GroundMesh(true, 0, Palette::kGrass);
  return mesh;
}
const std::shared_ptr<engine::Mesh>& HarbourGround() {
  // The half width of 22 is the same edge that BuildHarbour uses as its quay line, and boats,
  // swimmers and rocks are kept inside it. Change them together.
  static const auto mesh = GroundMesh(true, 22, Palette::kPavement);
  return mesh;
}

void AddGround(Transform* zone, const std::shared_ptr<engine::Mesh>& mesh) {
  // Pieces are laid for as long as their start lies inside the zone, so a zone length that is no
  // multiple of kSegment is still covered, with the last piece reaching past the end.
  for (float z = 0; z < ZoneTemplates::kZoneLength; z += kSegment) {
    AddRendered("Ground", WorldLayers::kGrouping, zone, {0, 0, z}, mesh, Buildings::Get().PlainMaterial());
  }
}

// --- props -------------------------------------------------------------------------------------

const std::shared_ptr<engine::Mesh>& TreeMesh(int variant) {
  // One slot for each of the two shapes, filled on first use. The variant must not be negative, as
  // the remainder would then be a negative index.
  static std::shared_ptr<engine::Mesh> meshes[2];
  auto& mesh = meshes[variant % 2];
  if (!mesh) {
    MeshBuilder b;
    b.Prism({0, 0, 0}, 0.18f, 0.9f, 5, Palette::kTrunk, {0, 0});
    if (variant % 2 == 0) {
      b.Prism({0, 0.8f, 0}, 0.9f, 1.6f, 6, Palette::kTreeLeaves, {0, 0}, 0.05f);
      b.Prism({0, 1.7f, 0}, 0.65f, 1.2f, 6, Shade(Palette::kTreeLeaves, 1.12f), {0, 0}, 0.05f);
    } else {
      b.Prism({0, 0.8f, 0}, 0.8f, 1.3f, 7, Shade(Palette::kTreeLeaves, 1.15f), {0, 0}, 0.55f);
    }
    mesh = b.Build("Tree");
  }
  return mesh;
}

GameObject* AddBreakableProp(const char* name, Transform* parent, const Vector3& position,
                             const std::shared_ptr<engine::Mesh>& mesh, const Vector3& size, int cells) {
  GameObject* o =
      AddRendered(name, WorldLayers::kDestroyable, parent, position, mesh, Buildings::Get().PlainMaterial());
  auto* box = o->AddComponent<engine::BoxCollider>();
  box->SetSize(size);
  // Prop meshes have their origin at the foot, so the box is raised by half its height to rest on
  // the ground. The size comes from the caller and isn't measured from the mesh, so a changed mesh
  // needs its size changed too.
  box->SetCenter({0, size.y * 0.5f, 0});
  auto* fracture = o->AddComponent<engine::Fracture>();
  fracture->cellCount = cells;
  fracture->pieceLifetime = 0.8f;
  fracture->fadeDuration = 0.35f;
  fracture->explosionSpeed = 2.5f;
  fracture->impactVelocityScale = 0.35f;
  fracture->pieceLayer = WorldLayers::kDebris;
  // The mass is the volume of the collider box, so bigger props break into heavier debris: a car
  // gives 1.3 x 1.2 x 2.3, about 3.6, and a tree 1.6 x 2.8 x 1.6, about 7.2.
  fracture->totalMass = size.x * size.y * size.z;
  o->AddComponent<Destroyable>();
  return o;
}

void AddTree(Transform* parent, const Vector3& position, int variant) {
  AddBreakableProp("Tree", parent, position, TreeMesh(variant), {1.6f, 2.8f, 1.6f}, 5);
}

const std::shared_ptr<engine::Mesh>& CarMesh(int colour) {
  // Cars of one colour share a mesh. The remainder lets callers pass numbers past the end of the
  // palette, but not negative ones.
  static std::shared_ptr<engine::Mesh> meshes[Palette::kWallCount];
  auto& mesh = meshes[colour % Palette::kWallCount];
  if (!mesh) {
    MeshBuilder b;
    const Color body = Shade(Palette::kWalls[colour % Palette::kWallCount], 0.95f);
    b.Box({-0.6f, 0.15f, -1.1f}, {1.2f, 0.55f, 2.2f}, body, body, {1, 1}, {0, 0});
    // The cabin starts at 0.7, just where the body ends (0.15 + 0.55), with glass sides and a roof
    // in the body colour.
    b.Box({-0.5f, 0.7f, -0.55f}, {1.0f, 0.45f, 1.1f}, Palette::kGlass, body, {1, 1}, {0, 0});
    const Color tyre{0.2f, 0.2f, 0.24f, 1};
    // These are the low corners of the wheels. In x they cover -0.62 to -0.5 and 0.5 to 0.62, so
    // on both sides they stand 0.02 proud of the body, whose sides are at ±0.6.
    for (float x : {-0.62f, 0.5f}) {
      for (float z : {-0.8f, 0.55f}) b.Box({x, 0, z}, {0.12f, 0.32f, 0.3f}, tyre, tyre, {1, 1}, {0, 0});
    }
    mesh = b.Build("Car");
  }
  return mesh;
}

GameObject* AddCar(Transform* parent, const Vector3& position, int colour, bool alongZ) {
  GameObject* car = AddBreakableProp("Car", parent, position, CarMesh(colour), {1.3f, 1.2f, 2.3f}, 4);
  // Cars go up in a fireball.
  auto* destroyable = car->GetComponent<Destroyable>();
  destroyable->amountCoinsRewarded = 2;
  destroyable->shouldExplode = true;
  destroyable->explosionYOffset = 0.8f;
  if (!alongZ) car->transform().SetLocalEulerAngles({0, 90, 0});
  return car;
}

const std::shared_ptr<engine::Mesh>& LampMesh() {
  static std::shared_ptr<engine::Mesh> mesh;
  if (!mesh) {
    MeshBuilder b;
    const Color pole{0.32f, 0.34f, 0.4f, 1};
    b.Prism({0, 0, 0}, 0.1f, 3.2f, 6, pole, {0, 0});
    // The arm and the light reach out towards +x from the pole; AddLaneProps relies on this when
    // it turns the lamps.
    b.Box({-0.1f, 3.0f, -0.05f}, {0.7f, 0.12f, 0.1f}, pole, pole, {1, 1}, {0, 0});
    b.Box({0.4f, 2.8f, -0.15f}, {0.35f, 0.22f, 0.3f}, Palette::kLitWindow, Palette::kLitWindow, {1, 1}, {0, 0}, true);
    mesh = b.Build("Lamp");
  }
  return mesh;
}

// Street furniture along the streets either side of the wave's lane, between the rows of
// buildings: something breaks every few metres, so a combo can run long enough for a rush.
void AddLaneProps(ZoneBuild& b, bool trees) {
  Transform* zone = b.zone;
  SeededRandom& rng = b.rng;
  for (float z = kEntryClear + 2; z < ZoneTemplates::kZoneLength - 14; z += kRowPitch * 0.5f) {
    if (!b.Free(z, 2)) continue;
    for (float side : {-1.0f, 1.0f}) {
      if (!b.Keep(0.8f)) continue;
      const Vector3 at{side * kColumnPitch * 0.5f, 0, z + rng.Range(-0.6f, 0.6f)};
      if (trees && rng.Chance(0.5f)) {
        AddTree(zone, at, rng.Range(0, 2));
      } else {
        GameObject* lamp = AddBreakableProp("Lamp", zone, at, LampMesh(), {0.8f, 3.3f, 0.6f}, 3);
        lamp->transform().SetLocalEulerAngles({0, side > 0 ? 180.0f : 0.0f, 0});
      }
    }
  }
}

// Concrete barrier with red and white stripes: it hurts.
const std::shared_ptr<engine::Mesh>& BarrierMesh() {
  static std::shared_ptr<engine::Mesh> mesh;
  if (!mesh) {
    MeshBuilder b;
    const float w = 3.2f, h = 1.1f, d = 0.9f;
    // The base takes 35% of the height and the striped part the other 65%. The stripes have only
    // 80% of the depth, so the base shows as a ledge in front and behind.
    b.Box({-w * 0.5f, 0, -d * 0.5f}, {w, h * 0.35f, d}, Palette::kConcrete, Palette::kConcrete, {1, 1}, {0, 0});
    const int stripes = 6;
    for (int i = 0; i < stripes; ++i) {
      const Color c = i % 2 ? Palette::kFoam : Palette::kHazard;
      // Splits the width into six equal stripes: the first starts at -1.6, the next at -1.6 + 3.2
      // / 6, about -1.07. Even stripes take the hazard colour and odd ones the foam colour.
      const float x0 = -w * 0.5f + w * static_cast<float>(i) / stripes;
      b.Box({x0, h * 0.35f, -d * 0.4f}, {w / stripes, h * 0.65f, d * 0.8f}, c, c, {1, 1}, {0, 0});
    }
    mesh = b.Build("Barrier");
  }
  return mesh;
}

GameObject* AddObstacle(const char* name, Transform* parent, const Vector3& position,
                        const std::shared_ptr<engine::Mesh>& mesh, const Vector3& size, bool heavy) {
  GameObject* o = AddRendered(name, WorldLayers::kObstacle, parent, position, mesh, Buildings::Get().PlainMaterial());
  auto* box = o->AddComponent<engine::BoxCollider>();
  box->SetSize(size);
  box->SetCenter({0, size.y * 0.5f, 0});
  if (heavy) {
    o->AddComponent<HeavyObstacle>();
  } else {
    o->AddComponent<Obstacle>();
  }
  return o;
}

void AddBarrier(Transform* parent, const Vector3& position) {
  // The collider repeats the width, height and depth written in BarrierMesh, so the two sets of
  // numbers must be kept equal.
  AddObstacle("Barrier", parent, position, BarrierMesh(), {3.2f, 1.1f, 0.9f});
}

// A low-poly rock: a prism with jittered rings, grey with a lighter top.
std::shared_ptr<engine::Mesh> RockMesh(uint32_t seed) {
  // The rock has a generator of its own, so shaping it takes no values from the zone's sequence.
  SeededRandom rng(seed);
  MeshBuilder b;
  const int sides = 7;
  const float r0 = rng.Range(1.4f, 2.0f), r1 = r0 * rng.Range(0.55f, 0.75f), h = rng.Range(1.4f, 2.4f);
  Vector3 ring0[sides], ring1[sides];
  for (int i = 0; i < sides; ++i) {
    const float a = 6.2831853f * static_cast<float>(i) / sides;
    const float j0 = rng.Range(0.8f, 1.15f), j1 = rng.Range(0.75f, 1.2f);
    // The lower ring sits 0.4 below the origin, so the rock's uneven foot is hidden beneath the
    // surface it stands in.
    ring0[i] = {std::cos(a) * r0 * j0, -0.4f, std::sin(a) * r0 * j0};
    ring1[i] = {std::cos(a + 0.3f) * r1 * j1, h * rng.Range(0.85f, 1.1f), std::sin(a + 0.3f) * r1 * j1};
  }
  // The upper ring reaches at most 1.1 times h, so an apex at 1.2 times h is above all its corners
  // and the cap always rises to a point.
  const Vector3 apex{rng.Range(-0.2f, 0.2f), h * 1.2f, rng.Range(-0.2f, 0.2f)};
  for (int i = 0; i < sides; ++i) {
    // Wraps from the last corner back to the first (6 to 0), which closes the ring.
    const int n = (i + 1) % sides;
    const Color side = Shade(Palette::kRock, rng.Range(0.85f, 1.05f));
    b.Quad(ring0[i], ring1[i], ring1[n], ring0[n], {0, 0}, {0, 0}, side);
    b.Triangle(apex, ring1[n], ring1[i], {0, 0}, Shade(Palette::kRock, 1.15f));
  }
  return b.Build("Rock");
}

void AddRock(Transform* parent, const Vector3& position, uint32_t seed) {
  static std::shared_ptr<engine::Mesh> rocks[3];
  auto& mesh = rocks[seed % 3];
  // The shape is seeded from the slot and not from the full seed, so it doesn't depend on which
  // rock is built first. Seed 500 gives slot 2, shape seed 103 and, below, a yaw of 140 degrees.
  if (!mesh) mesh = RockMesh(seed % 3 + 101);
  GameObject* rock = AddObstacle("Rock", parent, position, mesh, {3.0f, 2.4f, 3.0f});
  rock->transform().SetLocalEulerAngles({0, static_cast<float>(seed % 360), 0});
}

// A tentacle rising from the water and curling over towards the oncoming wave, suckers on the
// inside of the curl. The arm is a child so that its animator can sway and lash it while the
// collider stays put.
const std::shared_ptr<engine::Mesh>& TentacleMesh() {
  static std::shared_ptr<engine::Mesh> mesh;
  if (!mesh) {
    MeshBuilder b;
    const std::vector<Vector3> path = {{0, -0.6f, 0},    {0, 0.8f, 0.25f},   {0, 2.0f, 0.35f},
                                       {0, 3.1f, 0.1f},  {0, 3.9f, -0.5f},   {0, 4.3f, -1.3f},
                                       {0, 4.1f, -2.0f}, {0, 3.55f, -2.25f}, {0, 3.1f, -1.9f}};
    // One radius for each point of the path, nine of both, shrinking towards the tip. A point
    // added to one list needs a partner in the other.
    const std::vector<float> radii = {0.95f, 0.82f, 0.7f, 0.58f, 0.47f, 0.37f, 0.28f, 0.2f, 0.12f};
    b.Tube(path, radii, 8, Palette::kTentacle, {0, -0.4f, -1}, Palette::kTentacleSpots);
    mesh = b.Build("Tentacle");
  }
  return mesh;
}

void AddTentacle(Transform* parent, const Vector3& position, float yaw) {
  GameObject* o = GameObject::Create("Tentacles", parent);
  o->layer = WorldLayers::kObstacle;
  o->transform().SetLocalPosition(position);
  o->transform().SetLocalEulerAngles({0, yaw, 0});
  auto* box = o->AddComponent<engine::BoxCollider>();
  box->SetSize({2.0f, 5.0f, 3.0f});
  // The box covers z -2.3 to 0.7, enough to take in the curl, whose path reaches z -2.25, and y
  // -0.3 to 4.7. It belongs to the root, so it follows the yaw but not the sway of the arm.
  box->SetCenter({0, 2.2f, -0.8f});
  auto* animator = o->AddComponent<engine::Animator>();
  // Both motions address the child by the name "Arm", so it must match the name given to the
  // rendered child at the end.
  animator->AddMotion({"Idle",
                       engine::AnimatorMotion::When::WhileBool,
                       engine::AnimatorMotion::Kind::Swing,
                       {0, 0, 1},
                       10,
                       0.45f,
                       1,
                       "Arm"});
  // The lash at the first contact: it bends over towards the wave and stays down.
  animator->AddMotion({"Collision",
                       engine::AnimatorMotion::When::OnTrigger,
                       engine::AnimatorMotion::Kind::Turn,
                       {1, 0, 0},
                       -55,
                       1,
                       0.35f,
                       "Arm"});
  animator->SetBool("Idle", true);
  o->AddComponent<Tentacles>();
  GameObject* arm = AddRendered("Arm", WorldLayers::kObstacle, &o->transform(), {0, 0, 0}, TentacleMesh(),
                                Buildings::Get().PlainMaterial());
  (void)arm;
}

// Swimmers bob in a rubber ring; they are caught by the wave rather than broken.
const std::shared_ptr<engine::Mesh>& SwimmerMesh(int colour) {
  static std::shared_ptr<engine::Mesh> meshes[Palette::kWallCount];
  auto& mesh = meshes[colour % Palette::kWallCount];
  if (!mesh) {
    MeshBuilder b;
    const Color ring = Palette::kWalls[colour % Palette::kWallCount];
    b.Prism({0, -0.1f, 0}, 0.75f, 0.28f, 8, ring, {0, 0});
    // The torso colour is taken two entries on from that of the ring, wrapping round at the end of
    // the palette.
    b.Prism({0, 0, 0}, 0.26f, 0.75f, 6, Palette::kWalls[(colour + 2) % Palette::kWallCount], {0, 0}, 0.8f);
    b.Prism({0, 0.75f, 0}, 0.22f, 0.38f, 6, Palette::kSkin, {0, 0}, 0.7f);
    b.Box({-0.5f, 0.45f, -0.07f}, {1.0f, 0.14f, 0.14f}, Palette::kSkin, Palette::kSkin, {1, 1}, {0, 0});
    mesh = b.Build("Swimmer");
  }
  return mesh;
}

void AddSwimmer(Transform* parent, const Vector3& position, int colour, bool moving) {
  GameObject* o = GameObject::Create("Swimmer", parent);
  o->layer = WorldLayers::kDestroyable;
  o->transform().SetLocalPosition(position);
  // A moving swimmer is turned to face along x, across the zone, while a resting one faces along
  // z.
  o->transform().SetLocalEulerAngles({0, moving ? 90.0f : 0.0f, 0});
  auto* box = o->AddComponent<engine::BoxCollider>();
  box->SetSize({1.6f, 1.4f, 1.6f});
  box->SetCenter({0, 0.4f, 0});
  // The motions act on the "Body" child, so the collider on the root stays still while the swimmer
  // bobs, sways or turns over. Only "Idle" is switched on here.
  auto* animator = o->AddComponent<engine::Animator>();
  animator->AddMotion({"Idle",
                       engine::AnimatorMotion::When::WhileBool,
                       engine::AnimatorMotion::Kind::Bob,
                       {0, 1, 0},
                       0.08f,
                       0.7f,
                       1,
                       "Body"});
  animator->AddMotion({"IsMoving",
                       engine::AnimatorMotion::When::WhileBool,
                       engine::AnimatorMotion::Kind::Swing,
                       {0, 0, 1},
                       8,
                       1.4f,
                       1,
                       "Body"});
  animator->AddMotion({"Drowning",
                       engine::AnimatorMotion::When::OnTrigger,
                       engine::AnimatorMotion::Kind::Turn,
                       {1, 0, 0},
                       720,
                       1,
                       1.2f,
                       "Body"});
  animator->SetBool("Idle", true);
  auto* swimmer = o->AddComponent<SwimingCharacter>();
  swimmer->shouldMove = moving;
  swimmer->amountCoinsRewarded = 3;
  AddRendered("Body", WorldLayers::kDestroyable, &o->transform(), {0, 0, 0}, SwimmerMesh(colour),
              Buildings::Get().PlainMaterial());
}

const std::shared_ptr<engine::Mesh>& BoatMesh(int colour) {
  static std::shared_ptr<engine::Mesh> meshes[Palette::kWallCount];
  auto& mesh = meshes[colour % Palette::kWallCount];
  if (!mesh) {
    MeshBuilder b;
    const Color hull = Palette::kWalls[colour % Palette::kWallCount];
    // The hull goes from 0.3 below the origin to 0.7 above it, so it sits in the water and the
    // cabin stands on its deck. Its front end at z 2.0 is where the bow begins.
    b.Box({-1.1f, -0.3f, -2.4f}, {2.2f, 1.0f, 4.4f}, hull, Palette::kWood, {1, 1}, {0, 0});
    b.Pyramid({-1.1f, -0.3f, 2.0f}, {2.2f, 0, 1.4f}, 1.0f, hull, {0, 0});
    b.Box({-0.7f, 0.7f, -1.6f}, {1.4f, 1.0f, 1.6f}, Palette::kFoam, Palette::kRoofShade, {1, 1}, {0, 0});
    // The pane ends at z -1.6, the cabin's rear wall, and stands 0.02 out from it so that the two
    // faces don't flicker.
    b.Box({-0.6f, 1.2f, -1.62f}, {1.2f, 0.35f, 0.02f}, Palette::kGlass, Palette::kGlass, {1, 1}, {0, 0});
    mesh = b.Build("Boat");
  }
  return mesh;
}

// --- land --------------------------------------------------------------------------------------

// A low strip of land across the wave's way (a park lawn, a sand bar): land to break in land mode,
// a shoal that hurts in water mode.
void AddLandStrip(Transform* parent, const Vector3& position, const Vector2& size, const Color& top) {
  // Size and colour differ from strip to strip, so the mesh is built anew on each call and not
  // cached.
  MeshBuilder b;
  const float h = 0.35f;
  b.Box({-size.x * 0.5f, -0.6f, -size.y * 0.5f}, {size.x, h + 0.6f, size.y}, Shade(top, 0.8f), top, {1, 1}, {0, 0});
  GameObject* o =
      AddRendered("Land", WorldLayers::kLand, parent, position, b.Build("Land"), Buildings::Get().PlainMaterial());
  auto* box = o->AddComponent<engine::BoxCollider>();
  box->SetSize({size.x, h + 0.6f, size.y});
  // The box runs from -0.6 to 0.35, so its centre is at (0.35 - 0.6) / 2 = -0.125. That matches
  // the mesh, with the top 0.35 above the ground.
  box->SetCenter({0, (h - 0.6f) * 0.5f, 0});
}

// --- zones -------------------------------------------------------------------------------------

float ColumnX(int c) { return static_cast<float>(c) * kColumnPitch; }

void AddGolden(ZoneBuild& b, float height) {
  BuildingPlan plan;
  plan.style = BuildingStyle::Golden;
  plan.position = {ColumnX(b.rng.Range(-1, 2)), 0, kGoldenZ};
  plan.footprint = {4.6f, 4.6f};
  plan.height = height;
  plan.coins = 10;
  plan.variant = b.rng.Next();
  if (b.recipe.landmark) {
    // The finale: a giant tower astride the lane that every wave reaches, paying the jackpot.
    plan.position = {0, 0, kGoldenZ - 6};
    plan.footprint = {10, 10};
    plan.height = ZoneTemplates::kLandmarkHeight;
    plan.coins = ZoneTemplates::kLandmarkCoins;
  }
  GameObject* golden = Buildings::Get().Build(plan, b.zone);
  if (b.recipe.landmark) golden->name = "Landmark";
  b.marker.goldenBuilding = &golden->transform();
}

bool NearGolden(const ZoneBuild& b, float x, float z) {
  const Transform* golden = b.marker.goldenBuilding.Get();
  if (!golden) return false;
  const Vector3 at = golden->GetLocalPosition();
  const float reach = b.recipe.landmark ? 10 : 6;
  return std::abs(at.x - x) < reach && std::abs(at.z - z) < reach * 1.5f;
}

void BuildDowntown(ZoneBuild& b) {
  Transform* zone = b.zone;
  SeededRandom& rng = b.rng;
  AddGround(zone, CityGround());
  AddGolden(b, 19);
    const float park = rng.Chance(0.5f) ? 60 : 90;  // one park strip across the grid
  for (float rowZ = kEntryClear + kRowPitch * 0.5f; rowZ < ZoneTemplates::kZoneLength - 4; rowZ += kRowPitch) {
    const int rowIndex = static_cast<int>(rowZ / kRowPitch);
    const float blockZ = (rowIndex % 2 == 0) ? rowZ - 0.4f : rowZ + 0.4f;  // keep clear of cross streets
    if (std::abs(rowZ - park) < 8 || !b.Free(rowZ, 4)) continue;
    for (int c = -5; c <= 5; ++c) {
      const float x = ColumnX(c);
      if (NearGolden(b, x, rowZ)) continue;
      if (!b.Keep(std::abs(c) <= 1 ? 0.92f : 0.8f)) continue;
      BuildingPlan s;
      const float r = rng.Value();
      s.style = r < 0.45f ? BuildingStyle::Tower : r < 0.75f ? BuildingStyle::Stepped : BuildingStyle::Block;
      s.footprint = {rng.Range(4.2f, 5.6f), rng.Range(4.2f, 5.4f)};
      // Low in the wave's lane, taller away from it: the wave stays bigger than what it smashes
      // and the camera keeps its view down the middle.
      const float spread = std::min(1.0f, std::abs(x) / 30.0f);
      const float base = std::abs(c) <= 1 ? rng.Range(3.0f, 6.5f) : rng.Range(4.0f, 9.0f);
      s.height =
          std::round((base + spread * rng.Range(2.0f, 9.0f)) / Buildings::kFloorHeight) * Buildings::kFloorHeight;
      if (s.style == BuildingStyle::Block) s.height = std::min(s.height, 6.25f);
      s.position = {x + rng.Range(-0.4f, 0.4f), 0, blockZ};
      s.wall = rng.Range(0, Palette::kWallCount);
      s.coins = 1 + static_cast<int>(s.height / 6);
      s.variant = rng.Next();
      Buildings::Get().Build(s, zone);
    }
  }
  AddLandStrip(zone, {0, 0, park}, {2 * kCityHalfWidth + 8, 9}, Palette::kGrass);
  AddLaneProps(b, false);
  for (int i = 0; i < 8; ++i) AddTree(zone, {rng.Range(-30.0f, 30.0f), 0.35f, park + rng.Range(-3.0f, 3.0f)}, i);
  // Parked cars on the streets.
  for (int i = 0; i < 10; ++i) {
    const float x = ColumnX(rng.Range(-4, 4)) + kColumnPitch * 0.5f;
    const float z = rng.Range(kEntryClear, ZoneTemplates::kZoneLength - 10);
    const int colour = rng.Range(0, Palette::kWallCount);
    if (b.Free(z, 3)) AddCar(zone, {x, 0, z}, colour, true);
  }
}

void BuildSuburbs(ZoneBuild& b) {
  Transform* zone = b.zone;
  SeededRandom& rng = b.rng;
  AddGround(zone, SuburbGround());
  AddGolden(b, 14);
    for (float rowZ = kEntryClear + kRowPitch * 0.5f; rowZ < ZoneTemplates::kZoneLength - 4; rowZ += kRowPitch) {
    if (!b.Free(rowZ, 4)) continue;
    for (int c = -5; c <= 5; ++c) {
      const float x = ColumnX(c);
      if (NearGolden(b, x, rowZ) || !b.Keep(1)) continue;
      const float r = rng.Value();
      const Vector3 at{x + rng.Range(-0.8f, 0.8f), 0, rowZ + rng.Range(-0.6f, 0.6f)};
      if (r < 0.55f) {
        BuildingPlan s;
        s.style = BuildingStyle::House;
        s.footprint = {rng.Range(3.0f, 4.2f), rng.Range(3.0f, 3.8f)};
        s.height = rng.Range(2.2f, 2.8f);
        s.position = at;
        s.wall = rng.Range(0, Palette::kWallCount);
        s.variant = rng.Next();
        Buildings::Get().Build(s, zone);
      } else if (r < 0.7f) {
        BuildingPlan s;
        s.style = BuildingStyle::Shop;
        s.footprint = {rng.Range(4.5f, 5.8f), rng.Range(3.0f, 4.0f)};
        s.height = rng.Range(2.4f, 3.0f);
        s.position = at;
        s.wall = rng.Range(0, Palette::kWallCount);
        s.coins = 2;
        s.variant = rng.Next();
        Buildings::Get().Build(s, zone);
      } else if (r < 0.9f) {
        AddTree(zone, at, rng.Range(0, 2));
        if (rng.Chance(0.5f)) AddTree(zone, at + Vector3(rng.Range(-2.0f, 2.0f), 0, 2.2f), rng.Range(0, 2));
      }
    }
  }
  // Barriers across the streets near the lane: steer round them.
  for (int i = 0; i < 7; ++i) {
    const float z = kEntryClear + 12 + static_cast<float>(i) * 17 + rng.Range(-3.0f, 3.0f);
    if (z > ZoneTemplates::kZoneLength - 15) break;
    if (!b.Free(std::floor(z / kCrossStreet) * kCrossStreet, 2)) continue;
    const float x = ColumnX(rng.Range(-2, 3)) + (rng.Chance(0.5f) ? 0.5f : -0.5f) * kColumnPitch;
    AddBarrier(zone, {x, 0, std::floor(z / kCrossStreet) * kCrossStreet});
  }
  AddLandStrip(zone, {rng.Range(-8.0f, 8.0f), 0, 75}, {20, 6}, Shade(Palette::kGrass, 1.1f));
  AddLaneProps(b, true);
  for (int i = 0; i < 8; ++i) {
    const float x = ColumnX(rng.Range(-4, 4)) + kColumnPitch * 0.5f;
    const float z = rng.Range(kEntryClear, 130.0f);
    const int colour = rng.Range(0, Palette::kWallCount);
    if (b.Free(z, 3)) AddCar(zone, {x, 0, z}, colour, true);
  }
}

void BuildHarbour(ZoneBuild& b) {
  Transform* zone = b.zone;
  SeededRandom& rng = b.rng;
  Zone& marker = b.marker;
  AddGround(zone, HarbourGround());
  AddGolden(b, 16);
  // The golden building stands on a pier in the basin.
  AddLandStrip(zone, marker.goldenBuilding->GetLocalPosition() + Vector3(0, 0, 0), {8, 8}, Palette::kWood);
  const float quay = 22;
  // Warehouses and containers on the quays.
  for (float z = kEntryClear; z < ZoneTemplates::kZoneLength - 6; z += kRowPitch) {
    for (int side = -1; side <= 1; side += 2) {
      for (int k = 0; k < 3; ++k) {
        const float x = static_cast<float>(side) * (quay + 4 + static_cast<float>(k) * kColumnPitch);
        if (!b.Keep(0.75f)) continue;
        BuildingPlan s;
        s.style = rng.Chance(0.6f) ? BuildingStyle::Block : BuildingStyle::Tower;
        s.footprint = {rng.Range(4.5f, 6.0f), rng.Range(4.0f, 5.5f)};
        s.height = s.style == BuildingStyle::Block ? rng.Range(3.0f, 5.0f) : rng.Range(6.0f, 12.0f);
        s.position = {x, 0, z + 3};
        s.wall = rng.Range(0, Palette::kWallCount);
        s.coins = 2;
        s.variant = rng.Next();
        Buildings::Get().Build(s, zone);
      }
    }
  }
  // In the basin: buoy lines, boats to smash, swimmers to catch, rocks and tentacles to avoid,
  // sand bars.
  for (float x : {-9.0f, -3.0f, 3.0f, 9.0f}) AddBuoyLine(b, x, kEntryClear + 4, 130);
  for (int i = 0; i < 9; ++i) {
    const Vector3 at{rng.Range(-16.0f, 16.0f), 0,
                     kEntryClear + 6 + static_cast<float>(i) * 13 + rng.Range(-2.0f, 2.0f)};
    if (at.z > 128) break;
    if (!b.Free(at.z, 4)) continue;
    const int colour = rng.Range(0, Palette::kWallCount);
    GameObject* boat = AddBreakableProp("Boat", zone, at, BoatMesh(colour), {2.3f, 2.2f, 5.6f}, 8);
    boat->transform().SetLocalEulerAngles({0, rng.Range(-25.0f, 25.0f), 0});
    boat->GetComponent<Destroyable>()->amountCoinsRewarded = 3;
  }
  for (int i = 0; i < (b.recipe.swimmers < 0 ? 12 : b.recipe.swimmers); ++i) {
    AddSwimmer(zone, {rng.Range(-18.0f, 18.0f), 0, rng.Range(kEntryClear + 4, 128.0f)},
               rng.Range(0, Palette::kWallCount), rng.Chance(0.4f));
  }
  for (int i = 0; i < 4; ++i) {
    AddRock(zone, {rng.Range(-18.0f, 18.0f), 0, kEntryClear + 20 + static_cast<float>(i) * 28 + rng.Range(-4.0f, 4.0f)},
            rng.Next());
  }
  for (int i = 0; i < 3; ++i) {
    AddTentacle(zone, {rng.Range(-14.0f, 14.0f), 0, 40 + static_cast<float>(i) * 30 + rng.Range(-5.0f, 5.0f)},
                rng.Range(-30.0f, 30.0f));
  }
  AddLandStrip(zone, {rng.Range(-6.0f, 6.0f), 0, 62}, {14, 5}, Palette::kSand);
  AddLandStrip(zone, {rng.Range(-6.0f, 6.0f), 0, 104}, {10, 5}, Palette::kSand);
}

}  // namespace parts

using namespace parts;

const char* ZoneTemplates::KindName(ZoneKind kind) {
  switch (kind) {
    case ZoneKind::Downtown:
      return "Zone Downtown";
    case ZoneKind::Suburbs:
      return "Zone Suburbs";
    case ZoneKind::Harbour:
      return "Zone Harbour";
    case ZoneKind::Beach:
      return "Zone Beach";
    case ZoneKind::Port:
      return "Zone Port";
    case ZoneKind::OldTown:
      return "Zone Old Town";
  }
  return "Zone";
}

GameObject* ZoneTemplates::Build(ZoneKind kind, uint32_t seed, Transform* parent, float z) {
  ZoneRecipe recipe;
  recipe.kind = kind;
  recipe.seed = seed;
  return Build(recipe, parent, z);
}

GameObject* ZoneTemplates::Build(const ZoneRecipe& recipe, Transform* parent, float z) {
  const ZoneKind kind = recipe.kind;
  GameObject* root = GameObject::Create(KindName(kind), parent);
  root->transform().SetLocalPosition({0, 0, z});
  Zone* marker = root->AddComponent<Zone>();
  ZoneBuild b{&root->transform(), recipe, SeededRandom(recipe.seed * 31u + static_cast<uint32_t>(kind) * 977u + 1u),
              *marker};
  ReserveFeatures(b);
  switch (kind) {
    case ZoneKind::Downtown:
      BuildDowntown(b);
      break;
    case ZoneKind::Suburbs:
      BuildSuburbs(b);
      break;
    case ZoneKind::Harbour:
      BuildHarbour(b);
      break;
    case ZoneKind::Beach:
      BuildBeach(b);
      break;
    case ZoneKind::Port:
      BuildPort(b);
      break;
    case ZoneKind::OldTown:
      BuildOldTown(b);
      break;
  }
  AddFeatures(b);
  if (recipe.laneHazards > 0) AddLaneHazards(b);
  if (recipe.hazards > 0) AddHazards(root->transform(), recipe.seed, recipe.hazards);
  if (recipe.payMultiplier > 1) {
    std::vector<Destroyable*> paying;
    root->GetComponentsInChildren(paying, true);
    for (Destroyable* d : paying) d->amountCoinsRewarded *= recipe.payMultiplier;
  }
  return root;
}

bool ZoneTemplates::AddHazards(Transform& zone, uint32_t seed, int count) {
  const std::string& name = zone.gameObject().name;
  int found = -1;
  for (int k = 0; k < kZoneKindCount; ++k) {
    if (name.rfind(KindName(static_cast<ZoneKind>(k)), 0) == 0) found = k;
  }
  if (found < 0) return false;
  const ZoneKind kind = static_cast<ZoneKind>(found);
  SeededRandom rng(seed * 7919u + 17u);
  if (kind == ZoneKind::Harbour) {
    for (int i = 0; i < count; ++i) {
      AddRock(&zone, {rng.Range(-16.0f, 16.0f), 0, rng.Range(kEntryClear + 16, 126.0f)}, rng.Next());
    }
    return true;
  }
  if (kind != ZoneKind::Downtown && kind != ZoneKind::Suburbs) {
    AddThemeHazards(zone, kind, rng, count);
    return true;
  }
  // Roadworks: a barrier across one of the four streets beside the lane, at a crossing, each
  // crossing used once. The crossings from z 30 to 120 keep clear of the entry and the golden
  // building.
  constexpr int kStreets = 4, kCrossings = 7;
  bool used[kStreets][kCrossings] = {};
  for (int placed = 0, tries = 0; placed < std::min(count, kStreets * kCrossings) && tries < 200; ++tries) {
    const int street = rng.Range(0, kStreets), crossing = rng.Range(0, kCrossings);
    if (used[street][crossing]) continue;
    used[street][crossing] = true;
    AddBarrier(&zone, {ColumnX(street - 2) + kColumnPitch * 0.5f, 0, kCrossStreet * static_cast<float>(crossing + 2)});
    ++placed;
  }
  return true;
}

}  // namespace content
