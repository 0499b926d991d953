#include "content/AutoplayDriver.h"

#include <algorithm>
#include <cmath>

#include "content/SceneRefs.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/input/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/Level.h"
#include "game/PlayerController.h"
#include "game/WorldLayers.h"
#include "meta/UIIncrementalButton.h"
#include "meta/UIIncrementalPanel.h"

namespace content {
namespace {

constexpr float kRadiansToDegrees = 57.2957795f;
constexpr float kDragPerDegree = 10;  // canvas units of sideways drag per degree of turn
constexpr float kLookAhead = 70;      // units ahead the driver picks its next target in
constexpr float kObstacleLookAhead = 28;
constexpr float kMaxYaw = 40;               // degrees either side of straight on
constexpr float kRandomTurnSeconds = 0.6f;  // how long a random heading is held

// A null component counts as not shown, which lets callers pass an unchecked reference.
bool Shown(const engine::Component* c) { return c && c->gameObject().activeInHierarchy(); }

engine::Vector2 CentreOf(const engine::Component& c) {
  const auto* rect = dynamic_cast<const engine::RectTransform*>(&c.transform());
  return rect ? rect->GetWorldBounds().Center() : engine::Vector2(0, 0);
}

// Brings an angle into -180..180: 350 becomes -10, and 540 becomes 180.
float WrapDegrees(float d) {
  d = std::fmod(d, 360.0f);
  if (d > 180) d -= 360;
  if (d < -180) d += 360;
  return d;
}

}  // namespace

AutoplayDriver::AutoplayDriver(AutoplayStyle style, uint64_t seed)
    : style_(style), random_(static_cast<uint32_t>(seed ^ (seed >> 32))) {}

// Only presses; the next BeforeFrame releases at the same point, so the press and the release fall
// in different frames.
void AutoplayDriver::Tap(engine::Vector2 at) {
  engine::Input::InjectPointerMove(at);
  engine::Input::InjectPointerDown(at);
  pointer_ = at;
  tapping_ = true;
}

void AutoplayDriver::Release() {
  engine::Input::InjectPointerUp(pointer_);
  dragging_ = false;
}

void AutoplayDriver::BeforeFrame(float deltaTime) {
  if (tapping_) {
    engine::Input::InjectPointerUp(pointer_);
    tapping_ = false;
    return;
  }
  const SceneRefs& refs = SceneRefs::Current();
  const PlayerController* wave = PlayerController::Instance.Get();

  int screen = 0;
  if (Shown(refs.continueButton.Get())) {
    screen = 2;
  } else if (wave && wave->canMove) {
    screen = 1;
  } else if (Shown(refs.startButton.Get())) {
    screen = 3;
  }
  if (screen != screen_) {
    screen_ = screen;
    waited_ = 0;
    if (dragging_) Release();
  }
  waited_ += deltaTime;

  switch (screen) {
    case 1:
      if (style_ != AutoplayStyle::Idle) Steer(deltaTime);
      break;
    case 2:
      // Long enough to see the coins won, as a player would.
      if (waited_ >= 1.2f && refs.continueButton->IsInteractable()) Tap(CentreOf(*refs.continueButton));
      break;
    case 3: {
      if (waited_ < 0.5f) break;
      // One affordable upgrade per pause, the cheapest first in card order.
      if (const UIIncrementalPanel* panel = refs.upgradePanel.Get(); buysUpgrades && panel && waited_ < 3) {
        for (const auto& ref : panel->Buttons) {
          const UIIncrementalButton* card = ref.Get();
          if (Shown(card) && card->IsClickable() && card->button && card->button->IsInteractable()) {
            Tap(CentreOf(*card));
            waited_ = 0.3f;  // a short look at the new price before the next choice
            return;
          }
        }
      }
      Tap(CentreOf(*refs.startButton) + engine::Vector2(0, engine::Screen::Height() * 0.12f));
      break;
    }
    default:
      break;
  }
}

float AutoplayDriver::DesiredYaw() const {
  const PlayerController* wave = PlayerController::Instance.Get();
  const LevelManager* manager = SceneRefs::Current().levelManager.Get();
  const Level* level = manager ? manager->level.Get() : nullptr;
  if (!wave || !level) return 0;
  const engine::Vector3 at = wave->transform().GetPosition();
  const float reach = 3 + 4 * std::max(0.3f, wave->GetSizeRatio());  // half the wave's width

  // The best target: a building close ahead and not far off the path; obstacles in the way push
  // the heading to the side with more room.
  float bestScore = 1e9f, bestX = 0;
  bool found = false;
  float avoid = 0;
  for (const auto& zoneRef : level->currentInGameZones) {
    const engine::Transform* zone = zoneRef.Get();
    if (!zone) continue;
    const float zoneZ = zone->GetPosition().z;
    if (zoneZ > at.z + kLookAhead || zoneZ + 160 < at.z) continue;
    for (int i = 0; i < zone->ChildCount(); ++i) {
      const engine::Transform* t = zone->GetChild(i);
      const engine::GameObject& o = t->gameObject();
      if (!o.activeInHierarchy()) continue;
      const engine::Vector3 p = t->GetPosition();
      const float ahead = p.z - at.z;
      if (o.layer == WorldLayers::kObstacle && ahead > 2 && ahead < kObstacleLookAhead &&
          std::abs(p.x - at.x) < reach + 2) {
        avoid += (p.x >= at.x ? -1.0f : 1.0f) * (kObstacleLookAhead - ahead);
      } else if (o.layer == WorldLayers::kDestroyable && ahead > 6 && ahead < kLookAhead) {
        const float score = ahead + 2.5f * std::abs(p.x - at.x);
        if (score < bestScore) {
          bestScore = score;
          bestX = p.x;
          found = true;
        }
      }
    }
  }
  float targetX = found ? bestX : 0;
  if (avoid != 0) targetX = at.x + (avoid > 0 ? 1.0f : -1.0f) * (reach + 6);
  targetX = std::clamp(targetX, -60.0f, 60.0f);
  return std::clamp(std::atan2(targetX - at.x, 18.0f) * kRadiansToDegrees, -kMaxYaw, kMaxYaw);
}

float AutoplayDriver::DecideYaw() {
  if (style_ != AutoplayStyle::Random) return DesiredYaw();
  if (sinceRandomTurn_ <= 0) {
    sinceRandomTurn_ = kRandomTurnSeconds;
    return random_.Range(-kMaxYaw, kMaxYaw);
  }
  return desiredYaw_;
}

void AutoplayDriver::Steer(float deltaTime) {
  const PlayerController* wave = PlayerController::Instance.Get();
  if (!wave) return;
  sinceDecision_ += deltaTime;
  sinceRandomTurn_ -= deltaTime;
  if (sinceDecision_ >= 0.1f) {
    sinceDecision_ = 0;
    desiredYaw_ = DecideYaw();
  }
  const float width = static_cast<float>(engine::Screen::Width());
  const float height = static_cast<float>(engine::Screen::Height());
  if (!dragging_) {
    pointer_ = {width * 0.5f, height * 0.3f};
    engine::Input::InjectPointerMove(pointer_);
    engine::Input::InjectPointerDown(pointer_);
    dragging_ = true;
    return;
  }
  const float yaw = WrapDegrees(wave->transform().GetLocalEulerAngles().y);
  const float turn = std::clamp(desiredYaw_ - yaw, -6.0f, 6.0f);
  if (std::abs(turn) < 0.5f) return;
  // Canvas units to pixels: the canvas scales the 1080x1920 authoring size to the screen.
  const engine::Canvas* canvas = SceneRefs::Current().canvas.Get();
  const float scale = canvas ? canvas->ScaleFactor() : 1.0f;
  float dx = turn * kDragPerDegree * scale;
  // A finger at the screen's edge lifts and comes back to the middle.
  if (pointer_.x + dx < width * 0.1f || pointer_.x + dx > width * 0.9f) {
    Release();
    return;
  }
  pointer_.x += dx;
  engine::Input::InjectPointerMove(pointer_);
}

}  // namespace content
