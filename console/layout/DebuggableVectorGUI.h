#pragma once

#include <array>
#include <string>
#include <string_view>

#include "console/layout/DebugNumberText.h"
#include "console/layout/DebuggableFieldBaseGUI.h"
#include "console/layout/DebuggableWidgetButtons.h"
#include "engine/core/Ref.h"
#include "engine/ui/InputField.h"

// The common part of the 2D and 3D vector widgets: one decimal field per component, each with its
// drag strip. The widget keeps the vector it shows; an edit of one field replaces that component
// when it parses and writes the whole vector either way.
template <class V, int N>
class DebuggableVectorGUI : public DebuggableFieldBaseGUI<V> {
 public:
  V GetDisplayedValue() const override { return displayed; }
  void SetDisplayedValue(const V& value) override {
    displayed = value;
    for (int i = 0; i < N; ++i) ShowComponent(i);
  }

  void OnEnable() override {
    DebuggableFieldBaseGUI<V>::OnEnable();
    for (int i = 0; i < N; ++i) {
      if (engine::InputField* f = Field(i)) f->contentType = engine::InputField::ContentType::DecimalNumber;
    }
  }
  void RefreshUI() override {
    DebuggableFieldBaseGUI<V>::RefreshUI();
    ShowChildButtons(*this, !this->isReadOnly);
  }

  // A drag of one component: it moves by delta and every field shows the new vector.
  void OnComponentDragged(int i, float delta) {
    if (!this->Live()) return;
    displayed[i] += delta;
    for (int c = 0; c < N; ++c) ShowComponent(c);
  }
  void OnComponentChange(int i, std::string_view text) {
    // Showing a vector rewrites the fields one by one: those texts are copies, not edits.
    if (!this->Live() || this->IsShowing()) return;
    float parsed = 0;
    if (debug_number::ParseFloat(text, parsed)) displayed[i] = parsed;
    this->UpdateValue(displayed);
  }

  V displayed{};

 protected:
  virtual engine::InputField* Field(int i) const = 0;

 private:
  void ShowComponent(int i) {
    engine::InputField* f = Field(i);
    if (!f) return;
    char buffer[debug_number::kBufferSize];
    f->SetText(std::string_view(buffer, debug_number::FormatFloat(displayed[i], buffer)));
  }
};
