#include "content/Environment.h"

#include <cmath>
#include <memory>

#include "content/Palette.h"
#include "content/ProceduralTextures.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/PlaneCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/Primitives.h"
#include "engine/render/Renderer.h"
#include "engine/render/Shader.h"
#include "game/WorldLayers.h"

namespace content {

namespace {

// The sea: drifting ripples and the sky's reflection towards the horizon, kept to one texture read
// because it covers much of the screen.
constexpr const char* kSeaVertex = R"(#version 330 core
#include <mesh_inputs>
out vec3 vWorldPos;
void main() {
  vec4 world = aModel * vec4(aPosition, 1.0);
  vWorldPos = world.xyz;
  gl_Position = uViewProj * world;
}
)";

constexpr const char* kSeaFragment = R"(#version 330 core
in vec3 vWorldPos;
uniform sampler2D _BaseMap;
uniform vec4 _SkyColor;
uniform float uTime;
#include <lighting>
#include <fog>
out vec4 fragColor;
void main() {
  // One texture read, drifting: the ripples' own highlights carry the sparkle.
  vec3 water = texture(_BaseMap, vWorldPos.xz / 16.0 + vec2(uTime * 0.02, uTime * 0.05)).rgb;
  vec3 toEye = uCameraPosition - vWorldPos;
  float d = length(toEye);
  float fresnel = 1.0 - toEye.y / d;
  fresnel *= fresnel;
  vec3 color = mix(water, _SkyColor.rgb, fresnel * fresnel * 0.6);
  color = ApplyFog(color, d);
  fragColor = vec4(color, 1.0);
}
)";

}  // namespace

void SeaFollower::LateUpdate() {
  const engine::Camera* camera = engine::Camera::Current();
  if (!camera) return;
  const engine::Vector3 c = camera->transform().GetPosition();
  engine::Vector3 p = transform().GetPosition();
  p.x = std::round(c.x / period) * period;
  p.z = std::round((c.z + 120) / period) * period;  // the camera looks ahead: so does the sea
  transform().SetPosition(p);
}

void Environment::ApplyDebrisLayers() {
  engine::PhysicsWorld* world = engine::PhysicsWorld::Current();
  if (!world) return;
  for (int layer = 0; layer < 32; ++layer) {
    world->IgnoreLayerCollision(WorldLayers::kDebris, layer, layer != WorldLayers::kDebrisFloor);
    world->IgnoreLayerCollision(WorldLayers::kDebrisFloor, layer, layer != WorldLayers::kDebris);
  }
}

void Environment::ApplyRenderSettings() {
  engine::RenderSettings& s = engine::RenderSettings::Get();
  s.ambientLight = Palette::kAmbient;
  s.fog = true;
  s.fogColor = Palette::kSkyHorizon;
  s.fogStartDistance = kFogStart;
  s.fogEndDistance = kFogEnd;
  s.skyTopColor = Palette::kSkyTop;
  s.skyHorizonColor = Palette::kSkyHorizon;
  s.skyGroundColor = Palette::kSkyHorizon;  // no seam below the horizon
  s.defaultLightColor = Palette::kSun;
}

void Environment::ApplyTheme(ZoneKind kind) {
  ApplyRenderSettings();
  engine::RenderSettings& s = engine::RenderSettings::Get();
  engine::Color top = Palette::kSkyTop, horizon = Palette::kSkyHorizon;
  switch (kind) {
    case ZoneKind::Beach:
      top = {0.20f, 0.60f, 0.98f, 1};
      horizon = {0.78f, 0.95f, 1.00f, 1};
      break;
    case ZoneKind::Port:
      top = {0.46f, 0.60f, 0.76f, 1};
      horizon = {0.85f, 0.86f, 0.87f, 1};
      break;
    case ZoneKind::OldTown:
      top = {0.40f, 0.52f, 0.86f, 1};
      horizon = {1.00f, 0.87f, 0.72f, 1};
      s.ambientLight = {0.50f, 0.46f, 0.50f, 1};
      break;
    default:
      break;
  }
  s.skyTopColor = top;
  s.skyHorizonColor = horizon;
  s.skyGroundColor = horizon;
  s.fogColor = horizon;
}

engine::GameObject* Environment::Build() {
  ApplyRenderSettings();
  engine::GameObject* sun = engine::GameObject::Create("Directional Light");
  // From behind the camera's right shoulder, high: lit roofs, one lit side, one shaded side.
  sun->transform().SetEulerAngles({52, -32, 0});
  auto* light = sun->AddComponent<engine::Light>();
  light->color = Palette::kSun;
  light->intensity = 0.95f;

  static const std::shared_ptr<engine::Shader> seaShader =
      engine::Shader::Create("Tidebreak/Sea", kSeaVertex, kSeaFragment);
  static const std::shared_ptr<engine::Texture2D> ripples = ProceduralTextures::SeaRipples();
  static const std::shared_ptr<engine::Mesh> plane = engine::Primitives::Plane(640, 640);
  auto material = std::make_shared<engine::Material>(seaShader);
  material->name = "Sea";
  material->SetTexture(engine::Material::kBaseMap, ripples);
  material->SetColor("_SkyColor", Palette::kSkyHorizon);
  // Drawn after the rest of the opaque city, so that only the water left uncovered is shaded: under
  // a city zone that is a small part of the screen. The sky comes after it and skips the water.
  material->renderQueue = engine::Shader::kGeometryLastQueue;
  engine::GameObject* sea = engine::GameObject::Create("Sea");
  sea->transform().SetPosition({0, kSeaLevel, 0});
  sea->AddComponent<engine::MeshFilter>(plane);
  sea->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(material);
  sea->AddComponent<SeaFollower>();

  ApplyDebrisLayers();
  engine::GameObject* floor = engine::GameObject::Create("DebrisFloor");
  floor->layer = WorldLayers::kDebrisFloor;
  floor->AddComponent<engine::PlaneCollider>();  // street level, everywhere: nothing to follow
  return sun;
}

}  // namespace content
