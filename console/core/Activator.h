#pragma once

#include <deque>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneEvent.h"

namespace engine {
class Button;
class RectTransform;
}  // namespace engine

enum class AnchorMode { TopLeft = 0, TopRight = 1, BottomLeft = 2, BottomRight = 3 };

// The hidden button that opens the console: three clicks within one second raise OnActivated (and
// every further click inside that second raises it again). The clock is the game's scaled time.
class Activator : public engine::Component {
 public:
  engine::Ref<engine::Button> button;
  engine::SceneEvent<> OnActivated;

  AnchorMode Mode() const { return mode_; }
  // Puts anchors and pivot on the corner; a value that is no corner is only stored.
  void SetMode(AnchorMode mode);
  float Size() const { return size_; }
  // A square of value x value units.
  void SetSize(float value);

  void OnClicked();

  void Awake() override;
  void OnDestroy() override;
  bool WantsFrameHooks() const override { return false; }

 private:
  engine::RectTransform* Rect() const;

  AnchorMode mode_ = AnchorMode::TopLeft;
  float size_ = 100;
  std::deque<float> clickTimes_;
  bool subscribed_ = false;
};
