#include "console/layout/ShrinkToFit.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

void ShrinkToFit::LateUpdate() {
  engine::Text* t = text.Get();
  if (!t || t->fontSize <= 0) return;
  const auto* rect = static_cast<const engine::RectTransform*>(&t->transform());
  const float room = rect->GetRect().size.x;
  // Widths grow with the font size, so the width at fontSize follows from the width now (the
  // measure is cached while text and size stay).
  const float natural = t->PreferredWidth() * fontSize / t->fontSize;
  const float wanted = natural > room && natural > 0 ? std::max(minFontSize, fontSize * room / natural) : fontSize;
  if (std::fabs(wanted - t->fontSize) > 0.01f) t->fontSize = wanted;
}
