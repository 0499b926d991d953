#include <gtest/gtest.h>

#include "console/core/LiveDebugModule.h"
#include "console/creatives/CreativeObjectPicker.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/Platform.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/Primitives.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

namespace {

using engine::Color;
using engine::GameObject;
using engine::Vector3;

// A camera at z -10 looking along +z; taps go through the middle of the 540x960 screen, where the
// ray runs straight down the z axis. Taps travel the real input path (platform queue, pump).
class ObjectPickerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Input::Reset();
    engine::PlatformConfig config;
    config.headless = true;
    std::string error;
    platform = engine::Platform::Create(config, &error);
    // The assert leaves SetUp at once, so Attach is not called on a null platform, and it prints
    // the reason Create gave.
    ASSERT_NE(platform, nullptr) << error;
    platform->Attach(runtime);
    engine::Canvas::SetScreenSize(540, 960);
    GameObject* cam = GameObject::Create("Main Camera");
    cam->transform().SetPosition({0, 0, -10});
    cam->AddComponent<engine::Camera>()->isMainCamera = true;
    picker = GameObject::Create("Tovi Creative Object Picker")->AddComponent<CreativeObjectPicker>();
    CreativeObjectPicker::ForgetPickForTests();
    panel = GameObject::CreateWith<engine::RectTransform>("Panel Module")->AddComponent<LiveDebugModule>();
    panel->SetIsVisible(true);
    picker->SetObjectPicker(true);
    shared = engine::Material::Create("Lit");
    shared->SetMainColor({0.5f, 0.5f, 0.5f, 1});
  }
  void TearDown() override {
    CreativeObjectPicker::ForgetPickForTests();
    engine::Input::Reset();
  }

  GameObject* Box(const char* name, float z, engine::Transform* parent = nullptr) {
    GameObject* o = GameObject::Create(name, parent);
    o->transform().SetPosition({0, 0, z});
    o->AddComponent<engine::MeshFilter>(engine::Primitives::Box());
    o->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(shared);
    o->AddComponent<engine::BoxCollider>();
    return o;
  }
  // A full-screen button on its own canvas, over the scene: drawn in `alpha`, with a click count.
  engine::Button* Overlay(const char* name, int sortOrder, float alpha) {
    GameObject* canvas = GameObject::CreateWith<engine::RectTransform>("Canvas");
    canvas->AddComponent<engine::Canvas>()->sortOrder = sortOrder;
    GameObject* o = GameObject::CreateWith<engine::RectTransform>(name, &canvas->transform());
    static_cast<engine::RectTransform&>(o->transform()).SetAnchors({0, 0}, {1, 1});
    o->AddComponent<engine::Image>()->color = {1, 1, 1, alpha};
    auto* button = o->AddComponent<engine::Button>();
    button->onClick.AddListener([this] { ++clicks; });
    return button;
  }
  void Step() { runtime.Step(1.0f / 60); }
  void Tap(engine::Vector2 at = {270, 480}) {
    Step();  // what is tapped on was drawn in the frame before
    // The interface hears the pointer right after the pump, before any component's Update, as the
    // game's host feeds it.
    engine::Input::InjectPointerDown(at);
    ui.Events().Feed({at, true, true, false});
    Step();
    engine::Input::InjectPointerUp(at);
    ui.Events().Feed({at, false, false, true});
    Step();
  }
  static engine::Renderer* RendererOf(GameObject* o) { return o->GetComponent<engine::Renderer>(); }

  engine::Runtime runtime;
  std::unique_ptr<engine::Platform> platform;
  engine::RenderSystem render{runtime, nullptr};
  engine::PhysicsWorld physics{runtime};
  engine::UiSystem ui{runtime};
  CreativeObjectPicker* picker = nullptr;
  std::shared_ptr<engine::Material> shared;
  LiveDebugModule* panel = nullptr;
  int clicks = 0;
};

TEST_F(ObjectPickerTest, TapsPickOnlyWhenArmedWithThePanelShownAndNotOverTheInterface) {
  Box("Building", 0);
  struct Case {
    const char* what;
    bool armed;
    bool panel;
    const char* overlay;  // a button under the pointer, if any
    int sortOrder;        // of its canvas: 0 the HUD, 900 the overlay, 1000 the console
    float alpha;          // how it is drawn
    bool picks;
    int clicks;  // of that button: a pick takes the tap
  };
  const Case cases[] = {
      {"disarmed", false, true, nullptr, 0, 0, false, 0},
      {"console closed, panel not pinned", true, false, nullptr, 0, 0, false, 0},
      {"on the console's panel", true, true, "LiveDebug", 1000, 1, false, 1},
      {"on a see-through part of the console", true, true, "Header", 1000, 0, false, 1},
      {"on the performance overlay", true, true, "Overlay", 900, 0.5f, false, 1},
      {"on a HUD control", true, true, "Vibration", 0, 1, false, 1},
      {"on the see-through tap-to-play area", true, true, "TapToPlay", 0, 0, true, 0},
      {"armed with the panel shown", true, true, nullptr, 0, 0, true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GameObject* overlayCanvas = nullptr;
    clicks = 0;
    if (c.overlay) {
      Overlay(c.overlay, c.sortOrder, c.alpha);
      overlayCanvas = runtime.FindGameObject("Canvas");
    }
    picker->SetObjectPicker(c.armed);
    panel->SetIsVisible(c.panel);
    Tap();
    EXPECT_EQ(picker->GetPickedObjectName(), c.picks ? "Building" : "");
    EXPECT_EQ(clicks, c.clicks);
    picker->SetObjectPicker(false);
    CreativeObjectPicker::ForgetPickForTests();
    if (overlayCanvas) engine::DestroyImmediate(overlayCanvas);
  }
}

TEST_F(ObjectPickerTest, TheNearestDrawnHitWinsAndAMissKeepsThePick) {
  // From the camera at z -10 the boxes are 5, 10 and 15 units away. The undrawn one is the closest
  // but is skipped, so Near wins over Far.
  GameObject* hidden = Box("Undrawn", -5);
  RendererOf(hidden)->SetEnabled(false);
  Box("Near", 0);
  Box("Far", 5);
  Tap();
  EXPECT_EQ(picker->GetPickedObjectName(), "Near");

  Tap({20, 20});  // nothing there
  EXPECT_EQ(picker->GetPickedObjectName(), "Near");

  // Hidden through the panel it stays picked, and a tap now finds the one behind it.
  picker->SetPickedObjectVisible(false);
  EXPECT_FALSE(picker->GetPickedObjectVisible());
  EXPECT_EQ(picker->GetPickedObjectName(), "Near");
  Tap();
  EXPECT_EQ(picker->GetPickedObjectName(), "Far");
}

TEST_F(ObjectPickerTest, ColourScaleAndVisibilityReachThePickAndItsActiveChildrenOnly) {
  GameObject* building = Box("Building", 0);
  // Roof stands exactly where its parent does, so the tap meets both at the same distance. The
  // assert below makes sure the parent is the pick before the rest of the test relies on it.
  GameObject* roof = Box("Roof", 0, &building->transform());
  GameObject* stored = Box("Stored", 0, &building->transform());
  stored->SetActive(false);
  GameObject* neighbour = Box("Neighbour", 30);  // shares the material, off the ray
  Tap();
  ASSERT_EQ(picker->GetPickedObjectName(), "Building");

  EXPECT_EQ(picker->GetPickedObjectColor(), Color(0.5f, 0.5f, 0.5f, 1));
  EXPECT_EQ(RendererOf(building)->GetSharedMaterial(), shared) << "reading makes no copy";

  const Color red{1, 0, 0, 1};
  // Writing must give the picked renderers a material of their own: Building and Roof turn red,
  // while the shared grey one, still used by Neighbour, keeps its colour.
  picker->SetPickedObjectColor(red);
  EXPECT_EQ(picker->GetPickedObjectColor(), red);
  EXPECT_EQ(RendererOf(building)->GetSharedMaterial()->GetMainColor(), red);
  EXPECT_EQ(RendererOf(roof)->GetSharedMaterial()->GetMainColor(), red);
  EXPECT_EQ(RendererOf(stored)->GetSharedMaterial()->GetMainColor(), shared->GetMainColor()) << "inactive child";
  EXPECT_EQ(RendererOf(neighbour)->GetSharedMaterial(), shared);
  EXPECT_EQ(shared->GetMainColor(), Color(0.5f, 0.5f, 0.5f, 1));

  picker->SetPickedObjectScale({2, 3, 4});
  EXPECT_EQ(building->transform().GetLocalScale(), Vector3(2, 3, 4));
  EXPECT_EQ(picker->GetPickedObjectScale(), Vector3(2, 3, 4));

  picker->SetPickedObjectVisible(false);
  EXPECT_FALSE(RendererOf(building)->enabled());
  EXPECT_FALSE(RendererOf(roof)->enabled());
  EXPECT_TRUE(RendererOf(neighbour)->enabled());
  picker->SetPickedObjectVisible(true);
  EXPECT_TRUE(RendererOf(roof)->enabled());
}

TEST_F(ObjectPickerTest, DisarmingAndDestructionForgetTheObjectButNeverFail) {
  GameObject* building = Box("Building", 0);
  GameObject* roof = Box("Roof", 0, &building->transform());
  Tap();
  picker->SetPickedObjectColor({0, 1, 0, 1});

  // Disarming drops the object but not its renderers: name and scale read empty, the colour still
  // reads green, and a scale write goes nowhere.
  picker->SetObjectPicker(false);
  EXPECT_EQ(picker->GetPickedObjectName(), "");
  EXPECT_EQ(picker->GetPickedObjectScale(), Vector3(0, 0, 0));
  EXPECT_EQ(picker->GetPickedObjectColor(), Color(0, 1, 0, 1)) << "the renderers stay";
  picker->SetPickedObjectScale({5, 5, 5});
  EXPECT_EQ(building->transform().GetLocalScale(), Vector3(1, 1, 1)) << "no pick, no write";

  picker->SetObjectPicker(true);
  Tap();
  // The building's own renderer goes (smashed), its roof stays: reads and writes use what lives.
  engine::DestroyImmediate(building->GetComponent<engine::MeshRenderer>());
  // Roof was painted green as an active child of the pick, so its colour can answer once Building
  // has no renderer. Visibility is then read from Roof as well.
  EXPECT_EQ(picker->GetPickedObjectColor(), Color(0, 1, 0, 1));
  picker->SetPickedObjectColor({0, 0, 1, 1});
  EXPECT_EQ(RendererOf(roof)->GetSharedMaterial()->GetMainColor(), Color(0, 0, 1, 1));
  EXPECT_TRUE(picker->GetPickedObjectVisible());

  // Roof goes with its parent, so nothing the pick refers to is alive. Reads must give empty
  // values, and the writes and the extra frame after them must pass without touching a destroyed
  // object.
  engine::DestroyImmediate(building);
  EXPECT_EQ(picker->GetPickedObjectName(), "");
  EXPECT_EQ(picker->GetPickedObjectScale(), Vector3(0, 0, 0));
  EXPECT_EQ(picker->GetPickedObjectColor(), Color(0, 0, 0, 0)) << "nothing alive reads as an empty pick";
  EXPECT_FALSE(picker->GetPickedObjectVisible());
  picker->SetPickedObjectColor({1, 1, 1, 1});
  picker->SetPickedObjectVisible(false);
  picker->SetPickedObjectScale({2, 2, 2});
  Step();
}

}  // namespace
