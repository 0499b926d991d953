#pragma once

#include <string>
#include <string_view>
#include <typeindex>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/CanvasGroup.h"

namespace engine {
class RectTransform;
class Text;
}  // namespace engine

// The base of every widget of the property panel: which item it shows (group and name), whether
// it is read-only, its label, and the object it reads and writes.
//
// The target is the first active object of the item's target type, found when needed and kept
// while it lives; while there is none, static items still work and instance items read their
// default and ignore writes. A read-only widget lets touches pass through its input-blocking
// group, so it cannot be operated, but it keeps showing live values.
class DebuggableItemBaseGUI : public engine::Component {
 public:
  static constexpr float kReadOnlyAlpha = 0.6f;

  std::string groupName;
  std::string propertyName;
  bool isReadOnly = false;
  engine::Ref<engine::Text> label;

  // The data type this widget edits (its template is chosen for exactly that type).
  virtual std::type_index DataType() const = 0;

  const std::string& Group() const { return groupName; }
  void SetGroup(std::string_view group);
  const std::string& Property() const { return propertyName; }
  void SetProperty(std::string_view property);
  bool IsReadOnly() const { return isReadOnly; }
  void SetIsReadOnly(bool readOnly);

  // The target of every read, write and action; may be null.
  engine::Object* SelectedObject();
  void SetSelectedObject(engine::Object* object) { selectedObject_ = engine::Ref<engine::Object>(object); }

  engine::RectTransform* rectTransform() const;
  engine::CanvasGroup* InputBlocker() const { return inputBlocker_.Get(); }

  // "AdsEnabled" -> "Ads Enabled": a space before every capital that follows a non-capital.
  static std::string NicifyVariableName(std::string_view name);

  void OnEnable() override;
  virtual void RefreshUI();

 protected:
  // For subclasses' control handlers: they act only while the widget is live.
  bool Live() const { return isActiveAndEnabled(); }

 private:
  engine::Ref<engine::Object> selectedObject_;
  engine::Ref<engine::CanvasGroup> inputBlocker_;
};
