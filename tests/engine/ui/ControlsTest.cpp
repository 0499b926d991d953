/*
 * Drives toggles, sliders and input fields both through their setters and through simulated
 * touches and keys, then compares what their listeners recorded with the exact notifications
 * expected. Controls builds toggles whose changes go to one shared journal, so the order across a
 * whole group can be checked; Fields builds a single input field in its constructor and keeps
 * changes and end edits apart. The tests clear a journal between steps, so each expectation covers
 * just the actions since the last clear.
 */
#include "UiFixture.h"

#include "engine/ui/InputField.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"

using namespace engine;

namespace {
class Controls : public UiFixture {
 protected:
  // The outer image gives touches something to hit, and the inner one becomes the check mark. The
  // listener is added after SetGroup, so joining a group leaves no journal entry. It captures the
  // name by value because it outlives this call. A null group makes a free-standing toggle.
  Toggle* MakeToggle(const std::string& name, ToggleGroup* group, float x) {
    RectTransform* r = Box(name, root, x, 0, 100, 100);
    Add<Image>(r);
    RectTransform* check = Box(name + "Check", r, 20, 20, 60, 60);
    auto* mark = Add<Image>(check);
    auto* t = Add<Toggle>(r);
    t->graphic = mark;
    t->SetGroup(group);
    t->onValueChanged.AddListener([this, name](bool on) { journal.push_back(name + (on ? " on" : " off")); });
    return t;
  }
  std::vector<std::string> journal;
};
}  // namespace

TEST_F(Controls, ToggleGroupTurnsTheOldOneOffBeforeTheNewOneOn) {
  GameObject* groupObject = GameObject::CreateWith<RectTransform>("tabs", root);
  auto* group = groupObject->AddComponent<ToggleGroup>();
  Toggle* a = MakeToggle("a", group, 0);
  Toggle* b = MakeToggle("b", group, 200);
  Toggle* c = MakeToggle("c", group, 400);
  a->SetIsOn(true);
  journal.clear();
  // b covers x 200 to 300, so this lands in its middle.
  Tap({250, 50});  // the user picks b
  EXPECT_EQ(journal, (std::vector<std::string>{"a off", "b on"}));
  EXPECT_TRUE(b->IsOn());
  EXPECT_FALSE(a->IsOn());
  EXPECT_FALSE(a->graphic->enabled());
  EXPECT_TRUE(b->graphic->enabled());
  journal.clear();
  c->SetIsOn(true);  // code raises the same notifications
  EXPECT_EQ(journal, (std::vector<std::string>{"b off", "c on"}));
  journal.clear();
  Tap({450, 50});  // the only one on cannot be switched off
  c->SetIsOn(false);
  EXPECT_TRUE(c->IsOn());
  EXPECT_TRUE(journal.empty());
  group->allowSwitchOff = true;
  Tap({450, 50});
  EXPECT_FALSE(c->IsOn());
  EXPECT_EQ(journal, std::vector<std::string>{"c off"});
  EXPECT_EQ(group->ActiveToggle(), nullptr);
}

TEST_F(Controls, ToggleWithoutGroupFlipsAndNotifiesOnlyOnChange) {
  Toggle* t = MakeToggle("vibration", nullptr, 0);
  Tap({50, 50});
  Tap({50, 50});
  t->SetIsOn(false);  // already off
  // Sets the state silently: the toggle ends up on although the last journal entry says off.
  t->SetIsOnWithoutNotify(true);
  EXPECT_EQ(journal, (std::vector<std::string>{"vibration on", "vibration off"}));
  EXPECT_TRUE(t->IsOn());
  t->interactable = false;
  Tap({50, 50});
  EXPECT_TRUE(t->IsOn());
}

TEST_F(Controls, SliderClampsAndNotifiesFromCodeAndUser) {
  RectTransform* r = Box("bar", root, 100, 100, 400, 40);
  Add<Image>(r);
  // Stretched over the bar with no margin, so the fill's width can be read as the slider's share
  // of 400.
  RectTransform* fill = Rect("fill", r, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0});
  Add<Image>(fill);
  auto* slider = Add<Slider>(r);
  slider->fillRect = fill;
  std::vector<float> values;
  slider->onValueChanged.AddListener([&](float v) { values.push_back(v); });

  slider->SetValue(2);  // clamped into 0..1
  slider->SetValue(1);  // unchanged: silent
  EXPECT_EQ(values, std::vector<float>{1});
  EXPECT_FLOAT_EQ(fill->GetSize().x, 400);
  slider->SetValue(-3);
  EXPECT_FLOAT_EQ(slider->GetValue(), 0);

  // A new range moves the value into it and says so.
  values.clear();
  // The value is 0 and the maximum still 1 here, so the minimum passes the maximum until the next
  // call. The value must still settle on 120 and be reported once, not once per setter.
  slider->SetMinValue(120);
  slider->SetMaxValue(300);
  EXPECT_FLOAT_EQ(slider->GetValue(), 120);
  EXPECT_EQ(values, std::vector<float>{120});
  // (210 - 120) / (300 - 120) = 0.5, and half of the 400 wide bar is 200.
  slider->SetValue(210);
  EXPECT_FLOAT_EQ(slider->GetNormalizedValue(), 0.5f);
  EXPECT_NEAR(fill->GetSize().x, 200, 1e-3f);

  // The user presses a quarter along and drags to three quarters (no threshold for sliders).
  values.clear();
  // The bar runs from x 100 to 500. Pressing at 200 gives 0.25, so 120 + 0.25 * 180 = 165;
  // dragging to 400 gives 0.75, so 255. The 3 px move between them accounts for the third value,
  // and the release at an unchanged position adds none.
  Down({200, 120});
  Hold({203, 120});
  Hold({400, 120});
  Up({400, 120});
  ASSERT_EQ(values.size(), 3u);
  EXPECT_NEAR(values[0], 165, 1e-3f);
  EXPECT_NEAR(values.back(), 255, 1e-3f);
  slider->wholeNumbers = true;
  slider->SetValue(200.6f);
  EXPECT_FLOAT_EQ(slider->GetValue(), 201);
}

namespace {
class Fields : public UiFixture {
 protected:
  // The label is 20 narrower than the field and centred in it, so the text area runs from x 110 to
  // 490.
  Fields() {
    RectTransform* r = Box("field", root, 100, 100, 400, 80);
    Add<Image>(r);
    RectTransform* label = Rect("text", r, {0, 0}, {1, 1}, {0.5f, 0.5f}, {-20, 0});
    text = Add<Text>(label);
    field = Add<InputField>(r);
    field->textComponent = text;
    field->onValueChanged.AddListener([this](const std::string& s) { changes.push_back(s); });
    field->onEndEdit.AddListener([this](const std::string& s) { ended.push_back(s); });
  }
  ~Fields() override {
    // The runtime outlives these journals; a focused field reports its end edit when torn down.
    field->onEndEdit.RemoveAllListeners();
    field->onValueChanged.RemoveAllListeners();
  }
  // Feeds one event per char, as separate keystrokes, so a field can refuse one and accept the
  // next. This suits single-byte characters only.
  void Type(const std::string& keys) {
    for (char k : keys) ui.Events().FeedText(std::string(1, k));
  }
  Text* text = nullptr;
  InputField* field = nullptr;
  std::vector<std::string> changes, ended;
};
}  // namespace

TEST_F(Fields, DecimalEntryNotifiesEveryKeystrokeAndRefusesOtherCharacters) {
  field->contentType = InputField::ContentType::DecimalNumber;
  Type("2.5");  // not focused yet: ignored
  EXPECT_TRUE(changes.empty());
  EXPECT_FALSE(ui.Events().WantsTextInput());
  Tap({200, 140});
  EXPECT_TRUE(field->IsFocused());
  EXPECT_TRUE(ui.Events().WantsTextInput());
  Type("2.5");
  EXPECT_EQ(changes, (std::vector<std::string>{"2", "2.", "2.5"}));
  Type("a.e-");  // a letter, a second point, an exponent, a sign not in front
  EXPECT_EQ(field->GetText(), "2.5");
  EXPECT_EQ(changes.size(), 3u);
  // The minus is accepted only at the front, hence Home. End must come before Backspace, or the
  // key would remove the minus instead of the 5. The unfinished number "-2." is kept as typed.
  ui.Events().FeedKey(UiKey::Home);
  Type("-");
  ui.Events().FeedKey(UiKey::End);
  ui.Events().FeedKey(UiKey::Backspace);
  EXPECT_EQ(changes, (std::vector<std::string>{"2", "2.", "2.5", "-2.5", "-2."}));
  EXPECT_EQ(text->GetText(), "-2.");
  Tap({900, 1500});  // a press elsewhere ends the edit
  EXPECT_FALSE(field->IsFocused());
  EXPECT_FALSE(ui.Events().WantsTextInput());
  EXPECT_EQ(ended, std::vector<std::string>{"-2."});
}

TEST_F(Fields, IntegerEntryAndTextsSetByCode) {
  field->contentType = InputField::ContentType::IntegerNumber;
  field->ActivateInputField();
  // The point and the letter are dropped one by one while the digits around them stay: "-1.7x3"
  // becomes "-173".
  Type("-1.7x3");
  EXPECT_EQ(field->GetText(), "-173");
  changes.clear();
  field->SetText("-173");   // the same text: silent
  field->SetText("1E+10");  // code is not restricted
  field->SetText("");
  EXPECT_EQ(changes, (std::vector<std::string>{"1E+10", ""}));
  EXPECT_EQ(text->GetText(), "");
  // The text is empty at this point, so 1 and 2 fit and 3 and 4 are dropped. The field still takes
  // keys, so setting texts by code did not end the edit.
  field->characterLimit = 2;
  Type("1234");
  EXPECT_EQ(field->GetText(), "12");
  field->interactable = false;
  Type("5");
  ui.Events().FeedKey(UiKey::Backspace);
  EXPECT_EQ(field->GetText(), "12");
}

TEST_F(Fields, CaretIsDrawnWhileFocused) {
  // No blinking, so the quad count does not depend on when the canvas is updated.
  field->caretBlinkRate = 0;
  field->SetText("42");
  ui.UpdateCanvases(true);
  const size_t before = ui.Batches()[0]->QuadCount();
  field->ActivateInputField();
  ui.UpdateCanvases(true);
  EXPECT_EQ(ui.Batches()[0]->QuadCount(), before + 1);
  // The caret sits after the text, inside the field.
  const UiVertex& v = ui.Batches()[0]->Vertices().back();
  // 110 is the left edge of the text area and 300 the middle of the field; two digits end well
  // before that.
  EXPECT_GT(v.x, 110);
  EXPECT_LT(v.x, 300);
}
