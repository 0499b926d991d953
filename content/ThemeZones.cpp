// The beach resort, the port and the old town, and the features a level adds to its zones: traffic,
// golden rows, sea walls, ferries, fuel tanks and wrecking balls.
#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "content/Buildings.h"
#include "content/MeshBuilder.h"
#include "content/Palette.h"
#include "content/ZoneParts.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/fracture/Fracture.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/Renderer.h"
#include "game/Destroyable.h"
#include "game/HeavyObstacle.h"
#include "game/Patrol.h"
#include "game/SizeGate.h"
#include "game/Zone.h"

namespace content::parts {

using engine::Color;
using engine::GameObject;
using engine::Transform;
using engine::Vector2;
using engine::Vector3;

namespace {

constexpr float kLagoonHalfWidth = 10;  // the beach's water down the middle
constexpr float kCanalHalfWidth = 7;    // the old town's canal
constexpr float kBasinHalfWidth = 22;   // the harbour's basin (ZoneTemplates.cpp)
const Vector2 kNoUV{0, 0};

void Slab(MeshBuilder& b, float x0, float x1, const Color& top, float depth = 1.2f) {
  b.Box({x0, -depth, 0}, {x1 - x0, depth, kSegment}, Shade(top, 0.72f), top, {1, 1}, kNoUV);
}

// Both sides of the lane: a slab from `inner` to `outer` on the left and on the right.
void Slabs(MeshBuilder& b, float inner, float outer, const Color& top, float depth = 1.2f) {
  Slab(b, -outer, -inner, top, depth);
  Slab(b, inner, outer, top, depth);
}

const std::shared_ptr<engine::Mesh>& BeachGround() {
  static const auto mesh = [] {
    MeshBuilder b;
    Slabs(b, kLagoonHalfWidth, 11.5f, Palette::kWetSand, 0.9f);
    Slabs(b, 11.5f, 22, Palette::kBeachSand);
    Slabs(b, 22, 24.5f, Palette::kBoardwalk);
    Slabs(b, 24.5f, kGroundHalfWidth, Palette::kPromenade);
    // Plank joints across the boardwalk.
    for (float z = 0.5f; z < kSegment; z += 1.5f) {
      for (float side : {-1.0f, 1.0f}) {
        const float x0 = side < 0 ? -24.5f : 22, x1 = x0 + 2.5f;
        b.Quad({x0, 0.01f, z}, {x0, 0.01f, z + 0.12f}, {x1, 0.01f, z + 0.12f}, {x1, 0.01f, z}, kNoUV, kNoUV,
               Shade(Palette::kBoardwalk, 0.75f));
      }
    }
    return b.Build("Ground");
  }();
  return mesh;
}

const std::shared_ptr<engine::Mesh>& PortGround() {
  static const auto mesh = [] {
    MeshBuilder b;
    Slab(b, -kGroundHalfWidth, kGroundHalfWidth, Palette::kAsphalt);
    const float e = 0.02f;
    // Yellow lane lines between the container rows, dashed; a solid stop line every 30 units.
    for (float cx = -kColumnPitch * 5.5f; cx <= kColumnPitch * 5.5f; cx += kColumnPitch) {
      for (float z = 0.5f; z + 2 < kSegment; z += 4) {
        b.Quad({cx - 0.12f, e, z}, {cx - 0.12f, e, z + 2}, {cx + 0.12f, e, z + 2}, {cx + 0.12f, e, z}, kNoUV, kNoUV,
               Palette::kPortLine);
      }
    }
    b.Quad({-kGroundHalfWidth, e, 0}, {-kGroundHalfWidth, e, 0.4f}, {kGroundHalfWidth, e, 0.4f},
           {kGroundHalfWidth, e, 0}, kNoUV, kNoUV, Palette::kPortLine);
    return b.Build("Ground");
  }();
  return mesh;
}

const std::shared_ptr<engine::Mesh>& OldTownGround() {
  static const auto mesh = [] {
    MeshBuilder b;
    Slabs(b, kCanalHalfWidth, kGroundHalfWidth, Palette::kCobbles);
    // Stone quay edges along the canal and a lane of paler setts beside them.
    const Color kerb = Palette::kStone;
    b.Box({-kCanalHalfWidth - 0.6f, 0, 0}, {0.6f, 0.3f, kSegment}, kerb, kerb, {1, 1}, kNoUV);
    b.Box({kCanalHalfWidth, 0, 0}, {0.6f, 0.3f, kSegment}, kerb, kerb, {1, 1}, kNoUV);
    const float e = 0.02f;
    for (float side : {-1.0f, 1.0f}) {
      const float x0 = side < 0 ? -kCanalHalfWidth - 3.2f : kCanalHalfWidth + 0.6f, x1 = x0 + 2.6f;
      b.Quad({x0, e, 0}, {x0, e, kSegment}, {x1, e, kSegment}, {x1, e, 0}, kNoUV, kNoUV, Shade(Palette::kStone, 0.9f));
    }
    return b.Build("Ground");
  }();
  return mesh;
}

// --- beach props -------------------------------------------------------------------------------

const std::shared_ptr<engine::Mesh>& PalmMesh() {
  static const auto mesh = [] {
    MeshBuilder b;
    // A leaning trunk of three rings, then six drooping fronds.
    b.Prism({0, 0, 0}, 0.22f, 1.6f, 6, Palette::kTrunk, kNoUV, 0.85f);
    b.Prism({0.15f, 1.6f, 0}, 0.19f, 1.5f, 6, Shade(Palette::kTrunk, 1.1f), kNoUV, 0.85f);
    b.Prism({0.35f, 3.1f, 0}, 0.16f, 1.2f, 6, Palette::kTrunk, kNoUV, 0.8f);
    const Vector3 crown{0.45f, 4.3f, 0};
    for (int i = 0; i < 6; ++i) {
      const float a = 6.2831853f * static_cast<float>(i) / 6 + 0.3f;
      const Vector3 dir{std::cos(a), 0, std::sin(a)}, side{-std::sin(a) * 0.45f, 0, std::cos(a) * 0.45f};
      const Vector3 mid = crown + dir * 1.4f + Vector3(0, 0.35f, 0), tip = crown + dir * 2.6f + Vector3(0, -0.9f, 0);
      const Color leaf = Shade(Palette::kPalmLeaves, i % 2 ? 1.0f : 0.85f);
      b.Triangle(crown, mid + side, mid - side, kNoUV, leaf);
      b.Triangle(crown, mid - side, mid + side, kNoUV, leaf);
      b.Triangle(mid + side, tip, mid - side, kNoUV, leaf);
      b.Triangle(mid - side, tip, mid + side, kNoUV, leaf);
    }
    return b.Build("Palm");
  }();
  return mesh;
}

const std::shared_ptr<engine::Mesh>& UmbrellaMesh(int colour) {
  static std::shared_ptr<engine::Mesh> meshes[Palette::kWallCount];
  auto& mesh = meshes[colour % Palette::kWallCount];
  if (!mesh) {
    MeshBuilder b;
    b.Prism({0, 0, 0}, 0.06f, 2.1f, 5, Palette::kFoam, kNoUV);
    const Color a = Palette::kWalls[colour % Palette::kWallCount], c = Palette::kUmbrellaStripe;
    const Vector3 apex{0, 2.5f, 0};
    const int sides = 8;
    for (int i = 0; i < sides; ++i) {
      const float a0 = 6.2831853f * static_cast<float>(i) / sides, a1 = 6.2831853f * static_cast<float>(i + 1) / sides;
      const Vector3 p{std::cos(a0) * 1.4f, 1.9f, std::sin(a0) * 1.4f}, q{std::cos(a1) * 1.4f, 1.9f, std::sin(a1) * 1.4f};
      b.Triangle(apex, q, p, kNoUV, i % 2 ? a : c);
      b.Triangle(apex, p, q, kNoUV, Shade(i % 2 ? a : c, 0.7f));
    }
    // A sunbed in its shade.
    b.Box({-0.45f, 0.25f, 0.3f}, {0.9f, 0.18f, 1.9f}, Palette::kFoam, a, {1, 1}, kNoUV);
    mesh = b.Build("Umbrella");
  }
  return mesh;
}

const std::shared_ptr<engine::Mesh>& LifeguardMesh() {
  static const auto mesh = [] {
    MeshBuilder b;
    for (float x : {-0.8f, 0.65f}) {
      for (float z : {-0.8f, 0.65f}) b.Box({x, 0, z}, {0.15f, 2.2f, 0.15f}, Palette::kFoam, Palette::kFoam, {1, 1}, kNoUV);
    }
    b.Box({-1.0f, 2.2f, -1.0f}, {2.0f, 1.4f, 2.0f}, Palette::kHazard, Palette::kFoam, {1, 1}, kNoUV);
    b.Box({-0.8f, 2.7f, -1.02f}, {1.6f, 0.6f, 0.02f}, Palette::kGlass, Palette::kGlass, {1, 1}, kNoUV);
    b.Pyramid({-1.2f, 3.6f, -1.2f}, {2.4f, 0, 2.4f}, 0.9f, Palette::kFoam, kNoUV);
    return b.Build("Lifeguard");
  }();
  return mesh;
}

// --- port props --------------------------------------------------------------------------------

constexpr float kContainerW = 2.5f, kContainerH = 2.6f, kContainerL = 6.2f;

const std::shared_ptr<engine::Mesh>& ContainerStackMesh(int height, int colour) {
  static std::shared_ptr<engine::Mesh> meshes[4][Palette::kContainerCount];
  auto& mesh = meshes[std::clamp(height, 1, 3)][colour % Palette::kContainerCount];
  if (!mesh) {
    MeshBuilder b;
    for (int level = 0; level < std::clamp(height, 1, 3); ++level) {
      const Color c = Palette::kContainers[static_cast<size_t>((colour + level * 2) % Palette::kContainerCount)];
      const float y = static_cast<float>(level) * kContainerH;
      b.Box({-kContainerW / 2, y, -kContainerL / 2}, {kContainerW, kContainerH - 0.05f, kContainerL}, c,
            Shade(c, 0.85f), {1, 1}, kNoUV);
      // Corrugation ribs down the long sides and a door frame at the front.
      for (float z = -kContainerL / 2 + 0.4f; z < kContainerL / 2 - 0.3f; z += 0.55f) {
        for (float x : {-kContainerW / 2 - 0.04f, kContainerW / 2 - 0.04f}) {
          b.Box({x, y + 0.15f, z}, {0.08f, kContainerH - 0.35f, 0.18f}, Shade(c, 0.78f), Shade(c, 0.78f), {1, 1},
                kNoUV);
        }
      }
      b.Box({-kContainerW / 2 + 0.15f, y + 0.15f, -kContainerL / 2 - 0.05f}, {kContainerW - 0.3f, kContainerH - 0.35f, 0.05f},
            Shade(c, 0.7f), Shade(c, 0.7f), {1, 1}, kNoUV);
    }
    mesh = b.Build("Containers");
  }
  return mesh;
}

void AddContainers(Transform* zone, const Vector3& at, int height, int colour) {
  GameObject* stack =
      AddBreakableProp("Containers", zone, at, ContainerStackMesh(height, colour),
                       {kContainerW, kContainerH * static_cast<float>(height), kContainerL}, 6 + 3 * height);
  stack->GetComponent<Destroyable>()->amountCoinsRewarded = 2 * height;
  stack->GetComponent<Destroyable>()->makeCameraShake = height >= 3;
}

// A gantry crane over a row of containers: two orange legs (they hurt) and a beam high above with
// the operator's cab. The legs stand 9 units apart: the wave goes between them, or breaks what is
// under the beam.
constexpr float kCraneSpan = 9, kCraneHeight = 11;

const std::shared_ptr<engine::Mesh>& CraneMesh() {
  static const auto mesh = [] {
    MeshBuilder b;
    const Color c = Palette::kCrane, dark = Shade(Palette::kCrane, 0.7f);
    for (float x : {-kCraneSpan / 2, kCraneSpan / 2}) {
      b.Box({x - 0.4f, 0, -2.2f}, {0.8f, kCraneHeight, 0.8f}, c, c, {1, 1}, kNoUV);
      b.Box({x - 0.4f, 0, 1.4f}, {0.8f, kCraneHeight, 0.8f}, c, c, {1, 1}, kNoUV);
      b.Box({x - 0.5f, 0, -2.4f}, {1.0f, 0.6f, 5.0f}, dark, dark, {1, 1}, kNoUV);
    }
    b.Box({-kCraneSpan / 2 - 1.5f, kCraneHeight, -2.4f}, {kCraneSpan + 3, 1.0f, 5.0f}, c, dark, {1, 1}, kNoUV);
    b.Box({-1.0f, kCraneHeight - 1.6f, -1.0f}, {2.0f, 1.6f, 2.0f}, Palette::kFoam, Palette::kFoam, {1, 1}, kNoUV);
    b.Box({-0.9f, kCraneHeight - 1.3f, -1.02f}, {1.8f, 0.8f, 0.02f}, Palette::kGlass, Palette::kGlass, {1, 1}, kNoUV);
    b.Box({-0.05f, 2.5f, -0.05f}, {0.1f, kCraneHeight - 4.1f, 0.1f}, Palette::kSteel, Palette::kSteel, {1, 1}, kNoUV);
    b.Box({-0.6f, 1.9f, -0.6f}, {1.2f, 0.6f, 1.2f}, Palette::kHazard, Palette::kHazard, {1, 1}, kNoUV);
    return b.Build("Crane");
  }();
  return mesh;
}

void AddCrane(Transform* zone, const Vector3& at) {
  GameObject* crane =
      AddRendered("Crane", WorldLayers::kGrouping, zone, at, CraneMesh(), Buildings::Get().PlainMaterial());
  for (float x : {-kCraneSpan / 2, kCraneSpan / 2}) {
    GameObject* leg = GameObject::Create("CraneLeg", &crane->transform());
    leg->layer = WorldLayers::kObstacle;
    leg->transform().SetLocalPosition({x, 0, 0});
    auto* box = leg->AddComponent<engine::BoxCollider>();
    box->SetSize({1.0f, kCraneHeight, 5.0f});
    box->SetCenter({0, kCraneHeight / 2, 0});
    leg->AddComponent<HeavyObstacle>();
  }
}

const std::shared_ptr<engine::Mesh>& BollardMesh() {
  static const auto mesh = [] {
    MeshBuilder b;
    b.Prism({0, 0, 0}, 0.45f, 1.0f, 8, Palette::kPortLine, kNoUV, 0.9f);
    b.Prism({0, 1.0f, 0}, 0.6f, 0.25f, 8, Shade(Palette::kAsphalt, 0.6f), kNoUV);
    for (float y : {0.2f, 0.6f}) b.Prism({0, y, 0}, 0.47f, 0.18f, 8, Shade(Palette::kAsphalt, 0.5f), kNoUV);
    return b.Build("Bollard");
  }();
  return mesh;
}

void AddBollard(Transform* zone, const Vector3& at) {
  AddObstacle("Bollard", zone, at, BollardMesh(), {1.2f, 1.3f, 1.2f});
}

void AddMooringPost(Transform* zone, const Vector3& at) {
  GameObject* post = AddObstacle("MooringPost", zone, at, BollardMesh(), {1.2f, 1.3f, 1.2f});
  post->transform().SetLocalScale({0.8f, 1.6f, 0.8f});
}

// --- old town ----------------------------------------------------------------------------------

// A stone bridge across the canal, a little wider than it: too strong for a small wave.
constexpr float kBridgeWidth = 2 * kCanalHalfWidth + 3, kBridgeDepth = 2.2f, kBridgeHeight = 2.6f;

std::shared_ptr<engine::Mesh> GateMesh(bool bridge, const Color& face, const Color& trim) {
  MeshBuilder b;
  if (bridge) {
    const float w = kBridgeWidth, d = kBridgeDepth, h = kBridgeHeight;
    // Two piers, the arch between them as stepped voussoirs, the deck and its parapets.
    b.Box({-w / 2, -0.6f, -d / 2}, {2.2f, h + 0.6f, d}, face, trim, {1, 1}, kNoUV);
    b.Box({w / 2 - 2.2f, -0.6f, -d / 2}, {2.2f, h + 0.6f, d}, face, trim, {1, 1}, kNoUV);
    for (int i = 0; i < 4; ++i) {
      const float inset = 2.2f + static_cast<float>(i) * 1.1f;
      const float y = h - 0.9f + static_cast<float>(i) * 0.3f;
      b.Box({-w / 2 + inset - 0.01f, y - 0.2f, -d / 2}, {w - 2 * inset + 0.02f, 0.1f, d}, trim, trim, {1, 1}, kNoUV);
      if (i == 0) b.Box({-w / 2 + inset, y, -d / 2}, {w - 2 * inset, h - y, d}, face, face, {1, 1}, kNoUV);
    }
    b.Box({-w / 2 - 0.2f, h, -d / 2 - 0.1f}, {w + 0.4f, 0.3f, d + 0.2f}, trim, trim, {1, 1}, kNoUV);
    b.Box({-w / 2, h + 0.3f, -d / 2}, {w, 0.7f, 0.3f}, face, trim, {1, 1}, kNoUV);
    b.Box({-w / 2, h + 0.3f, d / 2 - 0.3f}, {w, 0.7f, 0.3f}, face, trim, {1, 1}, kNoUV);
  } else {
    // A sea wall: concrete with hazard blocks along its top.
    const float w = 16, d = 1.6f, h = 3.0f;
    b.Box({-w / 2, 0, -d / 2}, {w, h, d}, face, Shade(face, 0.9f), {1, 1}, kNoUV);
    for (int i = 0; i < 8; ++i) {
      const float x0 = -w / 2 + w * static_cast<float>(i) / 8;
      b.Box({x0, h, -d / 2 - 0.05f}, {w / 8, 0.5f, d + 0.1f}, i % 2 ? Palette::kFoam : trim, trim, {1, 1}, kNoUV);
    }
  }
  return b.Build(bridge ? "Bridge" : "SeaWall");
}

// A wall or bridge (see SizeGate): breaks for a big wave, hurts a smaller one (LevelDifficulty
// sets how big at level start).
void AddGate(Transform* zone, const Vector3& at, bool bridge) {
  static const auto strongWall = GateMesh(false, Palette::kConcrete, Palette::kHazard);
  static const auto strongBridge = GateMesh(true, Palette::kStone, Shade(Palette::kStone, 0.8f));
  static std::shared_ptr<engine::Material> weak;
  if (!weak) {
    // The same meshes, lit pale and glowing a little: the wall gives.
    weak = engine::Material::Create("Lit");
    weak->name = "GateGiving";
    weak->SetColor(engine::Material::kBaseColor, Color(1.0f, 1.0f, 0.9f, 1));
    weak->SetColor(engine::Material::kEmissionColor, Color(0.25f, 0.22f, 0.08f, 1));
    weak->EnableKeyword("_EMISSION");
  }
  const Vector3 size = bridge ? Vector3(kBridgeWidth, kBridgeHeight + 1, kBridgeDepth) : Vector3(16, 3.5f, 1.6f);
  GameObject* gate = AddBreakableProp(bridge ? "Bridge" : "SeaWall", zone, at, bridge ? strongBridge : strongWall, size,
                                      16);
  auto* destroyable = gate->GetComponent<Destroyable>();
  destroyable->amountCoinsRewarded = 8;
  destroyable->makeCameraShake = true;
  destroyable->shouldExplode = true;
  destroyable->explosionYOffset = 1.5f;
  GameObject* guard = GameObject::Create("Guard", &gate->transform());
  guard->layer = WorldLayers::kObstacle;
  auto* box = guard->AddComponent<engine::BoxCollider>();
  box->SetSize(size);
  box->SetCenter({0, size.y / 2, 0});
  guard->AddComponent<HeavyObstacle>();
  auto* sizeGate = gate->AddComponent<SizeGate>();
  sizeGate->guard = guard;
  sizeGate->fracture = gate->GetComponent<engine::Fracture>();
  sizeGate->looks = gate->GetComponent<engine::MeshRenderer>();
  sizeGate->strongMaterial = Buildings::Get().PlainMaterial();
  sizeGate->weakMaterial = weak;
}

// --- shared by the features -------------------------------------------------------------------

const std::shared_ptr<engine::Mesh>& FerryMesh() {
  static const auto mesh = [] {
    MeshBuilder b;
    const Color hull = Palette::kFoam, stripe = Palette::kWalls[3];
    b.Box({-3.5f, -0.4f, -1.6f}, {7.0f, 1.3f, 3.2f}, hull, Palette::kWood, {1, 1}, kNoUV);
    b.Box({-3.52f, 0.3f, -1.62f}, {7.04f, 0.3f, 3.24f}, stripe, stripe, {1, 1}, kNoUV);
    b.Box({-2.6f, 0.9f, -1.2f}, {5.2f, 1.2f, 2.4f}, hull, Palette::kRoofShade, {1, 1}, kNoUV);
    b.Box({-2.4f, 1.3f, -1.22f}, {4.8f, 0.45f, 0.02f}, Palette::kGlass, Palette::kGlass, {1, 1}, kNoUV);
    b.Box({-1.2f, 2.1f, -0.8f}, {2.4f, 0.9f, 1.6f}, hull, Palette::kRoofShade, {1, 1}, kNoUV);
    b.Prism({0.8f, 3.0f, 0}, 0.35f, 1.1f, 8, Palette::kHazard, kNoUV);
    return b.Build("Ferry");
  }();
  return mesh;
}

const std::shared_ptr<engine::Mesh>& FuelTankMesh() {
  static const auto mesh = [] {
    MeshBuilder b;
    b.Prism({0, 0, 0}, 1.5f, 2.8f, 10, Palette::kFoam, kNoUV);
    b.Prism({0, 1.0f, 0}, 1.52f, 0.5f, 10, Palette::kHazard, kNoUV);
    b.Prism({0, 2.8f, 0}, 1.5f, 0.5f, 10, Palette::kRoofShade, kNoUV, 0.5f);
    return b.Build("FuelTank");
  }();
  return mesh;
}

const std::shared_ptr<engine::Mesh>& GantryMesh() {
  static const auto mesh = [] {
    MeshBuilder b;
    const Color c = Palette::kCrane;
    for (float x : {-14.0f, 13.4f}) b.Box({x, 0, -0.3f}, {0.6f, 9, 0.6f}, c, c, {1, 1}, kNoUV);
    b.Box({-14.2f, 9, -0.4f}, {28.4f, 0.7f, 0.8f}, c, Shade(c, 0.8f), {1, 1}, kNoUV);
    return b.Build("Gantry");
  }();
  return mesh;
}

const std::shared_ptr<engine::Mesh>& WreckingBallMesh() {
  static const auto mesh = [] {
    MeshBuilder b;
    b.Box({-0.06f, 2.4f, -0.06f}, {0.12f, 6.6f, 0.12f}, Palette::kSteel, Palette::kSteel, {1, 1}, kNoUV);
    const Color ball = Shade(Palette::kAsphalt, 0.55f);
    b.Prism({0, 0.2f, 0}, 0.7f, 0.5f, 8, ball, kNoUV, 1.5f);
    b.Prism({0, 0.7f, 0}, 1.05f, 1.0f, 8, ball, kNoUV);
    b.Prism({0, 1.7f, 0}, 1.05f, 0.5f, 8, ball, kNoUV, 0.6f);
    return b.Build("WreckingBall");
  }();
  return mesh;
}

float WaterHalfWidth(ZoneKind kind) {
  switch (kind) {
    case ZoneKind::Harbour:
      return kBasinHalfWidth;
    case ZoneKind::Beach:
      return kLagoonHalfWidth;
    case ZoneKind::OldTown:
      return kCanalHalfWidth;
    default:
      return 0;
  }
}

bool StreetKind(ZoneKind kind) {
  return kind == ZoneKind::Downtown || kind == ZoneKind::Suburbs || kind == ZoneKind::Port;
}

// Where each feature stands along the zone.
constexpr float kGoldenRowZ = 78;
constexpr float kWallZ[2] = {48, 108};
constexpr float kBallZ[2] = {33, 93};

}  // namespace

const std::shared_ptr<engine::Mesh>& BuoyMesh(int colour) {
  static std::shared_ptr<engine::Mesh> meshes[2];
  auto& mesh = meshes[colour % 2];
  if (!mesh) {
    MeshBuilder b;
    const Color c = colour % 2 ? Palette::kPortLine : Palette::kHazard;
    b.Prism({0, -0.3f, 0}, 0.45f, 0.5f, 8, c, kNoUV, 0.8f);
    b.Prism({0, 0.2f, 0}, 0.36f, 0.25f, 8, Palette::kFoam, kNoUV);
    b.Prism({0, 0.45f, 0}, 0.08f, 0.5f, 5, c, kNoUV);
    mesh = b.Build("Buoy");
  }
  return mesh;
}

void AddBuoyLine(ZoneBuild& b, float x, float fromZ, float toZ) {
  int i = 0;
  for (float z = fromZ; z < toZ; z += 2.2f, ++i) {
    if (!b.Free(z, 1) || NearGolden(b, x, z) || !b.Keep(0.85f)) continue;
    AddBreakableProp("Buoy", b.zone, {x + b.rng.Range(-0.3f, 0.3f), 0, z}, BuoyMesh(i), {1.0f, 1.2f, 1.0f}, 3);
  }
}

// --- the new kinds -------------------------------------------------------------------------------

void BuildBeach(ZoneBuild& b) {
  Transform* zone = b.zone;
  SeededRandom& rng = b.rng;
  AddGround(zone, BeachGround());
  AddGolden(b, 15);
  // Hotels along the promenade, tall and pastel, beach huts and umbrellas on the sand.
  for (float z = kEntryClear + 2; z < ZoneTemplates::kZoneLength - 6; z += kRowPitch * 1.2f) {
    for (float side : {-1.0f, 1.0f}) {
      for (int k = 0; k < 2; ++k) {
        if (!b.Keep(0.8f)) continue;
        BuildingPlan s;
        s.style = rng.Chance(0.7f) ? BuildingStyle::Tower : BuildingStyle::Stepped;
        s.footprint = {rng.Range(5.0f, 6.5f), rng.Range(5.0f, 6.5f)};
        s.height = std::round(rng.Range(8.0f, 18.0f) / Buildings::kFloorHeight) * Buildings::kFloorHeight;
        s.position = {side * (30 + static_cast<float>(k) * 8 + rng.Range(-0.5f, 0.5f)), 0, z + 3};
        const int hotelWalls[] = {6, 0, 1, 2};
        s.wall = hotelWalls[rng.Range(0, 4)];
        s.coins = 1 + static_cast<int>(s.height / 6);
        s.variant = rng.Next();
        Buildings::Get().Build(s, zone);
      }
    }
  }
  for (float z = kEntryClear + 3; z < ZoneTemplates::kZoneLength - 8; z += 4.5f) {
    if (!b.Free(z, 2)) continue;
    for (float side : {-1.0f, 1.0f}) {
      const float x = side * rng.Range(12.5f, 20.5f);
      if (NearGolden(b, x, z) || !b.Keep(0.85f)) continue;
      const float r = rng.Value();
      if (r < 0.5f) {
        GameObject* u = AddBreakableProp("Umbrella", zone, {x, 0, z}, UmbrellaMesh(rng.Range(0, Palette::kWallCount)),
                                         {2.4f, 2.6f, 2.4f}, 5);
        u->transform().SetLocalEulerAngles({0, rng.Range(0.0f, 360.0f), 0});
      } else if (r < 0.75f) {
        BuildingPlan s;
        s.style = BuildingStyle::House;
        s.footprint = {rng.Range(2.4f, 3.0f), rng.Range(2.2f, 2.8f)};
        s.height = rng.Range(1.9f, 2.3f);
        s.position = {x, 0, z};
        s.wall = rng.Range(0, Palette::kWallCount);
        s.coins = 2;
        s.variant = rng.Next();
        Buildings::Get().Build(s, zone);
      } else {
        AddBreakableProp("Palm", zone, {x, 0, z}, PalmMesh(), {1.6f, 4.6f, 1.6f}, 5);
      }
    }
  }
  // Palms down the boardwalk, a lifeguard tower now and then.
  for (float z = kEntryClear + 5; z < ZoneTemplates::kZoneLength - 10; z += 9) {
    for (float side : {-1.0f, 1.0f}) {
      if (!b.Free(z, 2) || !b.Keep(0.7f)) continue;
      if (rng.Chance(0.2f)) {
        GameObject* t = AddBreakableProp("Lifeguard", zone, {side * 17, 0, z}, LifeguardMesh(), {2.2f, 4.4f, 2.2f}, 6);
        t->GetComponent<Destroyable>()->amountCoinsRewarded = 3;
      } else {
        AddBreakableProp("Palm", zone, {side * 23.2f, 0, z}, PalmMesh(), {1.6f, 4.6f, 1.6f}, 5);
      }
    }
  }
  // In the lagoon: roped swimming lanes, swimmers, pedalos, and sand bars.
  for (float x : {-4.5f, 4.5f}) AddBuoyLine(b, x, kEntryClear + 4, 130);
  for (int i = 0; i < (b.recipe.swimmers < 0 ? 10 : b.recipe.swimmers); ++i) {
    AddSwimmer(zone, {rng.Range(-8.0f, 8.0f), 0, rng.Range(kEntryClear + 4, 128.0f)}, rng.Range(0, Palette::kWallCount),
               rng.Chance(0.4f));
  }
  for (int i = 0; i < 6; ++i) {
    const Vector3 at{rng.Range(-7.0f, 7.0f), 0, kEntryClear + 10 + static_cast<float>(i) * 19 + rng.Range(-3.0f, 3.0f)};
    if (at.z > 126 || !b.Free(at.z, 3)) continue;
    GameObject* pedalo = AddBreakableProp("Pedalo", zone, at, BoatMesh(rng.Range(0, Palette::kWallCount)),
                                          {2.3f, 2.2f, 5.6f}, 6);
    pedalo->transform().SetLocalScale({0.7f, 0.7f, 0.6f});
    pedalo->transform().SetLocalEulerAngles({0, rng.Range(-40.0f, 40.0f), 0});
    pedalo->GetComponent<Destroyable>()->amountCoinsRewarded = 2;
  }
  AddLandStrip(zone, {rng.Range(-3.0f, 3.0f), 0, 58}, {9, 5}, Palette::kBeachSand);
  AddLandStrip(zone, {rng.Range(-3.0f, 3.0f), 0, 100}, {7, 4}, Palette::kBeachSand);
}

void BuildPort(ZoneBuild& b) {
  Transform* zone = b.zone;
  SeededRandom& rng = b.rng;
  AddGround(zone, PortGround());
  AddGolden(b, 16);
  // Rows of container stacks, lower near the lane; sheds on the far sides.
  for (float rowZ = kEntryClear + 4; rowZ < ZoneTemplates::kZoneLength - 6; rowZ += kContainerL + 2.2f) {
    if (!b.Free(rowZ, 4)) continue;
    for (int c = -5; c <= 5; ++c) {
      const float x = ColumnX(c);
      if (NearGolden(b, x, rowZ)) continue;
      if (std::abs(c) >= 4) {
        if (!b.Keep(0.6f)) continue;
        BuildingPlan s;
        s.style = BuildingStyle::Block;
        s.footprint = {rng.Range(5.5f, 6.5f), rng.Range(6.0f, 7.0f)};
        s.height = rng.Range(4.0f, 6.0f);
        s.position = {x, 0, rowZ};
        s.wall = rng.Chance(0.5f) ? 3 : 6;
        s.coins = 2;
        s.variant = rng.Next();
        Buildings::Get().Build(s, zone);
        continue;
      }
      if (!b.Keep(std::abs(c) <= 1 ? 0.85f : 0.75f)) continue;
      const int height = std::abs(c) <= 1 ? rng.Range(1, 3) : rng.Range(1, 4);
      // Two stacks side by side in a bay.
      for (float dx : {-1.4f, 1.4f}) {
        if (rng.Chance(0.85f)) AddContainers(zone, {x + dx, 0, rowZ}, height, rng.Range(0, Palette::kContainerCount));
      }
    }
  }
  // Gantry cranes straddling the container rows either side of the lane.
  for (int i = 0; i < 3; ++i) {
    const float z = 30 + static_cast<float>(i) * 38 + rng.Range(-4.0f, 4.0f);
    if (!b.Free(z, 4)) continue;
    AddCrane(zone, {(i % 2 ? 1.0f : -1.0f) * ColumnX(rng.Range(2, 4)), 0, z});
  }
  // A rail spur across the terminal: land.
  AddLandStrip(zone, {0, 0, 72}, {2 * kCityHalfWidth, 4}, Palette::kGravel);
  for (int i = 0; i < 4; ++i) {
    const float z = rng.Range(kEntryClear, 126.0f);
    const int colour = rng.Range(0, Palette::kWallCount);
    if (b.Free(z, 3)) AddCar(zone, {ColumnX(rng.Range(-3, 3)) + kColumnPitch * 0.5f, 0, z}, colour, true);
  }
}

void BuildOldTown(ZoneBuild& b) {
  Transform* zone = b.zone;
  SeededRandom& rng = b.rng;
  AddGround(zone, OldTownGround());
  AddGolden(b, 17);
  // Tall narrow houses shoulder to shoulder along the quays, a row behind them, then the rest.
  for (float side : {-1.0f, 1.0f}) {
    for (int row = 0; row < 4; ++row) {
      const float x = side * (kCanalHalfWidth + 5.5f + static_cast<float>(row) * 9);
      for (float z = kEntryClear + 1; z < ZoneTemplates::kZoneLength - 4;) {
        const float w = rng.Range(3.4f, 4.6f);
        const float at = z + w / 2;
        z += w + 0.15f;
        if (NearGolden(b, x, at) || !b.Keep(row == 0 ? 0.95f : 0.75f)) continue;
        if (std::abs(at - 75) < 4 && row == 0) continue;  // the square
        BuildingPlan s;
        s.style = BuildingStyle::Townhouse;
        // Rotated to face the canal: the footprint's x runs along the quay.
        s.footprint = {w, rng.Range(5.0f, 6.5f)};
        s.height = rng.Range(5.5f, 9.5f) + static_cast<float>(row) * 0.8f;
        s.position = {x, 0, at};
        s.wall = rng.Range(0, Palette::kBrickCount);
        s.coins = 2;
        s.variant = rng.Next();
        GameObject* house = Buildings::Get().Build(s, zone);
        house->transform().SetLocalEulerAngles({0, 90, 0});
      }
    }
  }
  // Bridges over the canal, boats and a few swimmers in it.
  for (float z = 40; z < ZoneTemplates::kZoneLength - 20; z += 36) {
    if (b.Free(z, 3)) AddGate(zone, {0, 0, z + rng.Range(-3.0f, 3.0f)}, true);
  }
  for (int i = 0; i < 7; ++i) {
    const Vector3 at{rng.Range(-4.5f, 4.5f), 0, kEntryClear + 8 + static_cast<float>(i) * 16 + rng.Range(-2.0f, 2.0f)};
    if (at.z > 126 || !b.Free(at.z, 3)) continue;
    GameObject* boat =
        AddBreakableProp("Boat", zone, at, BoatMesh(rng.Range(0, Palette::kWallCount)), {2.3f, 2.2f, 5.6f}, 6);
    boat->transform().SetLocalScale({0.6f, 0.6f, 0.8f});
    boat->GetComponent<Destroyable>()->amountCoinsRewarded = 3;
  }
  for (int i = 0; i < (b.recipe.swimmers < 0 ? 4 : b.recipe.swimmers); ++i) {
    AddSwimmer(zone, {rng.Range(-5.0f, 5.0f), 0, rng.Range(kEntryClear + 4, 128.0f)}, rng.Range(0, Palette::kWallCount),
               rng.Chance(0.5f));
  }
  // The square: a plaza across the canal's quays, and flower boxes of trees on it.
  AddLandStrip(zone, {-(kCanalHalfWidth + 6), 0, 75}, {10, 7}, Palette::kStone);
  AddLandStrip(zone, {kCanalHalfWidth + 6, 0, 75}, {10, 7}, Palette::kStone);
  for (int i = 0; i < 4; ++i) {
    AddTree(zone, {(i % 2 ? 1.0f : -1.0f) * rng.Range(kCanalHalfWidth + 2, kCanalHalfWidth + 10), 0.35f,
                   75 + rng.Range(-2.5f, 2.5f)},
            i);
  }
}

// --- features ------------------------------------------------------------------------------------

void ReserveFeatures(ZoneBuild& b) {
  // The landmark stands alone at the far side of an open square across the whole zone, so a wave
  // coming from anywhere has nothing else to break ahead of it.
  if (b.recipe.landmark) b.Reserve(kGoldenZ - 40, ZoneTemplates::kZoneLength);
  const uint32_t f = b.recipe.features;
  if (f & kGoldenRow) b.Reserve(kGoldenRowZ - 5, kGoldenRowZ + 5);
  if (f & kSeaWalls) {
    for (float z : kWallZ) b.Reserve(z - 4, z + 4);
  }
  if (f & kWreckingBalls) {
    for (float z : kBallZ) b.Reserve(z - 3, z + 3);
  }
}

void AddFeatures(ZoneBuild& b) {
  const ZoneRecipe& r = b.recipe;
  Transform* zone = b.zone;
  SeededRandom& rng = b.rng;
  const float water = WaterHalfWidth(r.kind);
  if ((r.features & kTraffic) && StreetKind(r.kind)) {
    // Cars driving the cross streets, each its own way and pace.
    for (float z = 2 * kCrossStreet; z <= 8 * kCrossStreet; z += kCrossStreet) {
      if (!b.Free(z, 2) || !rng.Chance(0.7f)) continue;
      const bool right = rng.Chance(0.5f);
      GameObject* car = AddCar(zone, {right ? -30.0f : 30.0f, 0, z + (right ? -0.6f : 0.6f)},
                               rng.Range(0, Palette::kWallCount), false);
      if (!right) car->transform().SetLocalEulerAngles({0, -90, 0});
      auto* patrol = car->AddComponent<Patrol>();
      patrol->travel = {right ? 60.0f : -60.0f, 0, 0};
      patrol->speed = rng.Range(5.0f, 9.0f);
      patrol->phase = rng.Value();
      car->GetComponent<Destroyable>()->amountCoinsRewarded = 3;
    }
  }
  if (r.features & kGoldenRow) {
    // Golden shops across the lane, water or not: the row pays five a shop.
    for (int c = -4; c <= 4; ++c) {
      BuildingPlan s;
      s.style = BuildingStyle::GoldShop;
      s.footprint = {5.2f, 4.2f};
      s.height = rng.Range(2.8f, 4.2f);
      s.position = {ColumnX(c), 0, kGoldenRowZ + rng.Range(-0.5f, 0.5f)};
      s.coins = 5;
      s.variant = rng.Next();
      Buildings::Get().Build(s, zone)->name = "GoldShop";
    }
    AddLandStrip(zone, {0, 0, kGoldenRowZ}, {2 * kCityHalfWidth + 8, 7}, Palette::kGold);
  }
  if (r.features & kSeaWalls) {
    for (float z : kWallZ) AddGate(zone, {ColumnX(rng.Range(-1, 2)) * 0.5f, 0, z}, false);
  }
  if ((r.features & kFerries) && water > 0) {
    // Ferries crossing the water, one each way: steer round them.
    for (int i = 0; i < 2; ++i) {
      const float z = 52 + static_cast<float>(i) * 44 + rng.Range(-4.0f, 4.0f);
      if (!b.Free(z, 4)) continue;
      const float from = (i % 2 ? 1.0f : -1.0f) * (water - 3);
      GameObject* ferry = AddObstacle("Ferry", zone, {from, 0, z}, FerryMesh(), {7.0f, 2.6f, 3.2f}, true);
      ferry->transform().SetLocalScale(water < 12 ? Vector3(0.7f, 0.8f, 0.8f) : Vector3(1));
      if (from > 0) ferry->transform().SetLocalEulerAngles({0, 180, 0});
      auto* patrol = ferry->AddComponent<Patrol>();
      patrol->travel = {-2 * from, 0, 0};
      patrol->speed = rng.Range(3.0f, 5.0f);
      patrol->phase = rng.Value() * 0.5f;
    }
  }
  if (r.features & kFuelTanks) {
    for (int i = 0; i < 6; ++i) {
      const Vector3 at{rng.Range(-16.0f, 16.0f), 0, kEntryClear + 12 + static_cast<float>(i) * 18 + rng.Range(-2.0f, 2.0f)};
      if (!b.Free(at.z, 3) || NearGolden(b, at.x, at.z)) continue;
      GameObject* tank = AddBreakableProp("FuelTank", zone, at, FuelTankMesh(), {3.0f, 3.3f, 3.0f}, 10);
      auto* destroyable = tank->GetComponent<Destroyable>();
      destroyable->amountCoinsRewarded = 4;
      destroyable->shouldExplode = true;
      destroyable->makeCameraShake = true;
      destroyable->explosionYOffset = 1.8f;
    }
  }
  if (r.features & kWreckingBalls) {
    for (float z : kBallZ) {
      GameObject* gantry =
          AddRendered("Gantry", WorldLayers::kGrouping, zone, {0, 0, z}, GantryMesh(), Buildings::Get().PlainMaterial());
      GameObject* ball = AddRendered("WreckingBall", WorldLayers::kObstacle, &gantry->transform(), {-10, 0, 0},
                                     WreckingBallMesh(), Buildings::Get().PlainMaterial());
      auto* box = ball->AddComponent<engine::BoxCollider>();
      box->SetSize({2.2f, 2.2f, 2.2f});
      box->SetCenter({0, 1.1f, 0});
      ball->AddComponent<HeavyObstacle>();
      auto* patrol = ball->AddComponent<Patrol>();
      patrol->travel = {20, 0, 0};
      patrol->speed = rng.Range(7.0f, 10.0f);
      patrol->phase = rng.Value();
      patrol->sway = true;
      patrol->turnAround = false;
    }
  }
}

void AddLaneHazards(ZoneBuild& b) {
  const int count = b.recipe.laneHazards;
  SeededRandom& rng = b.rng;
  for (int i = 0; i < count; ++i) {
    float z = 28 + static_cast<float>(i) * 96 / static_cast<float>(count) + rng.Range(-3.0f, 3.0f);
    const float x = rng.Range(-1.5f, 1.5f);
    switch (b.recipe.kind) {
      case ZoneKind::Downtown:
      case ZoneKind::Suburbs:
        // At a crossing, where the lane's column of buildings leaves room.
        z = std::clamp(std::round(z / kCrossStreet), 2.0f, 8.0f) * kCrossStreet;
        break;
      case ZoneKind::Port:
        // In the gap between two rows of containers.
        z = kEntryClear + 4 + (std::round((z - kEntryClear - 4) / (kContainerL + 2.2f)) + 0.5f) * (kContainerL + 2.2f);
        break;
      default:
        break;
    }
    if (!b.Free(z, 2) || NearGolden(b, x, z)) continue;
    switch (b.recipe.kind) {
      case ZoneKind::Downtown:
      case ZoneKind::Suburbs:
        AddObstacle("Barrier", b.zone, {x, 0, z}, BarrierMesh(), {3.2f, 1.1f, 0.9f});
        break;
      case ZoneKind::Port:
        AddBollard(b.zone, {x, 0, z});
        break;
      case ZoneKind::OldTown:
        AddMooringPost(b.zone, {x, 0, z});
        break;
      default:
        AddRock(b.zone, {x, 0, z}, rng.Next());
        break;
    }
  }
}

void AddThemeHazards(Transform& zone, ZoneKind kind, SeededRandom& rng, int count) {
  for (int i = 0; i < count; ++i) {
    const float z = rng.Range(kEntryClear + 16, 126.0f);
    switch (kind) {
      case ZoneKind::Beach:
        AddRock(&zone, {rng.Range(-7.0f, 7.0f), 0, z}, rng.Next());
        break;
      case ZoneKind::OldTown:
        AddMooringPost(&zone, {rng.Range(-5.0f, 5.0f), 0, z});
        break;
      default:
        AddBollard(&zone, {ColumnX(rng.Range(-2, 2)) + kColumnPitch * 0.5f, 0, z});
        break;
    }
  }
}

}  // namespace content::parts
