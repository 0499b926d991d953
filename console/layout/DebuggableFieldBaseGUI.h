#pragma once

#include <typeindex>

#include "console/core/DebugConsole.h"
#include "console/layout/DebuggableItemBaseGUI.h"

// The base of value widgets: after all updates it reads the item and shows it when it differs from
// what is shown; user input writes through UpdateValue.
//
// Showing a value never writes it back. Controls raise their change notification when code sets
// them too, and a shown text is a rounded copy of the value (1.23456789 shows as "1.234568"), so
// writing on those notifications would change a member just by looking at it. The display runs
// under a guard that turns UpdateValue into nothing; typing, toggling, picking, drags and steps
// still write through the same notifications. A value equal to the one shown last is not shown
// again, so a steady item costs one read and one comparison a frame.
template <class T>
class DebuggableFieldBaseGUI : public DebuggableItemBaseGUI {
 public:
  std::type_index DataType() const override { return typeid(T); }

  virtual T GetDisplayedValue() const = 0;
  virtual void SetDisplayedValue(const T& value) = 0;

  // Writes a value the user entered.
  void UpdateValue(const T& value) {
    if (showing_) return;
    shownValid_ = false;  // the member may keep another value: compare again next frame
    DebugConsole::Set<T>(groupName, propertyName, value, SelectedObject());
  }

  // Whether the widget is showing the member's value (its control notifications are not input).
  bool IsShowing() const { return showing_; }

  void Awake() override { Show(DebugDefault<T>()); }

  void LateUpdate() override {
    if (propertyName.empty()) return;
    const T value = DebugConsole::Get<T>(groupName, propertyName, SelectedObject());
    if (shownValid_ && value == lastShown_) return;
    if (!(GetDisplayedValue() == value)) Show(value);
    lastShown_ = value;
    shownValid_ = true;
  }

  void RefreshUI() override {
    shownValid_ = false;
    DebuggableItemBaseGUI::RefreshUI();
  }

 protected:
  void Show(const T& value) {
    const bool outer = showing_;
    showing_ = true;
    SetDisplayedValue(value);
    showing_ = outer;
  }

 private:
  T lastShown_ = DebugDefault<T>();
  bool shownValid_ = false;
  bool showing_ = false;
};
