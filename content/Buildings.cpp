#include "content/Buildings.h"

#include <algorithm>
#include <cmath>

#include "content/MeshBuilder.h"
#include "content/Palette.h"
#include "content/ProceduralTextures.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/fracture/Fracture.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/Renderer.h"
#include "engine/render/Shader.h"
#include "game/Destroyable.h"
#include "game/WorldLayers.h"

namespace content {

using engine::Color;
using engine::Vector2;
using engine::Vector3;

namespace {

// The texture coordinates of a plain wall pixel of the window grid (roofs and trims sample it).
Vector2 CapUV() {
  // The half in 1.5 and 8.5 aims at the centre of a pixel, column 1 and row 8, so filtering does
  // not blend in a neighbour. The same n divides both axes, which fits a texture as tall as it is
  // wide.
  const float n = static_cast<float>(ProceduralTextures::kCellPixels * ProceduralTextures::kWindowBays);
  return {1.5f / n, 8.5f / n};
}

// The world size that one repeat of the window texture covers. Boxes given this unit keep their
// windows the same size however large the wall is.
Vector2 WindowUnit() {
  return {Buildings::kBayWidth * ProceduralTextures::kWindowBays,
          Buildings::kFloorHeight * ProceduralTextures::kWindowFloors};
}

// Alpha is left alone, so a shaded opaque colour stays opaque.
Color Shade(const Color& c, float k) { return {c.r * k, c.g * k, c.b * k, c.a}; }

// Styles drawn in vertex colours on the plain material rather than with a window-grid texture.
bool PlainStyle(BuildingStyle style) {
  return style == BuildingStyle::House || style == BuildingStyle::Shop || style == BuildingStyle::Townhouse;
}

// Walls and windows of a plain-material building: coloured walls, dark glass quads a hair in front.
void PlainWalls(MeshBuilder& b, const Vector3& min, const Vector3& size, const Color& wall, int floors, float floorH,
                float windowW) {
  b.Box(min, size, wall, Shade(wall, 0.85f), {1, 1}, {0, 0});
  // Glass lying exactly in the wall's plane would flicker against it in the depth test, so each
  // pane stands this far out.
  const float e = 0.03f;
  const Color glass = Palette::kGlass;
  for (int f = 0; f < floors; ++f) {
    // Each pane starts 30% up its floor and is 45% of the floor high. A house 6 high has floors of
    // 3, so its panes run from 0.9 to 2.25 and from 3.9 to 5.25.
    const float y0 = min.y + floorH * (static_cast<float>(f) + 0.3f), y1 = y0 + floorH * 0.45f;
    // Windows on the front (-z) and back (+z) faces, evenly spread.
    const int count = std::max(1, static_cast<int>(size.x / (windowW * 2.2f)));
    for (int i = 0; i < count; ++i) {
      // Centres sit in the middle of equal shares of the wall. A wall 4 wide with 0.5 windows gets
      // 4 / 1.1 = 3 of them, centred 0.67, 2 and 3.33 along. The minimum of one keeps a narrow
      // wall from going blank and this division from being by zero.
      const float cx = min.x + size.x * (static_cast<float>(i) + 0.5f) / static_cast<float>(count);
      const float x0 = cx - windowW * 0.5f, x1 = cx + windowW * 0.5f;
      b.Quad({x0, y0, min.z - e}, {x0, y1, min.z - e}, {x1, y1, min.z - e}, {x1, y0, min.z - e}, {0, 0}, {0, 0}, glass);
      const float z = min.z + size.z + e;
      // The corners run from x1 to x0 here, the reverse of the front, so that the pane keeps the
      // same winding when seen from outside. The two side walls below swap z0 and z1 for the same
      // reason.
      b.Quad({x1, y0, z}, {x1, y1, z}, {x0, y1, z}, {x0, y0, z}, {0, 0}, {0, 0}, glass);
    }
    const int side = std::max(1, static_cast<int>(size.z / (windowW * 2.2f)));
    for (int i = 0; i < side; ++i) {
      const float cz = min.z + size.z * (static_cast<float>(i) + 0.5f) / static_cast<float>(side);
      const float z0 = cz - windowW * 0.5f, z1 = cz + windowW * 0.5f;
      const float xl = min.x - e, xr = min.x + size.x + e;
      b.Quad({xl, y0, z1}, {xl, y1, z1}, {xl, y1, z0}, {xl, y0, z0}, {0, 0}, {0, 0}, glass);
      b.Quad({xr, y0, z0}, {xr, y1, z0}, {xr, y1, z1}, {xr, y0, z1}, {0, 0}, {0, 0}, glass);
    }
  }
}

// The checkpoint's beacon: a shaft of golden light above it that the distance fog only half
// swallows, so the next golden building shows from the far end of the view.
constexpr const char* kBeaconVertex = R"(#version 330 core
#include <mesh_inputs>
out vec4 vColor;
out vec3 vWorldPos;
void main() {
  vec4 world = aModel * vec4(aPosition, 1.0);
  vWorldPos = world.xyz;
  vColor = aColor;
  gl_Position = uViewProj * world;
}
)";
constexpr const char* kBeaconFragment = R"(#version 330 core
in vec4 vColor;
in vec3 vWorldPos;
uniform vec4 _BaseColor;
uniform float uTime;
uniform vec3 uCameraPosition;
#include <fog>
out vec4 fragColor;
void main() {
  vec4 c = vColor * _BaseColor;
  c.a *= 0.8 + 0.2 * sin(uTime * 4.0 + vWorldPos.y * 0.3);
  if (FOG) c.rgb = mix(uFogColor, c.rgb, 0.5 + 0.5 * FogVisibility(distance(vWorldPos, uCameraPosition)));
  fragColor = c;
}
)";

std::shared_ptr<engine::Mesh> BeaconMesh() {
  MeshBuilder b;
  const int sides = 8;
  const float r = 1.3f, h = 46;
  for (int i = 0; i < sides; ++i) {
    const float a0 = 6.2831853f * static_cast<float>(i) / sides, a1 = 6.2831853f * static_cast<float>(i + 1) / sides;
    const Vector3 p{std::cos(a0) * r, 0, std::sin(a0) * r}, q{std::cos(a1) * r, 0, std::sin(a1) * r};
    const Vector3 up{0, h, 0};
    // Both sides of each panel, so the shaft looks round from anywhere.
    b.Quad(p, p + up * 1.0f + p * 0.6f, q + up * 1.0f + q * 0.6f, q, {0, 0}, {0, 0}, Color(1, 1, 1, 0.55f));
    b.Quad(q, q + up * 1.0f + q * 0.6f, p + up * 1.0f + p * 0.6f, p, {0, 0}, {0, 0}, Color(1, 1, 1, 0.55f));
  }
  auto mesh = b.Build("Beacon");
  // Fade out upwards: the top ring of every panel is transparent.
  std::vector<Color>& colors = mesh->EditColors();
  const auto& vertices = mesh->Vertices();
  // The only heights in this mesh are 0 and 46, so the test for y above 1 picks exactly the top
  // ring. Interpolation between the two rings then gives the gradual fade.
  for (size_t i = 0; i < colors.size(); ++i) {
    if (vertices[i].y > 1) colors[i].a = 0;
  }
  mesh->MarkChanged();
  return mesh;
}

}  // namespace

// Constructed on the first call, which therefore pays for making the textures, materials and
// beacon mesh. Later calls return the same object.
Buildings& Buildings::Get() {
  static Buildings buildings;
  return buildings;
}

Buildings::Buildings() {
  for (int i = 0; i < Palette::kWallCount; ++i) {
    auto m = engine::Material::Create("Lit");
    m->name = "Facade";
    m->SetColor(engine::Material::kBaseColor, Color(1, 1, 1, 1));
    // Lit windows glow warm even in daylight: the window mask rides in the grid's alpha, so a
    // facade pixel reads one texture.
    m->SetTexture(engine::Material::kBaseMap, ProceduralTextures::WindowGrid(Palette::kWalls[i], true));
    m->SetColor(engine::Material::kEmissionColor, Color(0.45f, 0.36f, 0.12f, 1));
    m->EnableKeyword("_EMISSION");
    m->EnableKeyword("_EMISSION_IN_BASE_ALPHA");
    walls_.push_back(std::move(m));
  }
  gold_ = engine::Material::Create("Lit");
  gold_->name = "Gold";
  gold_->SetColor(engine::Material::kBaseColor, Color(1, 1, 1, 1));
  gold_->SetTexture(engine::Material::kBaseMap, ProceduralTextures::WindowGrid(Palette::kGold));
  gold_->SetColor(engine::Material::kEmissionColor, Palette::kGoldGlow);
  gold_->EnableKeyword("_EMISSION");
  gold_->globalIlluminationFlags = engine::MaterialGlobalIlluminationFlags::RealtimeEmissive;

  static const std::shared_ptr<engine::Shader> beaconShader =
      engine::Shader::Create("Tidebreak/Beacon", kBeaconVertex, kBeaconFragment, engine::Shader::kTransparentQueue);
  beacon_ = std::make_shared<engine::Material>(beaconShader);
  beacon_->name = "Beacon";
  beacon_->renderQueue = engine::Shader::kTransparentQueue;
  beacon_->SetColor(engine::Material::kBaseColor, Color(1, 0.86f, 0.35f, 0.7f));
  beaconMesh_ = BeaconMesh();

  plain_ = engine::Material::Create("Lit");
  plain_->name = "Plain";
  plain_->SetColor(engine::Material::kBaseColor, Color(1, 1, 1, 1));
}

// Accepts any index, negative ones included: with 8 colours, -1 gives (-1 + 8) % 8 = 7. The
// reference stays valid because walls_ does not change after construction.
const std::shared_ptr<engine::Material>& Buildings::WallMaterial(int wall) const {
  const int n = static_cast<int>(walls_.size());
  return walls_[static_cast<size_t>(((wall % n) + n) % n)];
}

std::shared_ptr<engine::Mesh> Buildings::MeshFor(const BuildingPlan& plan) {
  // Quantised to a tenth of a unit, so nearby sizes share one mesh.
  const auto q = [](float v) { return static_cast<int>(std::lround(v * 10)); };
  const bool plainStyle = PlainStyle(plan.style);
  const int wallKey = plainStyle ? plan.wall : 0;
  const auto key = std::make_tuple(static_cast<int>(plan.style) * 100 + wallKey, q(plan.footprint.x),
                                   q(plan.footprint.y), q(plan.height), plan.variant % 4);
  if (auto it = meshes_.find(key); it != meshes_.end()) {
    if (std::shared_ptr<engine::Mesh> mesh = it->second.lock()) return mesh;
  }
  if (++madeSinceSweep_ >= 1024) {
    madeSinceSweep_ = 0;
    std::erase_if(meshes_, [](const auto& entry) { return entry.second.expired(); });
  }

  MeshBuilder b;
  const float w = plan.footprint.x, d = plan.footprint.y, h = plan.height;
  const Vector3 min{-w * 0.5f, 0, -d * 0.5f};
  const Color white{1, 1, 1, 1};
  const Vector2 cap = CapUV(), unit = WindowUnit();
  const uint32_t v = plan.variant % 4;
  switch (plan.style) {
    case BuildingStyle::Tower: {
      b.Box(min, {w, h, d}, white, Palette::kRoofShade, unit, cap);
      // Parapet rim and roof machinery.
      const float rim = 0.25f;
      b.Box({min.x, h, min.z}, {w, 0.35f, rim}, white, Palette::kRoofShade, unit, cap);
      b.Box({min.x, h, min.z + d - rim}, {w, 0.35f, rim}, white, Palette::kRoofShade, unit, cap);
      b.Box({min.x, h, min.z + rim}, {rim, 0.35f, d - 2 * rim}, white, Palette::kRoofShade, unit, cap);
      b.Box({min.x + w - rim, h, min.z + rim}, {rim, 0.35f, d - 2 * rim}, white, Palette::kRoofShade, unit, cap);
      if (v % 2 == 0) {
        b.Box({min.x + w * 0.2f, h, min.z + d * 0.25f}, {w * 0.3f, 0.9f, d * 0.35f}, Palette::kRoofShade,
              Palette::kRoofShade, unit, cap);
      } else {
        b.Prism({w * 0.18f, h, d * 0.1f}, std::min(w, d) * 0.18f, 1.1f, 8, Palette::kRoofShade, cap);
      }
      break;
    }
    case BuildingStyle::Stepped: {
      const float baseH = std::max(2.5f, h * 0.45f);
      b.Box(min, {w, baseH, d}, white, Palette::kRoofShade, unit, cap);
      const float inset = std::min(w, d) * 0.18f;
      b.Box({min.x + inset, baseH, min.z + inset}, {w - 2 * inset, h - baseH, d - 2 * inset}, white,
            Palette::kRoofShade, unit, cap);
      if (v >= 2)
        b.Pyramid({min.x + inset, h, min.z + inset}, {w - 2 * inset, 0, d - 2 * inset}, 1.4f, Palette::kRoofShade, cap);
      break;
    }
    case BuildingStyle::GoldShop:
    case BuildingStyle::Block: {
      b.Box(min, {w, h, d}, white, Palette::kRoofShade, unit, cap);
      b.Box({min.x - 0.1f, h, min.z - 0.1f}, {w + 0.2f, 0.25f, d + 0.2f}, white, Palette::kRoofShade, unit, cap);
      break;
    }
    case BuildingStyle::House: {
      const Color wall = Palette::kWalls[static_cast<size_t>(plan.wall % Palette::kWallCount)];
      PlainWalls(b, min, {w, h, d}, wall, 2, h / 2, 0.5f);
      const Color roof =
          v % 2 ? Palette::kRoofTile : Shade(Palette::kWalls[(plan.wall + 3) % Palette::kWallCount], 0.8f);
      b.GableRoof({min.x - 0.15f, h, min.z - 0.15f}, {w + 0.3f, 0, d + 0.3f}, h * 0.55f, roof, wall, {0, 0});
      // A chimney.
      b.Box({min.x + w * 0.65f, h, min.z + d * 0.6f}, {0.35f, h * 0.6f, 0.35f}, Palette::kRoofTile, Palette::kRock,
            {1, 1}, {0, 0});
      break;
    }
    case BuildingStyle::Shop: {
      const Color wall = Palette::kWalls[static_cast<size_t>(plan.wall % Palette::kWallCount)];
      PlainWalls(b, min, {w, h, d}, wall, 1, h, 0.9f);
      const Color awning = Palette::kWalls[static_cast<size_t>((plan.wall + 2) % Palette::kWallCount)];
      b.Box({min.x, h * 0.55f, min.z - 0.7f}, {w, 0.15f, 0.7f}, awning, awning, {1, 1}, {0, 0}, true);
      b.Box({min.x - 0.05f, h, min.z - 0.05f}, {w + 0.1f, 0.3f, d + 0.1f}, Shade(wall, 0.85f), Shade(wall, 0.8f),
            {1, 1}, {0, 0});
      break;
    }
    case BuildingStyle::Townhouse: {
      const Color wall = Palette::kBricks[static_cast<size_t>(plan.wall % Palette::kBrickCount)];
      const int floors = std::max(2, static_cast<int>(h / 1.7f));
      PlainWalls(b, min, {w, h, d}, wall, floors, h / static_cast<float>(floors), 0.45f);
      // A white cornice, then a steep roof with its gable to the street.
      b.Box({min.x - 0.08f, h - 0.2f, min.z - 0.08f}, {w + 0.16f, 0.22f, d + 0.16f}, Palette::kFoam, Palette::kFoam,
            {1, 1}, {0, 0});
      const Color roof = v % 2 ? Palette::kSlate : Palette::kRoofTile;
      b.GableRoof({min.x - 0.1f, h, min.z - 0.1f}, {w + 0.2f, 0, d + 0.2f}, w * 0.85f, roof, wall, {0, 0});
      if (v >= 2) {
        b.Box({min.x + w * 0.3f, h + w * 0.2f, min.z + d * 0.3f}, {0.3f, w * 0.6f, 0.3f}, Palette::kRoofTile,
              Palette::kRock, {1, 1}, {0, 0});
      }
      break;
    }
    case BuildingStyle::Golden: {
      b.Box(min, {w, h, d}, white, Palette::kRoofShade, unit, cap);
      const float inset = w * 0.15f;
      b.Box({min.x - 0.2f, h * 0.62f, min.z - 0.2f}, {w + 0.4f, 0.35f, d + 0.4f}, white, white, unit, cap);
      b.Box({min.x + inset, h, min.z + inset}, {w - 2 * inset, 1.2f, d - 2 * inset}, white, white, unit, cap);
      b.Pyramid({min.x + inset, h + 1.2f, min.z + inset}, {w - 2 * inset, 0, d - 2 * inset}, 2.6f, white, cap);
      b.Prism({0, h + 3.6f, 0}, 0.12f, 2.4f, 6, white, cap, 0.3f);
      break;
    }
  }
  auto mesh = b.Build("Building");
  meshes_[key] = mesh;
  return mesh;
}

engine::GameObject* Buildings::Build(const BuildingPlan& plan, engine::Transform* parent) {
  const bool golden = plan.style == BuildingStyle::Golden;
  engine::GameObject* o = engine::GameObject::Create(golden ? "GoldenBuilding" : "Building", parent);
  o->layer = WorldLayers::kDestroyable;
  o->transform().SetLocalPosition(plan.position);
  o->AddComponent<engine::MeshFilter>(MeshFor(plan));
  auto* renderer = o->AddComponent<engine::MeshRenderer>();
  const bool plainStyle = PlainStyle(plan.style);
  const bool gold = golden || plan.style == BuildingStyle::GoldShop;
  renderer->SetSharedMaterial(gold ? gold_ : plainStyle ? plain_ : WallMaterial(plan.wall));
  auto* box = o->AddComponent<engine::BoxCollider>();
  box->SetSize({plan.footprint.x, plan.height, plan.footprint.y});
  box->SetCenter({0, plan.height * 0.5f, 0});
  auto* fracture = o->AddComponent<engine::Fracture>();
  // More pieces for bigger buildings, up to sixteen: past that the chunks of a tower are too small
  // to see apart in the second they fly, and every piece costs a physics body while it does (a grown
  // wave in a rush keeps sixty and more in the air).
  const float volume = plan.footprint.x * plan.footprint.y * plan.height;
  fracture->cellCount = std::clamp(static_cast<int>(volume / 6.0f), 10, golden ? 24 : 16);
  fracture->seed = plan.variant * 7919u + 17u;
  // Pieces burst out and fall, slower than the wave, and are gone within a second and a bit:
  // debris that keeps pace with the wave stays where the camera looks and hides it. They are
  // debris, which the wave rolls through rather than pushing a heap of it along.
  fracture->pieceLifetime = 0.9f;
  fracture->fadeDuration = 0.4f;
  fracture->explosionSpeed = 2.5f;
  fracture->impactVelocityScale = 0.35f;
  fracture->spinSpeed = 4.0f;
  fracture->pieceLayer = WorldLayers::kDebris;
  fracture->totalMass = volume * 0.5f;
  if (golden) {
    engine::GameObject* beacon = engine::GameObject::Create("Beacon", &o->transform());
    beacon->layer = o->layer;
    beacon->transform().SetLocalPosition({0, plan.height + 1.2f, 0});
    beacon->AddComponent<engine::MeshFilter>(beaconMesh_);
    beacon->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(beacon_);
  }
  auto* destroyable = o->AddComponent<Destroyable>();
  destroyable->amountCoinsRewarded = plan.coins;
  // Tall buildings and the checkpoint are felt: a shake, and the checkpoint goes up in flames.
  destroyable->makeCameraShake = golden || plan.height > 12;
  destroyable->shouldExplode = golden;
  destroyable->explosionID = 1;
  destroyable->explosionYOffset = plan.height * 0.5f;
  return o;
}

}  // namespace content
