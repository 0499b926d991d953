// Rendered with the offscreen video driver (Mesa): real GL, pixels read back from the frame target.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>
#include <epoxy/gl.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <vector>

#include <unistd.h>

#include "engine/core/Engine.h"
#include "engine/platform/Platform.h"
#include "engine/render/Camera.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Primitives.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/ShaderSources.h"
#include "tests/engine/render/GlTestSupport.h"

namespace engine {
namespace {

// With even sizes no pixel sits exactly on the centre: the (45, 80) probed by the tests is the one
// that touches it from the right and from above, counted from the bottom-left.
constexpr int kWidth = 90, kHeight = 160;

class DrawTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // SDL reads this variable when its video subsystem starts, so it has to be set before
    // Platform::Create. The final 1 replaces a value already in the environment.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    std::string error;
    PlatformConfig config;
    config.width = kWidth;
    config.height = kHeight;
    platform = Platform::Create(config, &error);
    // Only a machine where no GL context can be made at all skips these.
    if (!platform) GTEST_SKIP() << "no OpenGL context: " << error;
    PinGlDriver();
    platform->Attach(runtime);
    render = std::make_unique<RenderSystem>(runtime, platform.get());
    ASSERT_TRUE(render->HasGraphics());
    // The settings are shared by the whole process, so resetting them keeps the fog or sky of one
    // test out of the next. Black ambient then leaves a lit surface dark unless a light or
    // emission adds to it.
    RenderSettings::Get() = RenderSettings{};
    RenderSettings::Get().ambientLight = Color(0, 0, 0, 1);
    GameObject* cam = GameObject::Create("Main Camera");
    camera = cam->AddComponent<Camera>();
    camera->isMainCamera = true;
    camera->clearFlags = CameraClearFlags::SolidColor;
    camera->backgroundColor = Color(0.2f, 0.4f, 0.6f, 1);
  }
  // TearDown also runs after a skipped or failed SetUp, so render and platform may be null here.
  void TearDown() override {
    if (render) {
      // OpenGL keeps an error flag until it is read, so one query here, while the context still
      // exists, covers the frames of the whole test.
      EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR)) << "the frames left a GL error";
    }
    // The render system was built on the platform, so it goes first, before the platform lets go
    // of the runtime.
    render.reset();
    if (platform) platform->Detach();
  }

  MeshRenderer* Add(std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> material, const Vector3& position) {
    GameObject* o = GameObject::Create("Object");
    o->transform().SetPosition(position);
    o->AddComponent<MeshFilter>(std::move(mesh));
    auto* r = o->AddComponent<MeshRenderer>();
    r->SetSharedMaterial(std::move(material));
    return r;
  }
  // One still particle of the given size and colour, from a burst at the start; its object is left
  // inactive until the caller turns it on.
  ParticleSystem* AddSpark(const Vector3& position, float size, const Color& color) {
    GameObject* o = GameObject::Create("Sparks");
    o->SetActive(false);
    o->transform().SetPosition(position);
    auto* ps = o->AddComponent<ParticleSystem>();
    ps->startSpeed = 0;
    ps->shapeRadius = 0;
    ps->startSize = size;
    ps->startColor = color;
    ps->rateOverTime = 0;
    ps->bursts = {{0, 1}};
    return ps;
  }
  // A light shining straight along +z, so faces looking at the camera get the full light.
  void AddLight(float intensity) {
    GameObject* o = GameObject::Create("Sun");
    Light* light = o->AddComponent<Light>();
    light->intensity = intensity;
  }
  Color Pixel(int x, int y) {
    Color c;
    EXPECT_TRUE(render->ReadPixel(x, y, c));
    return c;
  }
  Color PixelAt(const Vector3& world) {
    const Vector3 s = camera->WorldToScreenPoint(world);
    return Pixel(static_cast<int>(s.x), static_cast<int>(s.y));
  }
  static void ExpectColor(const Color& actual, const Color& expected, float tolerance, const char* what) {
    EXPECT_NEAR(actual.r, expected.r, tolerance) << what;
    EXPECT_NEAR(actual.g, expected.g, tolerance) << what;
    EXPECT_NEAR(actual.b, expected.b, tolerance) << what;
  }

  Runtime runtime;
  std::unique_ptr<Platform> platform;
  std::unique_ptr<RenderSystem> render;
  Camera* camera = nullptr;
};

// Into the frame target and straight into the window: the frame reads back the same.
TEST_F(DrawTest, BackgroundInTheCornersAndALitCubeInTheMiddle) {
  AddLight(0.5f);
  auto material = Material::Create("Lit");
  material->SetColor("_BaseColor", Color(1, 0.8f, 0.4f, 1));
  for (const bool toWindow : {false, true}) {
    SCOPED_TRACE(toWindow ? "drawn to the window" : "drawn to the frame target");
    render->SetDrawToWindow(toWindow);
    // In front of a camera looking along +z.
    MeshRenderer* cube = Add(Primitives::Box({2, 2, 2}), material, {0, 0, 6});
    runtime.Step(1.0f / 60);
    EXPECT_EQ(render->Device()->DrawsToWindow(), toWindow);
    int w = 0, h = 0;
    std::vector<uint8_t> rgba;
    ASSERT_TRUE(render->ReadPixels(rgba, w, h));
    EXPECT_EQ(w, kWidth);
    EXPECT_EQ(h, kHeight);
    EXPECT_TRUE(cube->isVisible());
    const int corners[4][2] = {{0, 0}, {kWidth - 1, 0}, {0, kHeight - 1}, {kWidth - 1, kHeight - 1}};
    for (const auto& c : corners) ExpectColor(Pixel(c[0], c[1]), camera->backgroundColor, 0.01f, "corner");
    // base x light x intensity, facing the light: (1, 0.8, 0.4) x 0.5.
    ExpectColor(Pixel(kWidth / 2, kHeight / 2), Color(0.5f, 0.4f, 0.2f), 0.02f, "cube face");

    // Behind the camera nothing is drawn.
    cube->transform().SetPosition({0, 0, -6});
    runtime.Step(1.0f / 60);
    ExpectColor(Pixel(kWidth / 2, kHeight / 2), camera->backgroundColor, 0.01f, "nothing behind");
    cube->gameObject().SetActive(false);
  }
}

// The built-in shaders and a custom one that takes in the shared fog chunk fog alike.
TEST_F(DrawTest, FogAndAmbientReachTheLitShaderAndTheFogChunk) {
  RenderSettings::Get().ambientLight = Color(0.2f, 0.2f, 0.2f, 1);
  const char* fragment = R"(#version 330 core
in vec3 vWorldPos;
uniform vec3 uCameraPosition;
uniform vec3 uAmbient;
#include <fog>
out vec4 fragColor;
void main() { fragColor = vec4(ApplyFog(uAmbient, distance(vWorldPos, uCameraPosition)), 1.0); }
)";
  // No light faces the cube's top; the front gets ambient only when the light is off to the side.
  GameObject* sun = GameObject::Create("Sun");
  sun->AddComponent<Light>()->intensity = 0;
  MeshRenderer* cube = Add(Primitives::Box({2, 2, 2}), nullptr, {0, 0, 6});
  for (auto material : {Material::Create("Lit"),
                        std::make_shared<Material>(Shader::Create("Test/Fogged", shaders::kMeshVertex, fragment))}) {
    SCOPED_TRACE(material->GetShader()->name);
    cube->SetSharedMaterial(material);
    RenderSettings::Get().fog = false;
    runtime.Step(1.0f / 60);
    ExpectColor(Pixel(kWidth / 2, kHeight / 2), Color(0.2f, 0.2f, 0.2f), 0.02f, "ambient only");
    RenderSettings::Get().fog = true;
    RenderSettings::Get().fogColor = Color(0, 1, 0, 1);
    RenderSettings::Get().fogStartDistance = 0;
    RenderSettings::Get().fogEndDistance = 1;  // everything past 1 unit is fog
    runtime.Step(1.0f / 60);
    ExpectColor(Pixel(kWidth / 2, kHeight / 2), Color(0, 1, 0), 0.02f, "full fog");
    RenderSettings::Get().fogStartDistance = 4;
    RenderSettings::Get().fogEndDistance = 6;  // the front face, 5 units away, half in the fog
    runtime.Step(1.0f / 60);
    ExpectColor(Pixel(kWidth / 2, kHeight / 2), Color(0.1f, 0.6f, 0.1f), 0.03f, "half fog");
  }
}

// Past the fog's end the built-in shaders draw the fog colour itself, so an opaque object wholly
// that far away may be left out: but only where what shows in its place is the fog colour too.
TEST_F(DrawTest, ObjectsInFullFogAreLeftOutOnlyWhereThePictureStaysTheSame) {
  const Color fog(0.2f, 0.4f, 0.6f, 1);
  RenderSettings& rs = RenderSettings::Get();
  rs.fog = true;
  rs.fogColor = fog;
  rs.fogStartDistance = 5;
  rs.fogEndDistance = 10;
  camera->clearFlags = CameraClearFlags::Skybox;
  rs.skyTopColor = Color(0, 0, 1, 1);
  auto lit = Material::Create("Lit");
  lit->SetColor("_BaseColor", Color(1, 0.8f, 0.4f, 1));
  const char* unfogged = R"(#version 330 core
out vec4 fragColor;
void main() { fragColor = vec4(0.2, 0.4, 0.6, 1.0); }
)";
  auto custom = std::make_shared<Material>(Shader::Create("Test/Unfogged", shaders::kMeshVertex, unfogged));
  MeshRenderer* box = Add(Primitives::Box({4, 2, 2}), lit, {0, 0, 0});
  // A spark straight behind the box, which no fog dims: the box keeps it covered. So does a quad
  // drawn with the particles' shader (see-through, not fogged).
  GameObject* sparks = &AddSpark({0, -4.5f, 30}, 1, Color(1, 0, 0, 1))->gameObject();
  auto glass = Material::Create("Particles");
  glass->SetMainColor(Color(1, 0, 0, 0.8f));
  GameObject* quad = &Add(Primitives::Quad(1, 1), glass, {0, -4.5f, 30})->gameObject();

  struct Case {
    const char* what;
    Vector3 position;
    bool groundUnlikeFog = false, customShader = false;
    bool sparkBehind = false, quadBehind = false, quadAside = false;
    bool hidden = false;
  };
  const Vector3 farBelow{0, -3, 20};
  const Case cases[] = {
      {.what = "far away below the eye", .position = farBelow, .hidden = true},
      {.what = "nearer than the fog's end", .position = {0, -3, 8}},
      {.what = "above the eye, in front of the sky's blue", .position = {0, 3, 20}},
      {.what = "below the eye, but the sky's ground is not the fog", .position = farBelow, .groundUnlikeFog = true},
      {.what = "its own shader, which may not fog", .position = farBelow, .customShader = true},
      {.what = "a spark lies behind it", .position = farBelow, .sparkBehind = true},
      {.what = "a see-through quad lies straight behind it", .position = farBelow, .quadBehind = true},
      {.what = "a see-through quad lies far away off to the side",
       .position = farBelow,
       .quadAside = true,
       .hidden = true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    box->transform().SetPosition(c.position);
    box->SetSharedMaterial(c.customShader ? custom : lit);
    rs.skyHorizonColor = fog;
    rs.skyGroundColor = c.groundUnlikeFog ? Color(0.3f, 0.3f, 0.3f, 1) : fog;
    sparks->SetActive(c.sparkBehind);
    quad->SetActive(c.quadBehind || c.quadAside);
    quad->transform().SetPosition(c.quadAside ? Vector3(7, 3, 30) : Vector3(0, -4.5f, 30));
    runtime.Step(1.0f / 60);
    EXPECT_EQ(render->Stats().renderersFogHidden, c.hidden ? 1 : 0);
    EXPECT_TRUE(box->isVisible()) << "in the view, whether drawn or not";
    if (c.position.z > rs.fogEndDistance) {
      ExpectColor(PixelAt(c.position), fog, 1.5f / 255, "what the box covers is the fog's colour");
    }
    sparks->SetActive(false);
    quad->SetActive(false);
  }
}

TEST_F(DrawTest, CheckerTilingAndOffset) {
  // 2x2 checker: dark at (0,0) and (1,1).
  auto checker = std::make_shared<Texture2D>(2, 2);
  // Point filtering keeps a texel's colour flat up to its edge; with blending between texels the
  // samples below would come out grey.
  checker->filterMode = FilterMode::Point;
  checker->SetPixel(0, 0, Color::Black());
  checker->SetPixel(1, 1, Color::Black());
  checker->SetPixel(1, 0, Color::White());
  checker->SetPixel(0, 1, Color::White());
  checker->Apply();
  auto material = Material::Create("Unlit");
  material->SetTexture("_BaseMap", checker);
  const float size = 2;
  MeshRenderer* quad = Add(Primitives::Quad(size, size), material, {0, 0, 4});

  struct Case {
    Vector2 tiling, offset;
  };
  const Case cases[] = {
      {{1, 1}, {0, 0}}, {{2, 2}, {0, 0}}, {{3, 1}, {0, 0}}, {{1, 1}, {0.5f, 0}}, {{2, 2}, {0.25f, 0.25f}}};
  for (const Case& c : cases) {
    material->SetTextureScale("_BaseMap", c.tiling);
    material->SetTextureOffset("_BaseMap", c.offset);
    runtime.Step(1.0f / 60);
    int checked = 0;
    for (int iy = 0; iy < 8; ++iy) {
      for (int ix = 0; ix < 8; ++ix) {
        // Samples sit at the centres of an 8 x 8 grid over the quad. The expected colour is worked
        // out here on the CPU, with tiling applied before the offset, and compared with what the
        // shader drew.
        const Vector2 uv((ix + 0.5f) / 8, (iy + 0.5f) / 8);
        const Vector2 t = uv * c.tiling + c.offset;
        // One repeat of the texture is two texels wide, so doubling gives a position counted in
        // texels.
        const Vector2 cell = t * 2.0f;
        const Vector2 frac = cell - glm::floor(cell);
        if (frac.x < 0.2f || frac.x > 0.8f || frac.y < 0.2f || frac.y > 0.8f) continue;  // too near an edge
        // An even sum is a black texel, an odd one white. With tiling 1, uv (0.6875, 0.1875) gives
        // cell (1.375, 0.375), so 1 + 0 is odd: white. An x offset of 0.5 moves cell.x to 2.375,
        // so 2 + 0 is even: black, the texture having wrapped round.
        const int parity = (static_cast<int>(std::floor(cell.x)) + static_cast<int>(std::floor(cell.y))) & 1;
        // Maps uv to the quad's surface, centred on its position: uv.x = 0.1875 lies at (0.1875 -
        // 0.5) * 2 = -0.625 from the centre.
        const Vector3 world = quad->transform().GetPosition() + Vector3((uv.x - 0.5f) * size, (uv.y - 0.5f) * size, 0);
        const Color got = PixelAt(world);
        EXPECT_NEAR(got.r, parity ? 1.0f : 0.0f, 0.05f)
            << "tiling " << c.tiling.x << "," << c.tiling.y << " offset " << c.offset.x << "," << c.offset.y << " uv "
            << uv.x << "," << uv.y;
        ++checked;
      }
    }
    // Makes sure the edge filter did not skip everything. With tiling 1 half of the eight
    // positions on each axis survive, leaving 16 samples.
    EXPECT_GT(checked, 8);
  }
}

TEST_F(DrawTest, EmissionFollowsItsKeyword) {
  AddLight(0);  // only emission can light the cube
  auto material = Material::Create("Lit");
  material->SetColor("_EmissionColor", Color(0, 1, 0, 1));
  Add(Primitives::Box({2, 2, 2}), material, {0, 0, 6});
  runtime.Step(1.0f / 60);
  ExpectColor(Pixel(kWidth / 2, kHeight / 2), Color(0, 0, 0), 0.02f, "emission off");
  material->EnableKeyword("_EMISSION");
  runtime.Step(1.0f / 60);
  ExpectColor(Pixel(kWidth / 2, kHeight / 2), Color(0, 1, 0), 0.02f, "emission on");
  // An emission map multiplies the colour, sampled with the base map's tiling.
  auto half = std::make_shared<Texture2D>(1, 1);
  half->Fill(Color(0.5f, 0.5f, 0.5f, 1));
  material->SetTexture("_EmissionMap", half);
  runtime.Step(1.0f / 60);
  ExpectColor(Pixel(kWidth / 2, kHeight / 2), Color(0, 0.5f, 0), 0.02f, "emission map");
  // Or the mask rides in the base map's alpha.
  auto masked = std::make_shared<Texture2D>(1, 1);
  masked->Fill(Color(1, 1, 1, 0.25f));
  material->SetTexture("_BaseMap", masked);
  material->SetTexture("_EmissionMap", nullptr);
  material->EnableKeyword("_EMISSION_IN_BASE_ALPHA");
  runtime.Step(1.0f / 60);
  ExpectColor(Pixel(kWidth / 2, kHeight / 2), Color(0, 0.25f, 0), 0.02f, "emission mask in the base map's alpha");
  material->DisableKeyword("_EMISSION");
  runtime.Step(1.0f / 60);
  ExpectColor(Pixel(kWidth / 2, kHeight / 2), Color(0, 0, 0), 0.02f, "emission off again");
}

// Materials without a map draw with programs that skip its read: setting one later, or taking it
// away, must switch the program the next frame.
TEST_F(DrawTest, ABaseMapSetOrTakenAwayIsReadOnlyWhileSet) {
  RenderSettings::Get().ambientLight = Color(1, 1, 1, 1);  // lit colour = base colour
  AddLight(0);
  auto tint = std::make_shared<Texture2D>(1, 1);
  tint->Fill(Color(0.5f, 0.25f, 1, 1));
  tint->Apply();
  const Color base(1, 0.8f, 0.6f, 1), tinted(0.5f, 0.2f, 0.6f, 1);
  struct Drawn {
    std::shared_ptr<Material> material;
    Vector3 at;
  };
  std::vector<Drawn> drawn;
  for (const char* shader : {"Lit", "Unlit"}) {
    auto material = Material::Create(shader);
    material->SetColor("_BaseColor", base);
    const Vector3 at(drawn.empty() ? -1.2f : 1.2f, 0, 6);
    Add(Primitives::Box({2, 2, 2}), material, at);
    drawn.push_back({material, at - Vector3(0, 0, 1)});
  }
  for (const std::shared_ptr<Texture2D>& map : {std::shared_ptr<Texture2D>(), tint, std::shared_ptr<Texture2D>()}) {
    for (const Drawn& d : drawn) d.material->SetTexture("_BaseMap", map);
    runtime.Step(1.0f / 60);
    for (const Drawn& d : drawn) {
      ExpectColor(PixelAt(d.at), map ? tinted : base, 0.02f, map ? "with the map" : "without a map");
    }
  }
}

TEST_F(DrawTest, VertexAlphaBlendsInTheTransparentPassBackToFront) {
  camera->backgroundColor = Color(0, 0, 0, 1);
  auto quad = Primitives::Quad(4, 4);
  // One colour for each of the quad's four vertices. Over black, alpha 0.5 gives 0.5 x 1 + 0.5 x 0
  // = 0.5.
  quad->SetColors(std::vector<Color>(4, Color(1, 1, 1, 0.5f)));
  auto transparent = Material::Create("Unlit");
  // The queue value is all that moves this material into the blended pass; nothing else about it
  // is changed.
  transparent->renderQueue = Shader::kTransparentQueue;
  Add(quad, transparent, {0, 0, 5});
  runtime.Step(1.0f / 60);
  ExpectColor(Pixel(kWidth / 2, kHeight / 2), Color(0.5f, 0.5f, 0.5f), 0.02f, "half white over black");

  // A red half-transparent quad nearer the camera goes over it, whatever the creation order.
  auto red = Primitives::Quad(4, 4);
  red->SetColors(std::vector<Color>(4, Color(1, 0, 0, 0.5f)));
  Add(red, transparent, {0, 0, 3});
  auto far = Primitives::Quad(4, 4);
  far->SetColors(std::vector<Color>(4, Color(0, 0, 1, 0.5f)));
  Add(far, transparent, {0, 0, 8});
  runtime.Step(1.0f / 60);
  // blue over black: (0,0,.5); white over it: (.5,.5,.75); red over that: (.75,.25,.375).
  ExpectColor(Pixel(kWidth / 2, kHeight / 2), Color(0.75f, 0.25f, 0.375f), 0.03f, "sorted blend");

  // The same quad in an opaque material ignores its alpha.
  auto opaque = Material::Create("Unlit");
  // Reuses the half-transparent white mesh nearest the camera. Pure white shows both that its
  // alpha is ignored and that none of the three blended quads behind it comes through.
  Add(quad, opaque, {0, 0, 2});
  runtime.Step(1.0f / 60);
  ExpectColor(Pixel(kWidth / 2, kHeight / 2), Color(1, 1, 1), 0.02f, "opaque in front");
}

// Copies of one material that still draw alike (the pieces of one break, fading together) share
// one draw and blend in the same back-to-front order; a copy that changed draws on its own.
TEST_F(DrawTest, TransparentNeighboursThatDrawAlikeShareADrawInTheirOrder) {
  camera->backgroundColor = Color(0, 0, 0, 1);
  auto base = Material::Create("Unlit");
  base->renderQueue = Shader::kTransparentQueue;
  std::vector<std::shared_ptr<Material>> copies;
  const std::pair<Color, float> quads[] = {
      {Color(0, 0, 1, 0.5f), 8}, {Color(1, 1, 1, 0.5f), 5}, {Color(1, 0, 0, 0.5f), 3}};
  for (const auto& [color, z] : quads) {
    auto mesh = Primitives::Quad(4, 4);
    mesh->SetColors(std::vector<Color>(4, color));
    copies.push_back(std::make_shared<Material>(*base));
    Add(mesh, copies.back(), {0, 0, z});
  }
  runtime.Step(1.0f / 60);
  EXPECT_EQ(render->Stats().batches, 1);
  // blue over black: (0,0,.5); white over it: (.5,.5,.75); red over that: (.75,.25,.375).
  ExpectColor(Pixel(kWidth / 2, kHeight / 2), Color(0.75f, 0.25f, 0.375f), 0.03f, "sorted blend in one draw");

  copies[1]->SetMainColor(Color(1, 1, 1, 0.5f));  // the white quad fades: alpha 0.25
  runtime.Step(1.0f / 60);
  EXPECT_EQ(render->Stats().batches, 3);
  // blue: (0,0,.5); white at .25: (.25,.25,.625); red at .5: (.625,.125,.3125).
  ExpectColor(Pixel(kWidth / 2, kHeight / 2), Color(0.625f, 0.125f, 0.3125f), 0.03f, "the faded one apart");
}

TEST_F(DrawTest, OpaqueQueuesDrawInAscendingOrder) {
  // Two opaque quads at the same depth: the later queue is drawn last and wins the tie, whichever
  // material holds it.
  auto red = Material::Create("Unlit");
  red->SetColor("_BaseColor", Color(1, 0, 0, 1));
  auto green = Material::Create("Unlit");
  green->SetColor("_BaseColor", Color(0, 1, 0, 1));
  Add(Primitives::Quad(4, 4), red, {0, 0, 5});
  Add(Primitives::Quad(4, 4), green, {0, 0, 5});
  // Both orders are tried, so creation order cannot explain the result. For the later quad to win
  // at equal depth, the depth comparison has to let equal values pass.
  for (const auto& [late, expected] : {std::pair{red, Color(1, 0, 0)}, std::pair{green, Color(0, 1, 0)}}) {
    // Both queues are reset first, because the previous round left one material in the late queue
    // and the two would otherwise end up equal.
    red->renderQueue = green->renderQueue = Shader::kGeometryQueue;
    late->renderQueue = Shader::kGeometryLastQueue;
    runtime.Step(1.0f / 60);
    ExpectColor(Pixel(kWidth / 2, kHeight / 2), expected, 0.02f, "the later queue on top");
  }
}

// One material's objects draw nearest first, so each pixel of the overlap is shaded once: the
// fragments that pass the depth test are exactly the pixels covered.
TEST_F(DrawTest, OneMaterialsObjectsDrawNearestFirst) {
  camera->backgroundColor = Color(0, 0, 0, 1);
  auto material = Material::Create("Unlit");
  // Made (and listed) far to near, several deep, all over the middle of the view.
  for (int i = 0; i < 6; ++i) {
    material->SetColor("_BaseColor", Color(1, 1, 1, 1));
    Add(Primitives::Quad(3, 3), material, {0.1f * static_cast<float>(i), 0, 12.0f - static_cast<float>(i)});
  }
  GLuint query = 0;
  glGenQueries(1, &query);
  glBeginQuery(GL_SAMPLES_PASSED, query);
  runtime.Step(1.0f / 60);
  glEndQuery(GL_SAMPLES_PASSED);
  GLuint shaded = 0;
  glGetQueryObjectuiv(query, GL_QUERY_RESULT, &shaded);
  glDeleteQueries(1, &query);
  std::vector<uint8_t> rgba;
  int w = 0, h = 0;
  ASSERT_TRUE(render->ReadPixels(rgba, w, h));
  GLuint covered = 0;
  for (size_t i = 0; i < rgba.size(); i += 4) covered += rgba[i] > 128 ? 1 : 0;
  EXPECT_GT(covered, 0u);
  EXPECT_EQ(shaded, covered);
}

TEST_F(DrawTest, SharedMeshAndMaterialDrawAsOneBatch) {
  AddLight(1);
  auto material = Material::Create("Lit");
  auto mesh = Primitives::Box({0.5f, 0.5f, 0.5f});
  // Integer division lays out a grid of 5 columns and 10 rows: i % 5 - 2 runs from -2 to 2 and i /
  // 5 - 5 from -5 to 4, so x spans -1.6 to 1.6 and y spans -4 to 3.2.
  for (int i = 0; i < 50; ++i) Add(mesh, material, {(i % 5 - 2) * 0.8f, (i / 5 - 5) * 0.8f, 15});
  auto other = Material::Create("Lit");
  other->SetColor("_BaseColor", Color::Red());
  MeshRenderer* own = Add(mesh, material, {0, 0, 10});
  // GetMaterial splits this renderer off from the shared material, so the red does not reach the
  // other 50 boxes.
  own->GetMaterial()->SetColor("_BaseColor", Color::Red());  // its own instance: a batch of its own
  runtime.Step(1.0f / 60);
  // The 50 boxes with the same mesh and material make one batch and the red box the second,
  // although it uses the same mesh.
  EXPECT_EQ(render->Stats().renderersDrawn, 51);
  EXPECT_EQ(render->Stats().batches, 2);
  ExpectColor(PixelAt({0, 0, 10}), Color(1, 0, 0), 0.05f, "the instance is red");
}

TEST_F(DrawTest, DifferentMeshesOfOneMaterialShareADraw) {
  AddLight(1);
  auto material = Material::Create("Unlit");
  material->SetColor("_BaseColor", Color(0, 1, 0, 1));
  // Two boxes of different shapes (same length of index list) and a quad (a shorter one).
  MeshRenderer* wide = Add(Primitives::Box({1.2f, 0.6f, 1}), material, {-0.7f, 1.2f, 8});
  // The wide box covers x from -1.3 to -0.1 and this one from 0.4 to 1.0, so the point at x = 0
  // probed below falls in the gap.
  MeshRenderer* tall = Add(Primitives::Box({0.6f, 1.4f, 1}), material, {0.7f, 1.2f, 8});
  MeshRenderer* quad = Add(Primitives::Quad(1, 1), material, {0, -1.5f, 8});
  runtime.Step(1.0f / 60);
  EXPECT_EQ(render->Stats().renderersDrawn, 3);
  EXPECT_EQ(render->Stats().batches, 2) << "the boxes in one draw, the quad in its length group";
  for (MeshRenderer* r : {wide, tall, quad}) {
    ExpectColor(PixelAt(r->transform().GetPosition()), Color(0, 1, 0), 0.02f, "drawn");
  }
  // Between the two boxes, nothing: padding vertices of shorter meshes draw nothing.
  ExpectColor(PixelAt({0, 1.2f, 8}), camera->backgroundColor, 0.01f, "gap");
  // A mesh edit reaches the pool.
  Mesh* edited = quad->GetComponent<MeshFilter>()->GetMesh();
  // The vertices are changed in place, and MarkChanged afterwards tells the renderer that its
  // pooled copy is stale. The shift of 1.5 is more than the quad's width of 1: it now covers x
  // from 1 to 2, leaving its old centre bare.
  for (Vector3& v : edited->EditVertices()) v.x += 1.5f;
  edited->MarkChanged();
  runtime.Step(1.0f / 60);
  ExpectColor(PixelAt({0, -1.5f, 8}), camera->backgroundColor, 0.01f, "old place");
  ExpectColor(PixelAt({1.5f, -1.5f, 8}), Color(0, 1, 0), 0.02f, "new place");
}

TEST_F(DrawTest, CustomShaderReadsFloatArraysIntsColoursAndKeywords) {
  // The attribute locations have to agree with those the renderer feeds: position at 0, UV at 2
  // and the model matrix from 4. A mat4 takes four locations in a row, so 4 to 7 are in use.
  const char* vertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 2) in vec2 aUV;
layout(location = 4) in mat4 aModel;
uniform mat4 uViewProj;
out vec2 vUV;
void main() { vUV = aUV; gl_Position = uViewProj * aModel * vec4(aPosition, 1.0); }
)";
  // Splits the quad into four columns by vUV.x and shades each with its array entry; columns at or
  // past the length are black. A keyword reaches the shader as an int uniform of the same name,
  // non-zero when enabled.
  const char* fragment = R"(#version 330 core
in vec2 vUV;
uniform float GraphValues[4];
uniform int GraphValues_Length;
uniform vec4 _GoodColor;
uniform int BRIGHT;
out vec4 fragColor;
void main() {
  int column = int(vUV.x * 4.0);
  float h = column < GraphValues_Length ? GraphValues[column] : 0.0;
  fragColor = vec4(_GoodColor.rgb * h * (BRIGHT != 0 ? 2.0 : 1.0), 1.0);
}
)";
  auto shader = Shader::Create("Test/Graph", vertex, fragment);
  auto material = std::make_shared<Material>(shader);
  material->SetFloatArray("GraphValues", {0.25f, 0.5f, 0.0f, 0.0f});
  material->SetInt("GraphValues_Length", 2);
  material->SetColor("_GoodColor", Color(1, 1, 0, 1));
  MeshRenderer* quad = Add(Primitives::Quad(2, 2), material, {0, 0, 4});
  runtime.Step(1.0f / 60);
  const Vector3 c = quad->transform().GetPosition();
  // The quad is 2 wide, so a column is 0.5 wide and the probe goes to its middle: column 1 is at
  // -1 + 1.5 * 0.5 = -0.25.
  auto column = [&](int i) { return PixelAt(c + Vector3(-1 + (i + 0.5f) * 0.5f, 0, 0)); };
  ExpectColor(column(0), Color(0.25f, 0.25f, 0), 0.02f, "column 0");
  ExpectColor(column(1), Color(0.5f, 0.5f, 0), 0.02f, "column 1");
  ExpectColor(column(2), Color(0, 0, 0), 0.02f, "past the length");
  // BRIGHT doubles the value, so column 1 goes from 0.5 to 1.
  material->EnableKeyword("BRIGHT");
  runtime.Step(1.0f / 60);
  ExpectColor(column(1), Color(1, 1, 0), 0.02f, "keyword on");
  // A uniform keeps its value in the program between frames, so switching the keyword off has to
  // write 0 again, not merely stop writing 1.
  material->DisableKeyword("BRIGHT");
  runtime.Step(1.0f / 60);
  ExpectColor(column(1), Color(0.5f, 0.5f, 0), 0.02f, "keyword off again");

  // A shader that does not compile draws nothing and does not stop the frame.
  auto broken = std::make_shared<Material>(Shader::Create("Test/Broken", vertex, "#version 330 core\nnot glsl"));
  // The broken quad stands in front of column 1 as seen from the camera, so anything it drew would
  // show in the probe below.
  Add(Primitives::Quad(1, 1), broken, {0, 0, 3});
  runtime.Step(1.0f / 60);
  ExpectColor(column(1), Color(0.5f, 0.5f, 0), 0.02f, "the rest still draws");
}

TEST_F(DrawTest, SkyClearAndParticles) {
  camera->clearFlags = CameraClearFlags::Skybox;
  RenderSettings::Get().skyTopColor = Color(0, 0, 1, 1);
  RenderSettings::Get().skyHorizonColor = Color(1, 1, 1, 1);
  runtime.Step(1.0f / 60);
  const Color top = Pixel(kWidth / 2, kHeight - 1);
  const Color middle = Pixel(kWidth / 2, kHeight / 2);
  EXPECT_LT(top.r, middle.r) << "bluer towards the top";
  EXPECT_NEAR(middle.r, 1, 0.05f) << "the horizon in the middle of a level view";
  // The sky fills only what objects leave uncovered: a red quad in front keeps its colour.
  auto red = Material::Create("Unlit");
  red->SetColor("_BaseColor", Color(1, 0, 0, 1));
  GameObject& quad = Add(Primitives::Quad(1, 1), red, {0, 0, 3})->gameObject();
  runtime.Step(1.0f / 60);
  ExpectColor(Pixel(kWidth / 2, kHeight / 2), Color(1, 0, 0), 0.02f, "the quad over the sky");
  ExpectColor(Pixel(kWidth / 2, kHeight - 1), top, 0.02f, "the sky round it");
  quad.SetActive(false);

  camera->clearFlags = CameraClearFlags::SolidColor;
  camera->backgroundColor = Color(0, 0, 0, 1);
  AddSpark({0, 0, 5}, 3, Color(1, 0.5f, 0, 1))->gameObject().SetActive(true);
  runtime.Step(1.0f / 60);
  EXPECT_EQ(render->Stats().particles, 1);
  const Color spot = Pixel(kWidth / 2, kHeight / 2);
  EXPECT_GT(spot.r, 0.8f);
  EXPECT_NEAR(spot.g, 0.5f * spot.r, 0.05f);
}

TEST_F(DrawTest, StretchedParticlesTrailTheirMotionAndOverlaysDrawThroughDepth) {
  camera->backgroundColor = Color(0, 0, 0, 1);
  // One particle at (0, 0, 5) flying along +x at 4 units/s: stretched, 0.25 s of its motion long.
  GameObject* o = GameObject::Create("Streak");
  o->SetActive(false);
  o->transform().SetPosition({0, 0, 5});
  // Particles leave along the object's forward axis; a turn of 90 degrees about y takes +z to +x.
  // The zero shape angle below keeps them from spreading.
  o->transform().SetEulerAngles({0, 90, 0});
  auto* ps = o->AddComponent<ParticleSystem>();
  ps->startSpeed = 4;
  ps->shapeAngle = 0;
  ps->shapeRadius = 0;
  ps->startSize = 0.2f;
  ps->startLifetime = 10;
  ps->startColor = Color(1, 0.5f, 0, 1);
  ps->rateOverTime = 0;
  ps->bursts = {{0, 1}};
  ps->renderMode = ParticleRenderMode::Stretched;
  // With no share taken from the size, the length comes from speed alone: 0.25 * 4 = 1 unit. A
  // probe 0.5 behind the head is therefore in the middle of the streak.
  ps->lengthScale = 0;
  ps->speedScale = 0.25f;
  o->SetActive(true);
  runtime.Step(1.0f / 60);
  const Vector3 head = ps->Particles()[0].position;  // world space
  EXPECT_GT(PixelAt(head - Vector3(0.5f, 0, 0)).r, 0.5f) << "the tail trails half a unit behind";
  EXPECT_LT(PixelAt(head + Vector3(0.3f, 0, 0)).r, 0.05f) << "nothing ahead of the head";
  // A size of 0.2 reaches only 0.1 to either side, so 0.3 below the line is clear of it.
  EXPECT_LT(PixelAt(head - Vector3(0.5f, 0.3f, 0)).r, 0.05f) << "as thin as its size";

  ps->renderMode = ParticleRenderMode::Billboard;
  // The particle moves on by 4 / 60, about 0.07, in this step, too little to matter for a probe
  // 0.5 behind the old head.
  runtime.Step(1.0f / 60);
  EXPECT_LT(PixelAt(head - Vector3(0.5f, 0, 0)).r, 0.05f) << "a billboard is a square round the particle";

  // An opaque wall in front hides the particle unless its material ignores depth.
  auto wall = Material::Create("Unlit");
  wall->SetColor("_BaseColor", Color(0, 0, 1, 1));
  Add(Primitives::Quad(10, 10), wall, {0, 0, 3});
  ps->renderMode = ParticleRenderMode::Stretched;
  // A copy, so that turning its depth test off does not change the default material that other
  // particle systems use.
  auto overlay = std::make_shared<Material>(*ParticleSystem::DefaultMaterial());
  ps->material = overlay;
  runtime.Step(1.0f / 60);
  // The position is read again because the particle has moved since head was taken. The wall has
  // no red, so the red channel alone tells particle from wall.
  const Vector3 tail = ps->Particles()[0].position - Vector3(0.5f, 0, 0);
  EXPECT_LT(PixelAt(tail).r, 0.05f) << "behind the wall";
  overlay->depthTest = false;
  runtime.Step(1.0f / 60);
  EXPECT_GT(PixelAt(tail).r, 0.5f) << "drawn over the wall";
}

TEST_F(DrawTest, ScreenshotIsAPngOfTheFrame) {
  AddLight(1);
  RenderSettings::Get().ambientLight = Color(0.3f, 0.3f, 0.35f, 1);
  camera->clearFlags = CameraClearFlags::Skybox;
  camera->transform().SetPosition({0, 3, -4});
  camera->transform().SetEulerAngles({25, 0, 0});
  GameObject* sun = Light::Main() ? &Light::Main()->gameObject() : nullptr;
  if (sun) sun->transform().SetEulerAngles({50, -30, 0});
  auto ground = Material::Create("Lit");
  ground->SetColor("_BaseColor", Color(0.3f, 0.6f, 0.3f, 1));
  Add(Primitives::Plane(20, 20), ground, {0, 0, 5});
  const Color colors[3] = {{0.9f, 0.3f, 0.2f, 1}, {0.2f, 0.5f, 0.9f, 1}, {0.9f, 0.8f, 0.2f, 1}};
  for (int i = 0; i < 3; ++i) {
    auto m = Material::Create("Lit");
    m->SetColor("_BaseColor", colors[i]);
    MeshRenderer* box = Add(Primitives::Box({1, 1 + i, 1}), m, {-2.0f + 2.0f * i, 0.5f + 0.5f * i, 5});
    box->transform().SetEulerAngles({0, 30.0f * i, 0});
  }
  runtime.Step(1.0f / 60);
  // A name of this process's own: other checkouts may run the same test at the same time.
  const std::string path =
      (std::filesystem::temp_directory_path() / ("tidebreak-render-" + std::to_string(getpid()) + ".png")).string();
  std::string error;
  ASSERT_TRUE(render->SaveScreenshot(path, &error)) << error;
  auto image = Texture2D::LoadPNG(path, &error);
  std::remove(path.c_str());
  ASSERT_NE(image, nullptr) << error;
  EXPECT_EQ(image->Width(), kWidth);
  EXPECT_EQ(image->Height(), kHeight);
  std::set<uint32_t> distinct;
  for (size_t i = 0; i < image->Pixels().size(); i += 4) {
    const uint8_t* p = &image->Pixels()[i];
    distinct.insert(uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2]);
  }
  EXPECT_GT(distinct.size(), 10u);
  // The PNG's bottom-left is the frame's bottom-left.
  Color frame;
  ASSERT_TRUE(render->ReadPixel(0, 0, frame));
  const Color png = image->GetPixel(0, 0);
  EXPECT_NEAR(png.r, frame.r, 1.0f / 255);
  EXPECT_NEAR(png.b, frame.b, 1.0f / 255);
}

TEST_F(DrawTest, ResizedWindowResizesTheFrame) {
  SDL_SetWindowSize(platform->Window(), 60, 100);
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
  // Pushed by hand, so the test does not depend on the video driver reporting the new size itself.
  SDL_PushEvent(&e);
  runtime.Step(1.0f / 60);
  EXPECT_EQ(platform->PixelWidth(), 60);
  EXPECT_EQ(platform->PixelHeight(), 100);
  EXPECT_EQ(camera->PixelWidth(), 60);
  std::vector<uint8_t> rgba;
  int w = 0, h = 0;
  ASSERT_TRUE(render->ReadPixels(rgba, w, h));
  EXPECT_EQ(w, 60);
  EXPECT_EQ(h, 100);
  // Four bytes for each pixel with no padding between rows: 60 * 100 * 4 = 24000.
  EXPECT_EQ(rgba.size(), 60u * 100u * 4u);
}

TEST(DrawHeadlessTest, ScreenshotWithoutGraphicsFailsWithAReason) {
  Runtime runtime;
  // With a null platform there is no frame to read, so saving has to return false and fill in the
  // error text.
  RenderSystem render(runtime, nullptr);
  std::string error;
  EXPECT_FALSE(render.SaveScreenshot("/tmp/never.png", &error));
  EXPECT_NE(error.find("rendering"), std::string::npos);
}

}  // namespace
}  // namespace engine
