#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class RectTransform;
class Text;
class Toggle;
}  // namespace engine

class FlowLayoutGroup;

// One group of the property panel: a header toggle with the group's name that opens and closes
// the block, and the block's widgets below it. Closing only hides the widgets, so they keep their
// state and are live again when opened. The group "" has no header and no top padding.
class DebuggableGroupGUI : public engine::Component {
 public:
  static constexpr float kHeaderPadding = 60;

  std::string groupName;
  engine::Ref<engine::Text> label;
  engine::Ref<engine::Toggle> toggle;
  std::vector<engine::Ref<engine::RectTransform>> elements;

  const std::string& GroupName() const { return groupName; }
  void SetGroupName(std::string_view name);
  void SetUseToggle(bool useToggle);

  // Adopts a widget: it moves under the block, keeping its place on screen.
  void AddElement(engine::RectTransform& element);

  void Awake() override;
  bool WantsFrameHooks() const override { return false; }

  void OnToggleChanged(bool isOn);

 private:
  engine::Ref<engine::RectTransform> rect_;
};
