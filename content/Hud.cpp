#include "content/Hud.h"

#include <cmath>
#include <string>

#include "content/HudComboPlacement.h"
#include "content/KeepClearOfPinnedPanels.h"
#include "content/Sprites.h"
#include "content/UiKit.h"
#include "data/Datakeys.h"
#include "data/Extensions.h"
#include "data/IntScriptableData.h"
#include "engine/core/Time.h"
#include "engine/tween/TweenAnimation.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Slider.h"
#include "game/PlayerController.h"
#include "game/ScreenTouchManager.h"
#include "game/UIManager.h"
#include "meta/DummyRewardVideoService.h"
#include "meta/IncrementalParams.h"
#include "meta/UIIncrementalButton.h"
#include "meta/UIIncrementalPanel.h"
#include "ui/LevelNumberLabel.h"
#include "ui/ProgressionSlider.h"
#include "ui/SoundButton.h"
#include "ui/VibrationButton.h"

namespace content {
namespace {

using engine::Color;
using engine::TextAnchor;
using engine::Vector2;
using namespace content::ui;
using engine::RectTransform;

const Color kInk{0.12f, 0.16f, 0.28f, 1};
const Color kPanel = Color::White();
const Color kAccent{0.18f, 0.72f, 0.35f, 1};
const Color kGold{1, 0.78f, 0.18f, 1};
const Color kLocked{0.62f, 0.64f, 0.68f, 1};  // what the player cannot buy yet

// A panel with round corners of `radius` units, crisp at any size: a sliced circle. A radius of half
// the height makes a pill.
engine::Image* RoundPanel(RectTransform* rect, Color color, float radius) {
  engine::Image* image = Fill(rect, color, sprites::Circle());
  image->cornerSize = radius;
  return image;
}

// A pulse of `target`'s scale to `to`, played by the HUD.
engine::TweenAnimation* Pulse(engine::GameObject& target, float to, float duration, int loops) {
  // Each call adds one more tween component, even to the same object, so the returned pointer is
  // what tells two pulses on one target apart.
  auto* pulse = target.AddComponent<engine::TweenAnimation>();
  pulse->kind = engine::TweenAnimation::Kind::Scale;
  pulse->target = &target;
  // The pulse starts from scale 1, so it suits a target that rests at unit scale; one resting at
  // another size would jump.
  pulse->from = engine::Vector4(1, 1, 1, 1);
  pulse->to = engine::Vector4(to, to, 1, 1);
  pulse->duration = duration;
  pulse->loops = loops;
  // Yoyo plays every second loop backwards, so an even loop count ends at scale 1 again, while an
  // odd one would leave the target at `to`.
  pulse->loopType = engine::LoopType::Yoyo;
  pulse->ease = engine::Ease::OutQuad;
  return pulse;
}

// A fixed text with a darker copy just below it, so white letters stay readable over a bright sky.
engine::Text* ShadowedLabel(engine::Transform* parent, const std::string& name, const std::string& text,
                            float fontSize, TextAnchor alignment, Vector2 anchorMin, Vector2 anchorMax,
                            Vector2 pivot, Vector2 size, Vector2 position) {
  // The holder alone carries size and position; both copies stretch to it and so stay aligned.
  // Only the upper label is returned, so changing its text later would leave the old words in the
  // shadow.
  RectTransform* holder = Box(parent, name, anchorMin, anchorMax, pivot, size, position);
  // Made before the label so that it is drawn beneath it.
  engine::Text* shadow = Label(Stretch(holder, "Shadow"), text, fontSize, alignment, {0, 0, 0, 0.35f});
  static_cast<RectTransform&>(shadow->transform()).SetAnchoredPosition({4, -5});
  engine::Text* label = Label(Stretch(holder, "Label"), text, fontSize, alignment);
  return label;
}

// One upgrade card: name, icon, value, next gain and price; pressed to buy.
UIIncrementalButton* UpgradeCard(engine::Transform* holder, IntScriptableData* money, IncrementalDataEvent* onBought) {
  RectTransform* card = Box(holder, "UpgradeButton", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {300, 380}, {0, 0});
  engine::Button* button = MakeButton(card, kPanel, sprites::Circle());
  static_cast<engine::Image*>(button->targetGraphic.Get())->cornerSize = 44;
  // Only the price says what cannot be bought; the card stays readable.
  button->disabledColor = Color(0.93f, 0.94f, 0.96f, 1);
  engine::Text* name = Label(Box(card, "Name", {0, 1}, {1, 1}, {0.5f, 1}, {-20, 60}, {0, -18}), "", 44,
                             TextAnchor::MiddleCenter, kInk);
  RectTransform* iconRect = Box(card, "Icon", {0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {110, 110}, {0, -84});
  engine::Image* icon = Fill(iconRect, Color(0.3f, 0.65f, 0.95f, 1), sprites::Circle());
  engine::Text* value = Label(Box(card, "Value", {0, 0.5f}, {1, 0.5f}, {0.5f, 0.5f}, {-20, 50}, {0, -30}), "", 40,
                              TextAnchor::MiddleCenter, kInk);
  engine::Text* next = Label(Box(card, "NextIncrease", {0, 0.5f}, {1, 0.5f}, {0.5f, 0.5f}, {-20, 40}, {0, -75}), "",
                             32, TextAnchor::MiddleCenter, kAccent);

  RectTransform* coins = Box(card, "CoinsPanel", {0, 0}, {1, 0}, {0.5f, 0}, {-24, 76}, {0, 14});
  engine::Image* coinsImage = RoundPanel(coins, kAccent, 38);
  Fill(Box(coins, "Coin", {0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {52, 52}, {18, 0}), Color::White(), sprites::Coin());
  engine::Text* price = Label(Box(coins, "Price", {0, 0}, {1, 1}, {0.5f, 0.5f}, {-80, 0}, {30, 0}), "", 44,
                              TextAnchor::MiddleCenter);
  RectTransform* rv = Box(card, "FreeRvPanel", {0, 0}, {1, 0}, {0.5f, 0}, {-24, 76}, {0, 14});
  RoundPanel(rv, Color(0.95f, 0.5f, 0.15f, 1), 38);
  Label(Stretch(rv, "Text"), "FREE WITH VIDEO", 30, TextAnchor::MiddleCenter);
  RectTransform* free = Box(card, "FreeUpgradePanel", {0, 0}, {1, 0}, {0.5f, 0}, {-24, 76}, {0, 14});
  RoundPanel(free, Color(0.95f, 0.5f, 0.15f, 1), 38);
  Label(Stretch(free, "Text"), "FREE", 44, TextAnchor::MiddleCenter);
  // At the upgrade's ceiling: nothing more to buy.
  RectTransform* max = Box(card, "MaxPanel", {0, 0}, {1, 0}, {0.5f, 0}, {-24, 76}, {0, 14});
  RoundPanel(max, kGold, 38);
  Label(Stretch(max, "Text"), "MAX", 48, TextAnchor::MiddleCenter, kInk);
  max->gameObject().SetActive(false);

  auto* component = card->gameObject().AddComponent<UIIncrementalButton>();
  component->button = button;
  component->incrementalName = name;
  component->incrementalIcon = icon;
  component->incrementalValue = value;
  component->incrementalNextIncrease = next;
  component->coinsPanel = &coins->gameObject();
  component->freeRvPanel = &rv->gameObject();
  component->freeUpgradePanel = &free->gameObject();
  component->incrementalPrice = price;
  component->maxPanel = &max->gameObject();
  component->coinsPanelImage = coinsImage;
  component->affordablePanelColor = kAccent;
  component->unaffordablePanelColor = kLocked;
  component->unaffordablePriceColor = Color(0.93f, 0.94f, 0.96f, 1);
  component->_rewardedVideoService = std::make_unique<DummyRewardVideoService>();
  component->money = money;
  component->onIncrementalBought = onBought;
  return component;
}

}  // namespace

Hud BuildHud(const HudInputs& in) {
  Hud hud;
  engine::GameObject* canvasObject = engine::GameObject::CreateWith<RectTransform>("Canvas");
  hud.canvas = canvasObject;
  canvasObject->layer = 5;
  auto* canvas = canvasObject->AddComponent<engine::Canvas>();
  canvas->matchWidthOrHeight = 0.5f;
  engine::Transform* root = &canvasObject->transform();

  // The steering area under everything else: drags anywhere turn the wave.
  RectTransform* touch = Stretch(root, "ScreenTouch");
  Fill(touch, Color::Clear())->raycastTarget = true;
  touch->gameObject().AddComponent<ScreenTouchManager>()->playerController = in.wave;

  // Waiting: "tap to play" over the whole screen, under every other control, so a tap on one of
  // them never starts the level.
  RectTransform* start = Stretch(root, "Start");
  hud.startPanel = &start->gameObject();
  hud.startButton = MakeButton(Stretch(start, "TapToPlay"), Color::Clear());
  hud.startButton->targetGraphic = nullptr;  // stays see-through: no press tint

  // The progress bar across the top.
  RectTransform* bar = Box(root, "ProgressBar", {0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {720, 44}, {0, -150});
  // A white rim and a dark track: the bar reads as a bar over any building, empty or full.
  RoundPanel(Stretch(bar, "Rim", -4), Color(1, 1, 1, 0.9f), 26);
  RoundPanel(Stretch(bar, "Track"), Color(0.1f, 0.13f, 0.25f, 0.8f), 22);
  RectTransform* fillArea = Stretch(bar, "FillArea", 6);
  RectTransform* fill = Stretch(fillArea, "Fill");
  RoundPanel(fill, kGold, 16);
  auto* slider = bar->gameObject().AddComponent<engine::Slider>();
  slider->fillRect = fill;
  slider->interactable = false;
  auto* progress = bar->gameObject().AddComponent<ProgressionSlider>();
  progress->slider = slider;
  Fill(Box(bar, "Goal", {1, 0.5f}, {1, 0.5f}, {0.5f, 0.5f}, {84, 84}, {10, 0}), kGold, sprites::Circle());

  // Money, top right.
  RectTransform* moneyBox = Box(root, "Money", {1, 1}, {1, 1}, {1, 1}, {380, 100}, {-30, -30});
  RoundPanel(moneyBox, Color(0, 0, 0, 0.28f), 50);
  Fill(Box(moneyBox, "Coin", {0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {76, 76}, {14, 0}), Color::White(), sprites::Coin());
  hud.moneyText = FitWidth(Label(Box(moneyBox, "Amount", {0, 0}, {1, 1}, {1, 0.5f}, {-110, 0}, {-24, 0}), "0", 60,
                                 TextAnchor::MiddleRight),
                           24);
  engine::TweenAnimation* moneyPulse = Pulse(moneyBox->gameObject(), 1.12f, 0.12f, 2);
  engine::TweenAnimation* moneyShake = Pulse(moneyBox->gameObject(), 1.06f, 0.08f, -1);

  // Vibrations, top left.
  RectTransform* vib = Box(root, "VibrationButton", {0, 1}, {0, 1}, {0, 1}, {120, 120}, {30, -20});
  Fill(vib, Color(0, 0, 0, 0.28f), sprites::Circle());
  engine::Button* vibButton = MakeButton(Box(vib, "Icon", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {90, 90}, {0, 0}),
                                         Color::White(), sprites::VibrationOn());
  auto* vibration = vibButton->gameObject().AddComponent<VibrationButton>();
  vibration->onSprite = sprites::VibrationOn();
  vibration->offSprite = sprites::VibrationOff();
  vibration->image = vibButton->gameObject().GetComponent<engine::Image>();

  // Sound, beside the vibrations.
  RectTransform* snd = Box(root, "SoundButton", {0, 1}, {0, 1}, {0, 1}, {120, 120}, {170, -20});
  Fill(snd, Color(0, 0, 0, 0.28f), sprites::Circle());
  engine::Button* sndButton = MakeButton(Box(snd, "Icon", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {90, 90}, {0, 0}),
                                         Color::White(), sprites::SoundOn());
  auto* sound = sndButton->gameObject().AddComponent<SoundButton>();
  sound->onSprite = sprites::SoundOn();
  sound->offSprite = sprites::SoundOff();
  sound->image = sndButton->gameObject().GetComponent<engine::Image>();

  // In-game: the combo, big and centred.
  RectTransform* inGame = Stretch(root, "InGame");
  hud.inGamePanel = &inGame->gameObject();
  RectTransform* combo = Box(inGame, "Combo", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {800, 260}, {0, 420});
  combo->SetLocalScale({0, 0, 1});
  combo->gameObject().AddComponent<HudComboPlacement>();
  hud.comboHolder = combo;
  // A dark rim keeps the bright letters crisp over a pale sky, a golden tower or the rainbow wave.
  hud.comboText = Label(Stretch(combo, "ComboText"), "", 110, TextAnchor::MiddleCenter, Color(1, 0.95f, 0.4f, 1));
  hud.comboText->lineSpacing = 0.9f;
  hud.comboText->outlineWidth = 5;
  hud.comboText->outlineColor = Color(0.35f, 0.15f, 0.02f, 1);
  // Where coin pops drop in: under the money, clear of the progress bar's end.
  RectTransform* coinSection = Box(root, "InGameCoins", {1, 1}, {1, 1}, {1, 1}, {300, 100}, {-40, -190});

  // Waiting: the level to play, "tap to play" and the upgrade panel.
  engine::Text* titleLevel = Label(Box(start, "Level", {0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {1000, 110}, {0, -210}), "",
                                   76, TextAnchor::MiddleCenter);
  titleLevel->outlineWidth = 5;
  titleLevel->outlineColor = kInk;
  titleLevel->gameObject().AddComponent<LevelNumberLabel>()->text = titleLevel;
  ShadowedLabel(start, "TapText", "TAP TO PLAY", 104, TextAnchor::MiddleCenter, {0.5f, 0.5f}, {0.5f, 0.5f},
                {0.5f, 0.5f}, {1000, 160}, {0, 120});
  // Empty on a plain level; a bonus or landmark level says so (LevelBuilder).
  hud.specialText = Label(Box(start, "Special", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {1040, 150}, {0, 290}), "",
                          56, TextAnchor::MiddleCenter, Color(1, 0.85f, 0.25f, 1));
  hud.specialText->outlineWidth = 4;
  hud.specialText->outlineColor = Color(0.35f, 0.15f, 0.02f, 1);
  ShadowedLabel(start, "Hint", "drag sideways to steer", 48, TextAnchor::MiddleCenter, {0.5f, 0.5f}, {0.5f, 0.5f},
                {0.5f, 0.5f}, {1000, 80}, {0, 20});

  engine::GameObject* templates = engine::GameObject::CreateWith<RectTransform>("Templates", root);
  templates->SetActive(false);
  UIIncrementalButton* card = UpgradeCard(&templates->transform(), in.money, in.onBought);

  RectTransform* panelRect = Box(start, "UpgradePanel", {0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {1020, 400}, {0, 110});
  // The row takes the taps that miss a card: a near miss must not start the level.
  Fill(panelRect, Color::Clear())->raycastTarget = true;
  auto* row = panelRect->gameObject().AddComponent<engine::HorizontalLayoutGroup>();
  row->spacing = 30;
  row->childAlignment = TextAnchor::MiddleCenter;
  row->childForceExpandWidth = false;
  row->childForceExpandHeight = false;
  auto* panel = panelRect->gameObject().AddComponent<UIIncrementalPanel>();
  panel->incrementalParams = in.upgrades;
  panel->buttonPrefab = card;
  panel->root = panelRect;
  hud.upgradePanel = panel;

  // The end screen.
  RectTransform* end = Stretch(root, "EndScreen");
  hud.endPanel = &end->gameObject();
  Fill(end, Color(0.05f, 0.08f, 0.18f, 0.45f));
  RectTransform* card2 = Box(end, "Card", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {860, 820}, {0, 60});
  RoundPanel(card2, kPanel, 64);
  card2->gameObject().AddComponent<KeepClearOfPinnedPanels>();
  engine::Text* endLevel = Label(Box(card2, "Title", {0, 1}, {1, 1}, {0.5f, 1}, {0, 120}, {0, -36}), "", 96,
                                 TextAnchor::MiddleCenter, kInk);
  // Filled at the scene's start, from the always active canvas: the end screen wakes only after
  // the level end has moved CurrentLevel on, and names the level just played.
  canvasObject->AddComponent<LevelNumberLabel>()->text = endLevel;
  Label(Box(card2, "Complete", {0, 1}, {1, 1}, {0.5f, 1}, {0, 70}, {0, -150}), "COMPLETE", 56,
        TextAnchor::MiddleCenter, kAccent);
  Fill(Box(card2, "Coin", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {130, 130}, {-170, 110}), Color::White(),
       sprites::Coin());
  hud.coinsWonText = FitWidth(Label(Box(card2, "CoinsWon", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0.5f}, {420, 140}, {-80, 110}),
                                    "+0", 110, TextAnchor::MiddleLeft, Color(0.9f, 0.62f, 0.05f, 1)),
                              40);
  hud.distanceText = Label(Box(card2, "Distance", {0, 0.5f}, {1, 0.5f}, {0.5f, 0.5f}, {0, 90}, {0, -40}),
                           "", 60, TextAnchor::MiddleCenter, kInk);
  RectTransform* cont = Box(card2, "Continue", {0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {560, 160}, {0, 60});
  hud.continueButton = MakeButton(cont, kAccent, sprites::Circle());
  static_cast<engine::Image*>(hud.continueButton->targetGraphic.Get())->cornerSize = 80;  // a pill
  Label(Stretch(cont, "Text"), "CONTINUE", 72, TextAnchor::MiddleCenter);
  // The card pops in a moment after the level ends, once the confetti is flying.
  auto* popIn = card2->gameObject().AddComponent<engine::TweenAnimation>();
  popIn->kind = engine::TweenAnimation::Kind::Scale;
  popIn->target = &card2->gameObject();
  popIn->from = engine::Vector4(0, 0, 1, 1);
  popIn->to = engine::Vector4(1, 1, 1, 1);
  popIn->duration = 0.45f;
  popIn->delay = 0.6f;
  popIn->ease = engine::Ease::OutBack;
  card2->SetLocalScale({0, 0, 1});
  end->gameObject().SetActive(false);

  auto* manager = canvasObject->AddComponent<UIManager>();
  manager->playerCoinsTexts.emplace_back(hud.moneyText);
  manager->coinsWonText = hud.coinsWonText;
  manager->distanceText = hud.distanceText;
  manager->comboTextHolder = combo;
  manager->comboText = hud.comboText;
  manager->winCanvasAnimations.emplace_back(popIn);
  manager->coinAnimation = moneyPulse;
  manager->coinShakingAnimation = moneyShake;
  manager->inGameCoinSection = &coinSection->gameObject();
  manager->inGameCoinRectTransform = coinSection;
  hud.manager = manager;
  hud.coinSection = coinSection;
  return hud;
}

}  // namespace content
