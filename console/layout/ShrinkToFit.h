#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Text;
}

// Keeps a one-line text inside its rectangle: while the text is wider than the rectangle its font
// shrinks (down to minFontSize), and it grows back to fontSize once the text fits again. For the
// number fields, where a long value would otherwise run over the labels beside it.
class ShrinkToFit : public engine::Component {
 public:
  engine::Ref<engine::Text> text;
  float fontSize = 32;
  float minFontSize = 12;

  void LateUpdate() override;
};
