// The property panel built from the console's templates: groups, widgets by exact type, rebuilds,
// and every widget type reading and writing its member through the registry.
#include <climits>
#include <cmath>
#include <limits>

#include "PanelFixture.h"
#include "console/colorpicker/ColorPicker.h"
#include "console/creatives/CreativeCamera.h"
#include "console/layout/DebuggableBoolGUI.h"
#include "console/layout/DebuggableColorGUI.h"
#include "console/layout/DebuggableFloatGUI.h"
#include "console/layout/DebuggableIntGUI.h"
#include "console/layout/DebuggableJoystickGUI.h"
#include "console/layout/DebuggableVector3GUI.h"
#include "console/layout/DebuggableZoomSliderGUI.h"
#include "console/layout/FlowLayoutGroup.h"
#include "console/layout/Foldout.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"

using namespace engine;

namespace {

// Registers small components with the debug macros, builds the live debug panel from them and
// works its widgets by simulated touches, typed text or direct calls. Data is checked in both
// directions: a widget's edit must reach the component's member, and a member changed by the test
// must show in the widget after a frame. The write counter in ViewRig tells showing a value from
// writing it. Most tests spawn a component, build the panel with its type and look widgets up by
// group and member name, with a frame run wherever the panel has to catch up.
struct Gate : Component {
  bool AdsEnabled = true;
  bool InterstitialEnabled = true;
  double ratio = 0.5;  // no widget for double
  int HUDScale = 2;
};

// Counts writes, so a test sees whether showing a value wrote it back.
struct ViewRig : Component {
  float FieldOfView() const { return fov; }
  void SetFieldOfView(float value) {
    fov = value;
    ++writes;
  }
  bool GreenBackground() const { return green; }
  // Counts the call even when the value stays the same, so a needless write of an equal value is
  // caught too.
  void SetGreenBackground(bool value) {
    green = value;
    ++writes;
  }
  // There is no matching setter, which is what makes the registered property read-only.
  std::string GetPickedName() const { return picked; }  // read-only
  Vector3 AbsolutePosition() const { return position; }
  void SetAbsolutePosition(Vector3 value) {
    position = value;
    ++writes;
  }
  void Reset() { ++resets; }

  float fov = 60;
  bool green = false;
  std::string picked = "none";
  Vector3 position{1, 2, 3};
  // Shared by the three setters, so tests compare it with an earlier reading or with zero.
  int writes = 0;
  int resets = 0;
};

// Two members are registered with a range, speed from 0 to 10 in steps of 0.5 and lanes from 1 to
// 5, and one without, so that clamped and free edits can be compared in one panel.
struct Tuned : Component {
  float speed = 2;
  int lanes = 3;
  float free = 1;
};

struct Steering : Component {
  int steps = 0;
  JoystickData offset;
  ZoomSliderData zoom;
  Color tint{1, 0, 0, 1};
};

}  // namespace

// The order is deliberate input for the first test: ratio, which has no widget, sits between two
// that do, and HUDScale names no group and so lands in the one with the empty name.
DEBUGGABLE_TYPE(Gate, DEBUGGABLE_FIELD(AdsEnabled, "Ads"), DEBUGGABLE_FIELD(ratio, "Ads"),
                DEBUGGABLE_FIELD(InterstitialEnabled, "Ads"), DEBUGGABLE_FIELD(HUDScale))
DEBUGGABLE_TYPE(ViewRig, DEBUGGABLE_PROPERTY(FieldOfView, "Camera"), DEBUGGABLE_PROPERTY(GreenBackground, "Camera"),
                DEBUGGABLE_PROPERTY(PickedName, "Camera"), DEBUGGABLE_PROPERTY(AbsolutePosition, "Camera"),
                DEBUGGABLE_ACTION(Reset, "Camera"))
DEBUGGABLE_TYPE(Tuned, DEBUGGABLE_FIELD_RANGE(speed, 0, 10, 0.5f, "Tuned"),
                DEBUGGABLE_FIELD_RANGE(lanes, 1, 5, 0, "Tuned"), DEBUGGABLE_FIELD(free, "Tuned"))
DEBUGGABLE_TYPE(Steering, DEBUGGABLE_FIELD(steps, "Steering"), DEBUGGABLE_FIELD(offset, "Steering"),
                DEBUGGABLE_FIELD(zoom, "Steering"), DEBUGGABLE_FIELD(tint, "Steering"))

namespace {

// A widget finds its target by component type, so spawning one is all the linking a test needs. It
// may even happen after the build, as the missing-target test does.
template <class T>
T* Spawn(const char* name) {
  return GameObject::Create(name)->AddComponent<T>();
}

using PanelTest = PanelFixture;

TEST_F(PanelTest, GroupsInRegistryOrderWithHeadersAndTypesWithoutWidgetSkipped) {
  Gate* gate = Spawn<Gate>("gate");
  Build({DebuggableTypeOf<Gate>()});

  // "double" has no template: left out with the exact warning, the rest of "Ads" still shows.
  EXPECT_EQ(warnings, std::vector<std::string>{"Unsupported debug item type double for field \"ratio\". Skipping."});
  EXPECT_EQ(Widget("Ads", "ratio"), nullptr);
  ASSERT_NE(Widget("Ads", "AdsEnabled"), nullptr);
  ASSERT_NE(Widget("Ads", "InterstitialEnabled"), nullptr);
  EXPECT_EQ(Widget("Ads", "AdsEnabled")->label->GetText(), "Ads Enabled");
  EXPECT_EQ(Widget("", "HUDScale")->label->GetText(), "HUDScale");

  // The unnamed group has no header to show: its toggle is inactive and the 60 units of top
  // padding that make room for one drop to 0.
  DebuggableGroupGUI* ads = Group("Ads");
  DebuggableGroupGUI* unnamed = Group("");
  ASSERT_TRUE(ads && unnamed);
  EXPECT_TRUE(ads->toggle->gameObject().activeInHierarchy());
  EXPECT_TRUE(ads->toggle->IsOn());
  EXPECT_EQ(ads->label->GetText(), "Ads");
  EXPECT_FLOAT_EQ(ads->GetComponent<FlowLayoutGroup>()->padding.top, 60);
  EXPECT_FALSE(unnamed->toggle->gameObject().activeSelf());
  EXPECT_FLOAT_EQ(unnamed->GetComponent<FlowLayoutGroup>()->padding.top, 0);
  // Blocks in registry order under the content root, widgets inside their block.
  ASSERT_EQ(panel->contentRoot->Children().size(), 2u);
  EXPECT_EQ(panel->contentRoot->Children()[0], &ads->transform());
  EXPECT_EQ(Widget("Ads", "AdsEnabled")->transform().GetParent(), &ads->transform());
  // The skipped ratio leaves no empty entry in the group's list.
  EXPECT_EQ(ads->elements.size(), 2u);

  // The values are the member's, and the target is the live Gate.
  EXPECT_TRUE(Widget<DebuggableBoolGUI>("Ads", "AdsEnabled")->toggle->IsOn());
  EXPECT_EQ(TextOf(*Widget("", "HUDScale")), "2");
  EXPECT_EQ(Widget("Ads", "AdsEnabled")->SelectedObject(), gate);
}

TEST_F(PanelTest, CollapsedGroupHidesItsWidgetsAndOpenedAgainTheyAreLive) {
  Gate* gate = Spawn<Gate>("gate");
  Build({DebuggableTypeOf<Gate>()});
  auto* toggle = Widget<DebuggableBoolGUI>("Ads", "AdsEnabled");
  ASSERT_NE(toggle, nullptr);
  DebuggableGroupGUI* ads = Group("Ads");

  Foldout* arrow = ads->toggle->GetComponent<Foldout>();
  ASSERT_NE(arrow, nullptr);
  // The glyph is a down-pointing triangle: where its tip points on the canvas (y up).
  const auto tip = [&] { return arrow->foldoutImage->TransformDirection({0, -1, 0}); };
  EXPECT_LT(tip().y, -0.99f) << "open: down";
  Tap(Centre(*ads->toggle));  // the header
  Frame();
  EXPECT_FALSE(ads->toggle->IsOn());
  EXPECT_FALSE(toggle->gameObject().activeInHierarchy());
  EXPECT_GT(tip().x, 0.99f) << "closed: the arrow turns to point right";
  gate->AdsEnabled = false;  // changes while closed
  Frame();

  Tap(Centre(*ads->toggle));
  Frame();
  ASSERT_TRUE(toggle->gameObject().activeInHierarchy());
  EXPECT_FALSE(toggle->toggle->IsOn());
  Tap(Centre(*toggle->toggle));  // and it still writes
  Frame();
  EXPECT_TRUE(gate->AdsEnabled);
}

TEST_F(PanelTest, RegistrationsAfterTheBuildRebuildOnceAndTheSubscriptionEndsWithThePanel) {
  Spawn<Gate>("gate");
  Build({DebuggableTypeOf<Gate>()});
  // Later counts are compared with this reading, so the test does not depend on how many builds
  // start-up takes.
  const int built = panel->RebuildCount();
  const size_t subscribers = DebugConsole::OnDebugItemChanged.SubscriberCount();

  // Five registrations arrive in one go but only mark the panel as pending. The rebuild waits for
  // the next frame and happens once, not five times.
  ReflectionCore::LoadDebuggableData({DebuggableModule{"later", {DebuggableTypeOf<ViewRig>()}}});  // five items
  EXPECT_TRUE(panel->IsRebuildPending());
  Frame();
  EXPECT_EQ(panel->RebuildCount(), built + 1);
  Frame();  // the old blocks are gone at the end of the rebuilding frame
  EXPECT_NE(Widget("Camera", "FieldOfView"), nullptr);
  EXPECT_NE(Widget("Ads", "AdsEnabled"), nullptr);
  // Ads, the unnamed group and Camera. A higher count would mean that blocks of the previous build
  // were still there.
  EXPECT_EQ(panel->contentRoot->Children().size(), 3u);

  // The object is gone only after the next frame, so the subscriber count is read after it.
  Destroy(&panel->gameObject());
  Frame();
  EXPECT_EQ(DebugConsole::OnDebugItemChanged.SubscriberCount(), subscribers - 1);
}

TEST(NicifyVariableName, SpacesBeforeCapitalsThatFollowNonCapitals) {
  // A space goes in front of a capital whose predecessor is not a capital. In "m_Value2D" both V,
  // after an underscore, and D, after a digit, get one; in "HUDScale" the S follows D and gets
  // none. The first character has no predecessor, and an empty name stays empty.
  const std::pair<const char*, const char*> cases[] = {
      {"AdsEnabled", "Ads Enabled"},
      {"InterstitialEnabled", "Interstitial Enabled"},
      {"PickedObjectColor", "Picked Object Color"},
      {"offset", "offset"},
      {"HUDScale", "HUDScale"},
      {"FOV", "FOV"},
      {"m_Value2D", "m_ Value2 D"},
      {"zoom2Level", "zoom2 Level"},
      {"", ""},
  };
  for (const auto& [name, nice] : cases) EXPECT_EQ(DebuggableItemBaseGUI::NicifyVariableName(name), nice) << name;
}

TEST_F(PanelTest, FloatWritesEveryKeystrokeThatParsesAndShowingNeverWritesBack) {
  ViewRig* camera = Spawn<ViewRig>("camera");
  // Has more digits than the field shows. If showing it wrote the text back, the member would
  // become 1.234568 and the comparison after three frames would fail.
  camera->fov = 1.23456789f;
  Build({DebuggableTypeOf<ViewRig>()});
  auto* fov = Widget<DebuggableFloatGUI>("Camera", "FieldOfView");
  ASSERT_NE(fov, nullptr);
  EXPECT_EQ(TextOf(*fov), "1.234568");
  for (int i = 0; i < 3; ++i) Frame();
  EXPECT_EQ(camera->fov, 1.23456789f) << "looking at a value must not round it";
  EXPECT_EQ(camera->writes, 0);

  InputField* field = FieldOf(*fov);
  field->SetText("");  // a cleared field does not parse: nothing is written
  EXPECT_EQ(camera->writes, 0);
  std::vector<float> written;
  // After each key the text is "2", "2." and "2.5". The middle one still parses as 2, so the
  // member holds 2, 2 and then 2.5.
  for (char key : std::string("2.5")) {
    Type(*field, std::string(1, key));
    written.push_back(camera->fov);
  }
  EXPECT_EQ(written, (std::vector<float>{2, 2, 2.5f}));
  Frame();
  // A refresh must not reformat or replace what was just typed.
  EXPECT_EQ(field->GetText(), "2.5");

  // A moving member is shown as it moves, still without writes.
  const int writes = camera->writes;
  // Set directly on the member, past the setter, so the write counter moves only if the widget
  // writes.
  camera->fov = 1e-7f;
  Frame();
  EXPECT_EQ(field->GetText(), "1e-07");
  EXPECT_EQ(camera->writes, writes);
  // A true flag shown after a rebuild is not set again.
  camera->green = true;
  // Registering the type again causes another rebuild, so the toggle is made anew and set from a
  // member that is already true. That first setting must not count as an edit.
  ReflectionCore::LoadDebuggableData({DebuggableModule{"again", {DebuggableTypeOf<ViewRig>()}}});
  Frame();
  Frame();
  EXPECT_TRUE(Widget<DebuggableBoolGUI>("Camera", "GreenBackground")->toggle->IsOn());
  EXPECT_EQ(camera->writes, writes);
}

TEST_F(PanelTest, IntDragsByWholeStepsAndStepsStopAtTheEndsOfTheRange) {
  Steering* steering = Spawn<Steering>("steering");
  Build({DebuggableTypeOf<Steering>()});
  auto* steps = Widget<DebuggableIntGUI>("Steering", "steps");
  ASSERT_NE(steps, nullptr);
  const Vector2 field = Centre(*FieldOf(*steps));

  Down(field);
  Hold(field + Vector2(30, 0));  // begins the drag: 30 px at 0.5 a pixel
  // 30 px times 0.5 gives 15 steps, written while the finger is still down.
  EXPECT_EQ(steering->steps, 15);
  Hold(field + Vector2(31, 0));  // 1 px: half a step, truncated away
  EXPECT_EQ(steering->steps, 15);
  Hold(field + Vector2(35, 0));  // 4 px: two steps
  EXPECT_EQ(steering->steps, 17);
  Hold(field + Vector2(32, 0));  // -3 px: -1.5, truncated toward zero
  EXPECT_EQ(steering->steps, 16);
  Up(field + Vector2(32, 0));

  // The top of the type's range: one more step would overflow, so the tap has to leave the value
  // alone.
  steering->steps = INT_MAX;
  Frame();
  std::vector<Button*> buttons;
  steps->gameObject().GetComponentsInChildren(buttons);
  ASSERT_EQ(buttons.size(), 2u);
  // The children are found in hierarchy order, with the minus button first.
  Button* plus = buttons[1];
  Tap(Centre(*plus));
  EXPECT_EQ(steering->steps, INT_MAX);
  Down(Centre(*plus));  // held: the repeats grow, but never wrap
  // Twelve seconds of holding, long enough for the growing repeat steps to pass the limit by far
  // if they were added unchecked.
  for (int i = 0; i < 120; ++i) Frame(0.1f);
  Up(Centre(*plus));
  EXPECT_EQ(steering->steps, INT_MAX);
  // One above the bottom, so the first tap reaches INT_MIN and the second has to stop there.
  steering->steps = INT_MIN + 1;
  Frame();
  Tap(Centre(*buttons[0]));
  Tap(Centre(*buttons[0]));
  EXPECT_EQ(steering->steps, INT_MIN);
}

TEST_F(PanelTest, FloatDragsAndStepsNeverWriteANonNumber) {
  ViewRig* camera = Spawn<ViewRig>("camera");
  camera->fov = std::numeric_limits<float>::max();
  Build({DebuggableTypeOf<ViewRig>()});
  auto* fov = Widget<DebuggableFloatGUI>("Camera", "FieldOfView");
  ASSERT_NE(fov, nullptr);
  Frame();
  std::vector<Button*> buttons;
  fov->gameObject().GetComponentsInChildren(buttons);
  ASSERT_EQ(buttons.size(), 2u);
  Tap(Centre(*buttons[1]));  // one step past the largest float
  EXPECT_EQ(camera->fov, std::numeric_limits<float>::max());
  const Vector2 field = Centre(*FieldOf(*fov));
  Drag(field, {field + Vector2(40, 0), field + Vector2(80, 0)});
  EXPECT_TRUE(std::isfinite(camera->fov));
  fov->OnDragged(std::nanf(""));
  fov->Increment(std::nanf(""));
  EXPECT_EQ(camera->fov, std::numeric_limits<float>::max());
}

TEST_F(PanelTest, TheCreativeCamerasFieldOfViewStepsByWholeDegrees) {
  auto* camera = Spawn<CreativeCamera>("creative");
  camera->SetFieldOfView(60);
  Build({DebuggableTypeOf<CreativeCamera>()});
  auto* fov = Widget<DebuggableFloatGUI>("CreativeCamera", "FieldOfView");
  ASSERT_NE(fov, nullptr);
  Frame();
  fov->Step(+1);  // what a tap on "+" does (the item sits below the screen's edge here)
  EXPECT_FLOAT_EQ(camera->GetFieldOfView(), 61);
  fov->Step(-1);
  fov->Step(-1);
  EXPECT_FLOAT_EQ(camera->GetFieldOfView(), 59);
}

TEST_F(PanelTest, LongNumbersStayInsideTheirFieldsClearOfTheAxisLetters) {
  ViewRig* camera = Spawn<ViewRig>("camera");
  camera->position = {-12345.678f, 98765.43f, -0.000123456f};
  Build({DebuggableTypeOf<ViewRig>()});
  auto* position = Widget<DebuggableVector3GUI>("Camera", "AbsolutePosition");
  ASSERT_NE(position, nullptr);
  Frame();
  Frame();
  for (int i = 0; i < 3; ++i) {
    InputField* field = FieldOf(*position, i);
    ASSERT_NE(field, nullptr);
    engine::Text* text = field->textComponent.Get();
    const auto& textRect = static_cast<RectTransform&>(text->transform());
    EXPECT_LE(text->PreferredWidth(), textRect.GetRect().size.x + 0.5f) << text->GetText();
    engine::Transform* axis = field->transform().Find("Axis");
    ASSERT_NE(axis, nullptr);
    EXPECT_GE(textRect.GetWorldBounds().min.x, static_cast<RectTransform*>(axis)->GetWorldBounds().Max().x)
        << "the number starts right of its axis letter";
  }
  // A short value reads at the full size again.
  camera->position = {1, 2, 3};
  Frame();
  Frame();
  EXPECT_FLOAT_EQ(FieldOf(*position, 0)->textComponent->fontSize, FieldOf(*position, 1)->textComponent->fontSize);
  EXPECT_GT(FieldOf(*position, 0)->textComponent->fontSize, 30);
}

TEST_F(PanelTest, JoystickWritesItsDirectionWhileHeldAndZeroOnRelease) {
  Steering* steering = Spawn<Steering>("steering");
  Build({DebuggableTypeOf<Steering>()});
  auto* pad = Widget<DebuggableJoystickGUI>("Steering", "offset");
  ASSERT_NE(pad, nullptr);
  const Vector2 centre = Centre(*pad->Background);
  // How far the knob's centre can travel from the middle before its edge meets the pad's edge.
  // Touch offsets are divided by this, so half of it reads as 0.5.
  const float room = (pad->Background->GetSize().x - pad->Knob->GetSize().x) * 0.5f;

  Down(centre + Vector2(room * 0.5f, 0));
  EXPECT_NEAR(steering->offset.value.x, 0.5f, 1e-4f);
  EXPECT_NEAR(steering->offset.value.y, 0.0f, 1e-4f);
  // The offset has length 5000, so the direction is -3000/5000 = -0.6 and -4000/5000 = -0.8. The
  // knob is drawn at that same fraction of its room, not under the finger.
  Hold(centre + Vector2(-3000, -4000));  // far outside: a unit vector in the drag direction
  EXPECT_NEAR(steering->offset.value.x, -0.6f, 1e-4f);
  EXPECT_NEAR(steering->offset.value.y, -0.8f, 1e-4f);
  ExpectPoint(pad->Knob->GetPosition(), centre.x - 0.6f * room, centre.y - 0.8f * room, 0.01f);
  Up(centre + Vector2(-3000, -4000));
  EXPECT_EQ(steering->offset, JoystickData{});
  ExpectPoint(pad->Knob->GetPosition(), centre.x, centre.y, 0.01f);

  // Hidden while held (the group closed), the pad lets go instead of steering on.
  Down(centre + Vector2(room, 0));
  EXPECT_NEAR(steering->offset.value.x, 1.0f, 1e-4f);
  // Closing the group deactivates the pad in the middle of a press, with no release reaching it
  // first. The value has to be zero at once, or the target would keep moving.
  Group("Steering")->toggle->SetIsOn(false);
  EXPECT_EQ(steering->offset, JoystickData{});
  // Ends the press that is still open, so the next touch starts clean.
  Up(centre + Vector2(room, 0));
  Group("Steering")->toggle->SetIsOn(true);
  Frame();

  // A knob as large as the pad leaves no room: that axis gives 0, never NaN.
  pad->Knob->SetSizeDelta(pad->Background->GetSize());
  Frame();
  Down(centre + Vector2(10, 10));
  EXPECT_EQ(steering->offset, JoystickData{});
  Up(centre + Vector2(10, 10));
}

TEST_F(PanelTest, ZoomSliderFollowsTheThumbAndSpringsBackToZero) {
  Steering* steering = Spawn<Steering>("steering");
  Build({DebuggableTypeOf<Steering>()});
  auto* zoom = Widget<DebuggableZoomSliderGUI>("Steering", "zoom");
  ASSERT_NE(zoom, nullptr);
  const engine::Rect track = zoom->slider->rectTransform()->GetWorldBounds();
  // The track runs from -1 to 1, so three quarters along is -1 + 0.75 * 2 = 0.5. The further
  // quarter added below reaches the end, 1.
  const Vector2 at(track.min.x + track.size.x * 0.75f, track.Center().y);  // halfway up the positive side
  Down(at);
  EXPECT_NEAR(steering->zoom.value, 0.5f, 0.01f);
  Hold(at + Vector2(track.size.x * 0.25f, 0));
  EXPECT_NEAR(steering->zoom.value, 1.0f, 0.01f);
  Up(at + Vector2(track.size.x * 0.25f, 0));
  // Release resets both the member and the slider without waiting for a frame.
  EXPECT_EQ(steering->zoom.value, 0.0f);
  EXPECT_EQ(zoom->slider->GetValue(), 0.0f);
}

TEST_F(PanelTest, ReadOnlyWidgetShowsLiveValuesButTakesNoTouches) {
  ViewRig* camera = Spawn<ViewRig>("camera");
  Build({DebuggableTypeOf<ViewRig>()});
  DebuggableItemBaseGUI* name = Widget("Camera", "PickedName");
  ASSERT_NE(name, nullptr);
  EXPECT_TRUE(name->IsReadOnly());
  // Touches are stopped at the blocker, not in the field, so the same text widget serves read-only
  // and writable members.
  EXPECT_FALSE(name->InputBlocker()->blocksRaycasts);
  EXPECT_EQ(TextOf(*name), "none");
  // Being read-only closes one direction only: the text still follows the member on the next
  // frame.
  camera->picked = "Tower_3";
  Frame();
  EXPECT_EQ(TextOf(*name), "Tower_3");
  Tap(Centre(*FieldOf(*name)));
  EXPECT_FALSE(FieldOf(*name)->IsFocused());
  // The writable ones take touches.
  EXPECT_TRUE(Widget("Camera", "FieldOfView")->InputBlocker()->blocksRaycasts);
  Tap(Centre(*FieldOf(*Widget("Camera", "FieldOfView"))));
  EXPECT_TRUE(FieldOf(*Widget("Camera", "FieldOfView"))->IsFocused());
}

TEST_F(PanelTest, VectorFieldThatDoesNotParseKeepsItsComponentAndStillWrites) {
  ViewRig* camera = Spawn<ViewRig>("camera");
  Build({DebuggableTypeOf<ViewRig>()});
  auto* position = Widget<DebuggableVector3GUI>("Camera", "AbsolutePosition");
  ASSERT_NE(position, nullptr);
  EXPECT_EQ(TextOf(*position, 0) + " " + TextOf(*position, 1) + " " + TextOf(*position, 2), "1 2 3");
  // A lone minus sign is a number half typed. The y component keeps its 2, yet the vector is
  // written as a whole, which is why the counter reads 1 while the position is unchanged.
  position->inputFieldY->SetText("-");
  EXPECT_EQ(camera->position, Vector3(1, 2, 3));
  EXPECT_EQ(camera->writes, 1);
  position->inputFieldZ->SetText("7.5");
  EXPECT_EQ(camera->position, Vector3(1, 2, 7.5f));
  // A drag of one component rewrites all fields.
  position->OnXDragged(2);
  EXPECT_EQ(camera->position.x, 3.0f);
  Frame();
  EXPECT_EQ(TextOf(*position, 0), "3");
}

TEST_F(PanelTest, ColourPickerWritesItsPicksAndFollowsTheMember) {
  Steering* steering = Spawn<Steering>("steering");
  Build({DebuggableTypeOf<Steering>()});
  auto* tint = Widget<DebuggableColorGUI>("Steering", "tint");
  ASSERT_NE(tint, nullptr);
  EXPECT_EQ(tint->colorPicker->GetColor(), Color(1, 0, 0, 1));
  EXPECT_EQ(tint->colorPicker->hexField->GetText(), "FF0000");
  // The last two digits are alpha: 0x80 is 128, hence 128 / 255 below. The field itself shows only
  // the six colour digits.
  ASSERT_TRUE(tint->colorPicker->SetHex("#00ff0080"));
  EXPECT_EQ(steering->tint, Color(0, 1, 0, 128 / 255.0f));
  // Now the other direction: the picker takes the member's colour on the next frame and must leave
  // the member as it was.
  steering->tint = Color(0, 0, 1, 1);
  Frame();
  EXPECT_EQ(tint->colorPicker->hexField->GetText(), "0000FF");
  EXPECT_EQ(steering->tint, Color(0, 0, 1, 1));
}

TEST_F(PanelTest, ActionButtonTriggersTheMethodOnTheTarget) {
  ViewRig* camera = Spawn<ViewRig>("camera");
  Build({DebuggableTypeOf<ViewRig>()});
  DebuggableItemBaseGUI* reset = Widget("Camera", "Reset");
  ASSERT_NE(reset, nullptr);
  EXPECT_EQ(reset->label->GetText(), "Reset");
  Tap(Centre(*reset));
  // One tap has to run the method exactly once.
  EXPECT_EQ(camera->resets, 1);
}

TEST_F(PanelTest, MissingTargetReadsDefaultsUntilOneAppears) {
  Build({DebuggableTypeOf<Gate>()});
  auto* ads = Widget<DebuggableBoolGUI>("Ads", "AdsEnabled");
  ASSERT_NE(ads, nullptr);
  // With no Gate in the scene the bool reads as false, although the struct's own default is true.
  EXPECT_EQ(ads->SelectedObject(), nullptr);
  EXPECT_FALSE(ads->toggle->IsOn());
  Tap(Centre(*ads->toggle));  // nothing to write to
  Frame();
  Gate* gate = Spawn<Gate>("gate");
  gate->AdsEnabled = false;
  // The panel was built before this Gate existed, and the widget picks it up on a later frame
  // without a rebuild.
  Frame();
  EXPECT_EQ(ads->SelectedObject(), gate);
  EXPECT_FALSE(ads->toggle->IsOn());
  Tap(Centre(*ads->toggle));
  // No frame runs in between: the tap writes to the new target at once.
  EXPECT_TRUE(gate->AdsEnabled);
}

TEST_F(PanelTest, RangedNumbersShowASliderAndHoldEveryEditWithinTheRange) {
  Tuned* tuned = Spawn<Tuned>("tuned");
  Build({DebuggableTypeOf<Tuned>()});
  auto* speed = Widget<DebuggableFloatGUI>("Tuned", "speed");
  auto* lanes = Widget<DebuggableIntGUI>("Tuned", "lanes");
  auto* free = Widget<DebuggableFloatGUI>("Tuned", "free");
  ASSERT_TRUE(speed && lanes && free);
  ASSERT_TRUE(speed->rangeSlider->gameObject().activeInHierarchy());
  EXPECT_FALSE(free->rangeSlider->gameObject().activeInHierarchy());
  EXPECT_GT(speed->rectTransform()->GetSize().y, free->rectTransform()->GetSize().y) << "a second row for the slider";
  EXPECT_FLOAT_EQ(speed->rangeSlider->GetValue(), 2);

  // Typing appends to the "2" already shown. The member is held at 10 at once, and the field's
  // text is corrected on the next frame.
  Type(*speed->inputField, "5");  // "25": beyond the top, held at 10
  EXPECT_EQ(tuned->speed, 10);
  Frame();
  EXPECT_EQ(speed->inputField->GetText(), "10");
  EXPECT_FLOAT_EQ(speed->rangeSlider->GetValue(), 10);
  // One step down is 0.5, the step given at registration: 10 - 0.5 = 9.5.
  speed->Step(-1);  // a tap steps by the range's step
  EXPECT_EQ(tuned->speed, 9.5f);
  // A drag that would end far below the range stops at its lower end, 0.
  speed->OnDragged(-100);
  EXPECT_EQ(tuned->speed, 0);

  // The slider snaps to the step and writes through the field.
  const engine::Rect track = speed->rangeSlider->rectTransform()->GetWorldBounds();
  // 0.37 of a track from 0 to 10 is 3.7, and the nearest multiple of 0.5 is 3.5.
  Tap({track.min.x + track.size.x * 0.37f, track.Center().y});
  EXPECT_EQ(tuned->speed, 3.5f);
  EXPECT_EQ(speed->inputField->GetText(), "3.5");

  // 3 + 100 is held at 5, and the typed -7 below at 1: buttons and text obey the same limits.
  lanes->Increment(100);
  EXPECT_EQ(tuned->lanes, 5);
  lanes->inputField->SetText("-7");
  EXPECT_EQ(tuned->lanes, 1);
  free->inputField->SetText("-7");  // no range: written as typed
  EXPECT_EQ(tuned->free, -7);
}

TEST_F(PanelTest, AVerticalDragOnANumberFieldScrollsTheListInsteadOfTheNumber) {
  Steering* steering = Spawn<Steering>("steering");
  Spawn<ViewRig>("camera");
  Spawn<Tuned>("tuned");
  Build({DebuggableTypeOf<Steering>(), DebuggableTypeOf<ViewRig>(), DebuggableTypeOf<Tuned>()});
  auto* steps = Widget<DebuggableIntGUI>("Steering", "steps");
  ASSERT_NE(steps, nullptr);
  // A list that fits the screen would have nothing to scroll, and the drag below would prove
  // nothing.
  ASSERT_GT(panel->contentRoot->GetSize().y, 1920) << "a list longer than the screen";
  const Vector2 field = Centre(*steps->inputField);
  const float top = panel->contentRoot->GetAnchoredPosition().y;
  // The 3 px sideways would be worth a step at 0.5 a pixel if the number took the drag. Being
  // mostly vertical, the drag goes to the list, which follows the full 140 px.
  Drag(field, {field + Vector2(3, 40), field + Vector2(3, 140)});
  EXPECT_NEAR(panel->contentRoot->GetAnchoredPosition().y, top + 140, 0.5f);
  EXPECT_EQ(steering->steps, 0);
  EXPECT_TRUE(steps->inputField->enabled());
  // Sideways it is the number's again.
  const Vector2 moved = Centre(*steps->inputField);
  Drag(moved, {moved + Vector2(40, 2)});
  EXPECT_EQ(steering->steps, 20);
}

TEST_F(PanelTest, TwoTemplatesForOneTypeFailThePanelsCreation) {
  panel = content::BuildLiveDebugPanel(*root);
  Frame();
  // Read while the first panel is alive and subscribed, so the last check shows whether the
  // refused one added itself.
  const size_t subscribers = DebugConsole::OnDebugItemChanged.SubscriberCount();
  std::vector<std::string> errors;
  // The callback holds a reference to the local errors vector, so it has to be removed before the
  // test returns.
  const int listener = Log::AddListener([&](LogType type, std::string_view message) {
    if (type == LogType::Error) errors.emplace_back(message);
  });
  GameObject* second = GameObject::Create("second");
  // Inactive before the component is added, so that it does not wake up until its template list is
  // filled in.
  second->SetActive(false);
  auto* duplicate = second->AddComponent<DebugPanelWindow>();
  // The same bool template listed twice, borrowed from the first panel, is enough to give one type
  // two widgets.
  duplicate->debuggableItemBaseGUI = {panel->debuggableItemBaseGUI[0], panel->debuggableItemBaseGUI[0]};
  second->SetActive(true);  // wakes up: the duplicate type is refused before the scan and the subscription
  Log::RemoveListener(listener);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("two widget templates for the type bool"), std::string::npos) << errors[0];
  EXPECT_EQ(DebugConsole::OnDebugItemChanged.SubscriberCount(), subscribers);
}

}  // namespace
