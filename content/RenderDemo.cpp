/*
 * Sets up a small scene that then runs by itself. BuildRenderDemo() sets fog and sky colours,
 * places the camera, the light, the ground and a grid of scaled boxes, then adds a wave box, a
 * golden box and a fountain. AddMesh() makes the ground, the buildings and the wave. After that
 * the two components take over: DemoOrbit carries the camera round the origin and DemoWave rolls
 * the wave to and fro, both scaled by the frame time.
 */
#include "content/RenderDemo.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/fracture/Fracture.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Animator.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Primitives.h"
#include "engine/render/Renderer.h"

namespace content {
namespace {

// Circles the origin at a fixed height, always looking at the centre of the blocks.
class DemoOrbit : public engine::Component {
 public:
  float radius = 42;
  float height = 24;
  float degreesPerSecond = 12;

  void Update() override {
    angle_ += degreesPerSecond * engine::Time::DeltaTime();
    // At angle 0 the camera stands at (0, 24, -42) and at 90 degrees at (42, 24, 0). With 12
    // degrees a second a full circle takes 30 seconds.
    const float a = angle_ * 3.14159265f / 180.0f;
    transform().SetPosition({std::sin(a) * radius, height, -std::cos(a) * radius});
    // Aimed after the move, because the direction to the fixed point depends on where the camera
    // now stands.
    transform().LookAt({0, 2, 0});
  }

 private:
  float angle_ = 0;
};

// A block of water that rolls down one street and back, smashing the buildings it meets.
class DemoWave : public engine::Component {
 public:
  float speed = 9;
  float reach = 22;

  void Update() override {
    engine::Vector3 p = transform().GetPosition();
    p.z += direction_ * speed * engine::Time::DeltaTime();
    // The side the wave is on picks the direction, rather than a plain flip of the sign. A wave
    // that overshoots to 22.3 and is still past 22 after a shorter next frame keeps heading back
    // instead of turning again and sticking at the end.
    if (std::abs(p.z) > reach) direction_ = p.z > 0 ? -1.0f : 1.0f;
    transform().SetPosition(p);
  }

 private:
  float direction_ = 1;
};

// Window rows on a building face: light panes on a dark wall.
std::shared_ptr<engine::Texture2D> WindowTexture() {
  auto t = std::make_shared<engine::Texture2D>(32, 32);
  t->name = "DemoWindows";
  for (int y = 0; y < 32; ++y) {
    for (int x = 0; x < 32; ++x) {
      // The texture is 4 by 4 cells of 8 pixels, with a pane on pixels 2 to 5 of each. The 2
      // pixels left on either side add up to 4 between neighbours, also across the texture's edge,
      // so repeats join evenly.
      const bool pane = (x % 8) >= 2 && (x % 8) <= 5 && (y % 8) >= 2 && (y % 8) <= 5;
      t->SetPixel(x, y, pane ? engine::Color(0.95f, 0.92f, 0.7f, 1) : engine::Color(0.55f, 0.55f, 0.6f, 1));
    }
  }
  t->Apply();
  return t;
}

// Mesh and material are shared pointers, so one box or wall material can serve many objects, and a
// later change to it shows on all of them. The renderer is returned so that the caller can reach
// the new object for scale, layer and further components.
engine::MeshRenderer* AddMesh(const char* name, std::shared_ptr<engine::Mesh> mesh,
                              std::shared_ptr<engine::Material> material, const engine::Vector3& position) {
  engine::GameObject* o = engine::GameObject::Create(name);
  o->transform().SetPosition(position);
  o->AddComponent<engine::MeshFilter>(std::move(mesh));
  auto* r = o->AddComponent<engine::MeshRenderer>();
  r->SetSharedMaterial(std::move(material));
  return r;
}

}  // namespace

void BuildRenderDemo() {
  using namespace engine;
  RenderSettings& settings = RenderSettings::Get();
  settings.fog = true;
  settings.fogColor = settings.skyHorizonColor;
  settings.skyGroundColor = settings.skyHorizonColor;  // no seam where the ground plane ends
  // The camera stays about 48 units from the origin, just past the fog's start, so the middle of
  // the scene stays clear while the far edge of the ground, some 190 units off, lies beyond its
  // end.
  settings.fogStartDistance = 40;
  settings.fogEndDistance = 140;

  GameObject* cameraObject = GameObject::Create("Main Camera");
  Camera* camera = cameraObject->AddComponent<Camera>();
  camera->isMainCamera = true;
  camera->fieldOfView = 60;
  cameraObject->AddComponent<DemoOrbit>();

  GameObject* sun = GameObject::Create("Directional Light");
  sun->transform().SetEulerAngles({50, -30, 0});
  sun->AddComponent<Light>()->intensity = 1;

  auto ground = Material::Create("Lit");
  ground->name = "Ground";
  ground->SetColor("_BaseColor", Color(0.35f, 0.55f, 0.35f, 1));
  AddMesh("Ground", Primitives::Plane(300, 300), ground, {0, 0, 0});

  // Blocks of buildings sharing one mesh and a few materials: one batch per material.
  auto windows = WindowTexture();
  const Color tints[3] = {{1, 0.85f, 0.75f, 1}, {0.75f, 0.85f, 1, 1}, {0.9f, 0.9f, 0.9f, 1}};
  std::shared_ptr<Material> walls[3];
  for (int i = 0; i < 3; ++i) {
    walls[i] = Material::Create("Lit");
    walls[i]->name = "Building";
    walls[i]->SetColor("_BaseColor", tints[i]);
    walls[i]->SetTexture("_BaseMap", windows);
    walls[i]->SetTextureScale("_BaseMap", {2, 3});
  }
  auto box = Primitives::Box({1, 1, 1});
  for (int gx = -3; gx <= 3; ++gx) {
    for (int gz = -3; gz <= 3; ++gz) {
      // The middle cell stays free for the golden box and the fountain.
      if (gx == 0 && gz == 0) continue;
      const float h = 2.0f + static_cast<float>((gx * 7 + gz * 13 + 49) % 6) * 1.5f;
      // Adding 6 keeps the index from going negative: gx = gz = -3 gives 0, while gx = 1, gz = -3
      // gives 4 % 3 = 1.
      MeshRenderer* b = AddMesh("Building", box, walls[(gx + gz + 6) % 3], {gx * 5.0f, h * 0.5f, gz * 5.0f});
      b->transform().SetLocalScale({3, h, 3});
      if (gx == 1) {  // the street the wave rolls down: breakable buildings
        b->gameObject().layer = 8;
        b->gameObject().AddComponent<BoxCollider>();
        b->gameObject().AddComponent<Fracture>()->Prepare();
      }
    }
  }

  auto water = Material::Create("Lit");
  water->name = "Water";
  water->SetColor("_BaseColor", Color(0.25f, 0.6f, 0.95f, 1));
  water->SetColor("_EmissionColor", Color(0.05f, 0.15f, 0.3f));
  water->EnableKeyword("_EMISSION");
  // At x = 5 and 4 units wide, the wave covers x from 3 to 7: all of the gx = 1 column (3.5 to
  // 6.5) and nothing of the columns at 0 and 10. It starts at z = -22, clear of the first row at
  // -15.
  MeshRenderer* waveRenderer = AddMesh("Wave", Primitives::Box({1, 1, 1}), water, {5, 1.5f, -22});
  GameObject& wave = waveRenderer->gameObject();
  wave.layer = 7;  // breaks what it touches
  wave.transform().SetLocalScale({4, 3, 2});
  wave.AddComponent<BoxCollider>();
  // Kinematic, because DemoWave sets the position itself and gravity or collisions must not push
  // the wave off its path.
  wave.AddComponent<Rigidbody>()->SetKinematic(true);
  wave.AddComponent<DemoWave>();

  // A golden box in the middle that bobs while its animator's "IsMoving" is on.
  auto gold = Material::Create("Lit");
  gold->name = "Gold";
  gold->SetColor("_BaseColor", Color(1, 0.8f, 0.2f, 1));
  gold->SetColor("_EmissionColor", Color(0.3f, 0.2f, 0));
  gold->EnableKeyword("_EMISSION");
  gold->globalIlluminationFlags = MaterialGlobalIlluminationFlags::RealtimeEmissive;
  GameObject* pedestal = GameObject::Create("Golden");
  pedestal->transform().SetPosition({0, 1.5f, 0});
  GameObject* art = GameObject::Create("Art", &pedestal->transform());
  art->AddComponent<MeshFilter>(Primitives::Box({2, 2, 2}));
  art->AddComponent<MeshRenderer>()->SetSharedMaterial(gold);
  Animator* animator = pedestal->AddComponent<Animator>();
  // Both motions carry the child's name "Art" and the parameter "IsMoving", so these strings must
  // change together with the child's name above and the SetBool() call below.
  animator->AddMotion(
      {"IsMoving", AnimatorMotion::When::WhileBool, AnimatorMotion::Kind::Bob, {0, 1, 0}, 0.6f, 0.5f, 1, "Art"});
  animator->AddMotion(
      {"IsMoving", AnimatorMotion::When::WhileBool, AnimatorMotion::Kind::Spin, {0, 1, 0}, 45, 1, 1, "Art"});
  animator->SetBool("IsMoving", true);

  // A fountain over the golden box.
  GameObject* fountain = GameObject::Create("Fountain");
  fountain->transform().SetPosition({0, 3, 0});
  fountain->transform().SetEulerAngles({-90, 0, 0});  // the cone opens upwards
  ParticleSystem* ps = fountain->AddComponent<ParticleSystem>();
  // At 40 particles a second, each living 1.6 seconds, about 64 are in the air at once.
  ps->rateOverTime = 40;
  ps->startSpeed = 7;
  ps->startLifetime = 1.6f;
  ps->startSize = 0.5f;
  ps->gravityModifier = 0.6f;
  ps->shapeAngle = 15;
  ps->shapeRadius = 0.3f;
  ps->startColor = Color(0.6f, 0.85f, 1, 0.9f);
  ps->colorOverLifetimeEnd = Color(1, 1, 1, 0);
  ps->sizeOverLifetimeEnd = 0.3f;
}

}  // namespace content
