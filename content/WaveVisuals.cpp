#include "content/WaveVisuals.h"

#include <cmath>
#include <vector>

#include "content/Palette.h"
#include "content/ProceduralTextures.h"
#include "content/Sounds.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "game/PlayerController.h"
#include "game/WorldLayers.h"

namespace content {

using engine::Color;
using engine::Vector2;
using engine::Vector3;

namespace {

// The wave's shader: the water texture (or the rainbow in a rush) under a foam crest carried by
// the vertex colour's red channel, darker at the foot and lit through towards the crest (the
// look of light in translucent water, drawn opaque so the curl never shows through itself),
// wrapped diffuse so water never turns black, a tight highlight and a bright rim towards grazing
// angles for the gloss. A slow ripple moves the surface so the wave looks alive while it waits.
constexpr const char* kWaveVertex = R"(#version 330 core
#include <mesh_inputs>
uniform float uTime;
out vec3 vWorldPos;
out vec3 vNormal;
out vec2 vUV;
out vec4 vColor;
void main() {
  vec3 p = aPosition;
  p.y += sin(uTime * 3.1 + p.x * 2.3 + p.z * 1.7) * 0.035 * p.y;
  p.z += sin(uTime * 2.3 + p.x * 1.9) * 0.03 * p.y;
  vec4 world = aModel * vec4(p, 1.0);
  vWorldPos = world.xyz;
  mat3 m = mat3(aModel);
  vec3 s2 = vec3(dot(m[0], m[0]), dot(m[1], m[1]), dot(m[2], m[2]));
  vNormal = m * (aNormal / max(s2, vec3(1e-8)));
  vUV = aUV;
  vColor = aColor;
  gl_Position = uViewProj * world;
}
)";

constexpr const char* kWaveFragment = R"(#version 330 core
in vec3 vWorldPos;
in vec3 vNormal;
in vec2 vUV;
in vec4 vColor;
uniform sampler2D _BaseMap;
uniform vec4 _BaseMap_ST;
uniform vec4 _BaseColor;
uniform vec4 _FoamColor;
uniform sampler2D _EmissionMap;
uniform vec4 _EmissionColor;
uniform int _EMISSION;
#include <lighting>
#include <fog>
out vec4 fragColor;
void main() {
  vec2 uv = vUV * _BaseMap_ST.xy + _BaseMap_ST.zw;
  vec4 tex = texture(_BaseMap, uv);
  vec3 n = normalize(vNormal);
  if (!gl_FrontFacing) n = -n;
  vec3 v = normalize(uCameraPosition - vWorldPos);
  vec3 l = -uLightDirection;
  float foam = smoothstep(0.38, 0.72, vColor.r + (tex.g - 0.65) * 0.55);
  // Deep at the foot, lit through near the crest: the body's depth, whatever the texture.
  float depth = mix(0.5, 1.15, smoothstep(0.0, 0.45, vUV.y) * (1.0 - 0.35 * smoothstep(0.6, 1.0, vUV.y)));
  vec3 albedo = mix(tex.rgb * _BaseColor.rgb * depth, _FoamColor.rgb, foam);
  float diffuse = max(dot(n, l), 0.0) * 0.5 + 0.5;
  float specular = pow(max(dot(n, normalize(l + v)), 0.0), 60.0) * (1.0 - foam * 0.8);
  float rim = pow(1.0 - max(dot(n, v), 0.0), 3.0);
  vec3 color = albedo * (uAmbient * 0.5 + uLightColor * diffuse) + uLightColor * specular * 0.9 + vec3(0.75, 0.95, 1.0) * rim * 0.25;
  if (_EMISSION != 0) color += texture(_EmissionMap, uv).rgb * _EmissionColor.rgb;
  color = ApplyFog(color, distance(vWorldPos, uCameraPosition));
  fragColor = vec4(color, 1.0);
}
)";

constexpr int kColumns = 16;
// The profile from the back foot over the crest, round the curl and down the front face: (z, y)
// in units of the depth and height, with the foam weight of each point.
struct ProfilePoint {
  float z, y, foam;
};
constexpr ProfilePoint kProfile[] = {
    {-1.00f, 0.00f, 0.5f}, {-0.72f, 0.16f, 0.05f}, {-0.40f, 0.42f, 0.0f}, {-0.08f, 0.72f, 0.25f},
    {0.20f, 0.92f, 0.7f},  {0.42f, 1.00f, 1.0f},   {0.62f, 0.96f, 1.0f},  {0.80f, 0.80f, 1.0f},
    {0.74f, 0.62f, 0.85f}, {0.58f, 0.47f, 0.35f},  {0.56f, 0.25f, 0.1f},  {0.72f, 0.00f, 0.6f},
};
constexpr int kPoints = static_cast<int>(sizeof(kProfile) / sizeof(kProfile[0]));

Vector3 SurfacePoint(const Vector3& dims, int column, int point) {
  const float x01 = static_cast<float>(column) / kColumns;  // 0..1 across
  const float xs = x01 * 2 - 1;
  const float taper = 1.0f - std::pow(std::abs(xs), 4.0f);
  const ProfilePoint& p = kProfile[point];
  // The ends fall back and down, so the wave reads as a mound curling forward in the middle.
  const float y = p.y * dims.y * std::pow(taper, 0.55f);
  const float z = (p.z * (0.55f + 0.45f * taper) - (1.0f - taper) * 0.45f) * dims.z;
  return {xs * dims.x * 0.5f, y, z};
}

float FoamAt(int column, int point) {
  const float xs = std::abs(static_cast<float>(column) / kColumns * 2 - 1);
  return std::min(1.0f, kProfile[point].foam + (xs > 0.8f ? (xs - 0.8f) * 3.0f : 0.0f));
}

// Faceted: every quad has its own four vertices, so the two meshes share one vertex order and the
// blend shape is their difference.
void AddSurface(const Vector3& dims, std::vector<Vector3>& positions, std::vector<Vector3>& normals,
                std::vector<Vector2>& uv, std::vector<Color>& colors, std::vector<uint32_t>* triangles) {
  for (int i = 0; i < kColumns; ++i) {
    for (int j = 0; j + 1 < kPoints; ++j) {
      const Vector3 bl = SurfacePoint(dims, i, j), tl = SurfacePoint(dims, i, j + 1);
      const Vector3 tr = SurfacePoint(dims, i + 1, j + 1), br = SurfacePoint(dims, i + 1, j);
      Vector3 n = glm::cross(tl - bl, tr - bl);
      if (glm::length(n) < 1e-9f) n = glm::cross(tr - bl, br - bl);
      n = glm::length(n) > 1e-9f ? glm::normalize(n) : Vector3(0, 1, 0);
      const auto base = static_cast<uint32_t>(positions.size());
      positions.insert(positions.end(), {bl, tl, tr, br});
      normals.insert(normals.end(), {n, n, n, n});
      const float u0 = static_cast<float>(i) / kColumns, u1 = static_cast<float>(i + 1) / kColumns;
      const float v0 = static_cast<float>(j) / (kPoints - 1), v1 = static_cast<float>(j + 1) / (kPoints - 1);
      uv.insert(uv.end(), {{u0, v0}, {u0, v1}, {u1, v1}, {u1, v0}});
      const auto foam = [](float f) { return Color(f, 1, 1, 1); };
      colors.insert(colors.end(),
                    {foam(FoamAt(i, j)), foam(FoamAt(i, j + 1)), foam(FoamAt(i + 1, j + 1)), foam(FoamAt(i + 1, j))});
      if (triangles) triangles->insert(triangles->end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
  }
}

}  // namespace

std::shared_ptr<engine::Mesh> WaveVisuals::CreateMesh() {
  std::vector<Vector3> p0, n0, p1, n1;
  std::vector<Vector2> uv, uvLarge;
  std::vector<Color> colors, colorsLarge;
  std::vector<uint32_t> triangles;
  AddSurface(kSmall, p0, n0, uv, colors, &triangles);
  AddSurface(kLarge, p1, n1, uvLarge, colorsLarge, nullptr);
  auto mesh = std::make_shared<engine::Mesh>("Wave");
  engine::BlendShape size;
  size.name = "Size";
  size.deltaVertices.resize(p0.size());
  size.deltaNormals.resize(n0.size());
  for (size_t i = 0; i < p0.size(); ++i) {
    size.deltaVertices[i] = p1[i] - p0[i];
    size.deltaNormals[i] = n1[i] - n0[i];
  }
  mesh->SetVertices(std::move(p0));
  mesh->SetNormals(std::move(n0));
  mesh->SetUV(std::move(uv));
  mesh->SetColors(std::move(colors));
  mesh->SetTriangles(std::move(triangles));
  mesh->AddBlendShape(std::move(size));
  return mesh;
}

const std::shared_ptr<engine::Shader>& WaveVisuals::Shader() {
  static const std::shared_ptr<engine::Shader> shader =
      engine::Shader::Create("Tidebreak/Wave", kWaveVertex, kWaveFragment);
  return shader;
}

const std::shared_ptr<engine::Texture2D>& WaveVisuals::WaterTexture() {
  static const auto texture = ProceduralTextures::WaterFlow();
  return texture;
}
const std::shared_ptr<engine::Texture2D>& WaveVisuals::RainbowTexture() {
  static const auto texture = ProceduralTextures::Rainbow();
  return texture;
}
const std::shared_ptr<engine::Texture2D>& WaveVisuals::EmissionTexture() {
  static const auto texture = ProceduralTextures::WaveEmission();
  return texture;
}

std::shared_ptr<engine::Material> WaveVisuals::CreateMaterial() {
  auto m = std::make_shared<engine::Material>(Shader());
  m->name = "Wave";
  m->SetColor(engine::Material::kBaseColor, Color(0.85f, 0.95f, 1, 0.93f));
  m->SetColor("_FoamColor", Palette::kFoam);
  m->SetTexture(engine::Material::kBaseMap, WaterTexture());
  m->SetTextureScale(engine::Material::kBaseMap, {1, 2});
  m->SetTexture(engine::Material::kEmissionMap, EmissionTexture());
  m->SetColor(engine::Material::kEmissionColor, Color(0, 0, 0, 1));
  m->EnableKeyword("_EMISSION");
  m->globalIlluminationFlags = engine::MaterialGlobalIlluminationFlags::RealtimeEmissive;
  return m;
}

PlayerController* WaveVisuals::Build(const Vector3& position, engine::Transform* parent) {
  engine::GameObject* wave = engine::GameObject::Create("Wave", parent);
  wave->layer = WorldLayers::kWave;
  wave->transform().SetPosition(position);

  auto* renderer = wave->AddComponent<engine::SkinnedMeshRenderer>();
  renderer->SetSharedMesh(CreateMesh());
  renderer->SetSharedMaterial(CreateMaterial());

  auto* trigger = wave->AddComponent<engine::BoxCollider>();
  trigger->SetTrigger(true);
  const Vector3 startSize{kSmall.x * 0.9f, kSmall.y, kSmall.z * 1.6f};
  const Vector3 startCentre{0, kSmall.y * 0.5f, kSmall.z * 0.15f};
  trigger->SetSize(startSize);
  trigger->SetCenter(startCentre);
  wave->AddComponent<engine::Rigidbody>()->SetKinematic(true);

  engine::GameObject* crest = engine::GameObject::Create("TopOfWave", &wave->transform());
  const Vector3 crestStart{0, kSmall.y, 0.42f * kSmall.z};
  crest->transform().SetLocalPosition(crestStart);

  // Foam thrown off the crest, left behind in the world as the wave moves on.
  engine::GameObject* sprayObject = engine::GameObject::Create("Spray", &crest->transform());
  sprayObject->transform().SetLocalEulerAngles({-55, 0, 0});
  auto* spray = sprayObject->AddComponent<engine::ParticleSystem>();
  spray->rateOverTime = 45;
  spray->startLifetime = 0.8f;
  spray->startSpeed = 2.6f;
  spray->startSize = 0.9f;
  spray->gravityModifier = 0.5f;
  spray->shapeAngle = 30;
  spray->shapeRadius = 1.6f;
  spray->maxParticles = 64;
  spray->startColor = Color(1, 1, 1, 0.85f);
  spray->colorOverLifetimeEnd = Color(1, 1, 1, 0);
  spray->sizeOverLifetimeEnd = 1.8f;

  // Speed lines: streaks flying from the wave towards the camera, in the wave's space so they
  // keep up with it and scale with it. They run parallel to the line from the wave to the camera
  // (which follows behind and above at about the same angle whatever the size), on a ring wider
  // than the wave: on screen they burst outwards all round it and never cross it.
  engine::GameObject* linesObject = engine::GameObject::Create("Speedlines", &wave->transform());
  linesObject->transform().SetLocalPosition({0, 0.8f, 0});
  linesObject->transform().SetLocalEulerAngles({-40, 180, 0});
  auto* lines = linesObject->AddComponent<engine::ParticleSystem>();
  lines->playOnAwake = false;
  lines->simulationSpace = engine::ParticleSpace::Local;
  lines->renderMode = engine::ParticleRenderMode::Stretched;
  lines->rateOverTime = 140;
  lines->startLifetime = 0.3f;
  lines->startSpeed = 17;
  lines->startSize = 0.16f;
  lines->speedScale = 0.18f;
  lines->lengthScale = 0;
  lines->shapeAngle = 0;
  lines->shapeRadius = 3.0f;
  lines->shapeRadiusThickness = 0.56f;
  lines->maxParticles = 64;
  lines->startColor = Color(1, 1, 1, 1);
  lines->colorOverLifetimeEnd = Color(1, 1, 1, 0.25f);
  lines->sizeOverLifetimeStart = 0.6f;
  lines->sizeOverLifetimeEnd = 1.2f;
  auto streak = engine::Material::Create("Particles");
  streak->name = "Speedlines";
  streak->depthTest = false;  // read through the debris flying round the wave
  streak->SetTexture(engine::Material::kBaseMap, ProceduralTextures::Streak());
  lines->material = streak;

  auto* controller = wave->AddComponent<PlayerController>();
  controller->skinnedMeshRenderer = renderer;
  controller->speedlines = lines;
  controller->rainbowTexture = RainbowTexture();
  controller->emissionMap = EmissionTexture();
  controller->boxColliderTrigger = trigger;
  controller->maxColliderSize = {kLarge.x * 0.9f, kLarge.y, kLarge.z * 1.6f};
  controller->maxColliderPosition = {0, kLarge.y * 0.5f, kLarge.z * 0.15f};
  controller->topOfWaveTransform = &crest->transform();
  controller->maxTopOfWavePosition = {0, kLarge.y, 0.42f * kLarge.z};
  auto* voice = wave->AddComponent<engine::AudioSource>();
  voice->SetVolume(0.8f);
  controller->audioSource = voice;
  controller->breakSound = Sounds::Break();
  controller->hitSound = Sounds::Hit();
  controller->coinSound = Sounds::Coin();
  controller->rushStartSound = Sounds::Rush();
  return controller;
}

}  // namespace content
