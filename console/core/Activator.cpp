/*
 * Places a button in a screen corner and counts its clicks, raising OnActivated for rapid ones.
 * Awake takes corner and size from the settings resource, then attaches OnClicked to the button.
 * Click times are kept in order, oldest first, so expired ones can be dropped from the front.
 */
#include "console/core/Activator.h"

#include "console/core/ToviConsoleSettings.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"

engine::RectTransform* Activator::Rect() const { return dynamic_cast<engine::RectTransform*>(&transform()); }

void Activator::SetMode(AnchorMode mode) {
  mode_ = mode;
  engine::Vector2 corner;
  switch (mode) {
    case AnchorMode::TopLeft:
      corner = {0, 1};
      break;
    case AnchorMode::TopRight:
      corner = {1, 1};
      break;
    case AnchorMode::BottomLeft:
      corner = {0, 0};
      break;
    case AnchorMode::BottomRight:
      corner = {1, 0};
      break;
    default:
      return;
  }
  engine::RectTransform* rect = Rect();
  if (!rect) return;
  // Using one point for anchors and pivot ties the rectangle's own corner to the parent's:
  // TopRight puts all of them at (1, 1).
  rect->SetAnchors(corner, corner);
  rect->SetPivot(corner);
}

void Activator::SetSize(float value) {
  size_ = value;
  if (engine::RectTransform* rect = Rect()) rect->SetSizeDelta({value, value});
}

void Activator::Awake() {
  // Without the settings resource, mode and size keep their values and the layout stays as it was.
  if (const auto* settings = engine::Resources::Load<ToviConsoleSettings>(ToviConsoleSettings::kPath)) {
    SetMode(settings->activatorMode);
    SetSize(settings->activatorSize);
  }
  // The flag keeps a repeated Awake from adding a second listener, which would count each click
  // twice.
  if (engine::Button* b = button.Get(); b && !subscribed_) {
    b->onClick.AddListener(this, &Activator::OnClicked);
    subscribed_ = true;
  }
}

// The button's handler names this component, so the button skips it once the activator is gone.
void Activator::OnDestroy() { subscribed_ = false; }

// Clicks at 0.0, 0.4 and 0.9 raise the event. One at 1.2 drops only 0.0, leaving three, so it
// raises again; the times are not cleared after a raise.
void Activator::OnClicked() {
  const float now = static_cast<float>(engine::Time::TimeSinceStart());
  clickTimes_.push_back(now);
  while (!clickTimes_.empty() && now - clickTimes_.front() > 1.0f) clickTimes_.pop_front();
  if (clickTimes_.size() >= 3) OnActivated.Invoke();
}
