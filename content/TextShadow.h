#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"

namespace content {

// A darker copy of a text that changes while playing (the combo), drawn just below it, so bright
// letters stay readable over a pale sky or a golden tower. It takes the source's text after the
// frame's updates, and lays out again only when that text changed.
class TextShadow : public engine::Component {
 public:
  engine::Ref<engine::Text> source;
  engine::Ref<engine::Text> shadow;

  void LateUpdate() override {
    engine::Text* from = source.Get();
    engine::Text* to = shadow.Get();
    if (from && to && to->GetText() != from->GetText()) to->SetText(from->GetText());
  }
};

}  // namespace content
