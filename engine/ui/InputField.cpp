/*
 * Edits a UTF-8 string with text and keys that arrive through the selected object of the
 * EventSystem. caret_ is a byte offset into text_, kept at the start of a character or at the end.
 * Each edit changes the text and caret, refreshes the visible text and placeholder, and then
 * notifies, so listeners see a finished state. Focus begins in OnSelect and ends in OnDeselect,
 * whether the EventSystem or the activate and deactivate methods call them.
 */
#include "engine/ui/InputField.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/CanvasBatch.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Font.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine {
namespace {
bool IsContinuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// Inverse of DecodeUtf8: U+20AC becomes E2 82 AC.
void AppendUtf8(std::string& out, uint32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}
}  // namespace

void InputField::SetText(std::string_view value) { Assign(value, true); }
void InputField::SetTextWithoutNotify(std::string_view value) { Assign(value, false); }

void InputField::Assign(std::string_view value, bool notify) {
  // Equal text returns before notifying, so a listener that sets the same value again causes no
  // loop. Values assigned here pass neither Accepts nor the character limit.
  if (value == text_) return;
  text_.assign(value.data(), value.size());
  // The caret keeps its offset where it can, then steps back to the start of a character: offset 2
  // in "aé" (three bytes) lies inside the é and becomes 1.
  if (caret_ > text_.size()) caret_ = text_.size();
  while (caret_ > 0 && caret_ < text_.size() && IsContinuation(text_[caret_])) --caret_;
  ShowText();
  if (notify) onValueChanged.Invoke(text_);
}

void InputField::ShowText() {
  if (Text* t = textComponent.Get()) t->SetText(text_);
  if (Graphic* p = placeholder.Get()) p->SetEnabled(text_.empty());
}

void InputField::OnEnable() { ShowText(); }

void InputField::OnDisable() {
  if (focused_) DeactivateInputField();
}

size_t InputField::CharacterCount() const {
  size_t n = 0;
  for (char c : text_) n += IsContinuation(c) ? 0 : 1;
  return n;
}

bool InputField::Accepts(uint32_t c, const std::string& text, size_t at) const {
  if (c < 0x20 || c == 0x7F) return false;  // control characters, line breaks
  switch (contentType) {
    case ContentType::Standard:
      return true;
    case ContentType::IntegerNumber:
    case ContentType::DecimalNumber: {
      // Nothing may go in front of a leading minus, or "-5" could become "1-5". Only the single
      // character is judged, so unfinished input such as "-" can stand in the text.
      if (c >= '0' && c <= '9') return !(at == 0 && !text.empty() && text[0] == '-');
      if (c == '-') return at == 0 && (text.empty() || text[0] != '-');
      if (c == '.' && contentType == ContentType::DecimalNumber) {
        return text.find('.') == std::string::npos && !(at == 0 && !text.empty() && text[0] == '-');
      }
      return false;
    }
  }
  return false;
}

void InputField::ActivateInputField() {
  if (EventSystem* events = EventSystem::Current()) {
    events->SetSelected(&gameObject());
  }
  // SetSelected does nothing if this object is already selected, and there may be no EventSystem;
  // the direct call covers both cases.
  if (!focused_) OnSelect();
}

void InputField::DeactivateInputField() {
  if (EventSystem* events = EventSystem::Current(); events && events->Selected() == &gameObject()) {
    events->SetSelected(nullptr);
  }
  // The EventSystem reaches only live components, so the field may still be focused here, for
  // example when it is being disabled. OnDeselect clears focused_, so the end of editing is
  // reported once.
  if (focused_) OnDeselect();
}

void InputField::OnSelect() {
  if (!IsInteractable()) return;
  focused_ = true;
  caret_ = text_.size();
  focusTime_ = Time::UnscaledTimeSinceStart();
}

void InputField::OnDeselect() {
  if (!focused_) return;
  // Cleared before the event, so a listener that deactivates the field again does not raise it
  // twice.
  focused_ = false;
  onEndEdit.Invoke(text_);
}

void InputField::OnTextInput(const char* utf8, size_t length) {
  if (!focused_ || !IsInteractable()) return;
  const std::string input(utf8, length);
  for (size_t i = 0; i < input.size();) {
    const uint32_t cp = DecodeUtf8(input, i);
    // Checked for each character, so longer input is cut at the limit: with a limit of 5, "xyz"
    // typed after "abc" gives "abcxy".
    if (characterLimit > 0 && CharacterCount() >= static_cast<size_t>(characterLimit)) return;
    // A refused character is skipped and the rest still goes in: "1a2" enters an integer field as
    // "12".
    if (!Accepts(cp, text_, caret_)) continue;
    std::string piece;
    // Encoded anew instead of copied from the input, so invalid bytes enter the text as a
    // well-formed U+FFFD.
    AppendUtf8(piece, cp);
    text_.insert(caret_, piece);
    caret_ += piece.size();
    focusTime_ = Time::UnscaledTimeSinceStart();
    ShowText();
    onValueChanged.Invoke(text_);  // one notification per typed character
  }
}

void InputField::OnKey(UiKey key) {
  if (!focused_) return;
  // Restarts the blink so that the caret is visible right after a key.
  focusTime_ = Time::UnscaledTimeSinceStart();
  switch (key) {
    case UiKey::Backspace: {
      if (caret_ == 0 || !IsInteractable()) return;
      // Removes a whole character, not a byte: in "aé" with the caret at 3, start moves from 2 to
      // 1 and two bytes go.
      size_t start = caret_ - 1;
      while (start > 0 && IsContinuation(text_[start])) --start;
      text_.erase(start, caret_ - start);
      caret_ = start;
      ShowText();
      onValueChanged.Invoke(text_);
      return;
    }
    case UiKey::Delete: {
      if (caret_ >= text_.size() || !IsInteractable()) return;
      size_t end = caret_ + 1;
      while (end < text_.size() && IsContinuation(text_[end])) ++end;
      text_.erase(caret_, end - caret_);
      ShowText();
      onValueChanged.Invoke(text_);
      return;
    }
    // Moving the caret needs only focus, while the edits above also need the field to be
    // interactable.
    case UiKey::Left:
      if (caret_ > 0) {
        --caret_;
        while (caret_ > 0 && IsContinuation(text_[caret_])) --caret_;
      }
      return;
    case UiKey::Right:
      if (caret_ < text_.size()) {
        ++caret_;
        while (caret_ < text_.size() && IsContinuation(text_[caret_])) ++caret_;
      }
      return;
    case UiKey::Home:
      caret_ = 0;
      return;
    case UiKey::End:
      caret_ = text_.size();
      return;
    case UiKey::Return:
    case UiKey::Escape:
      // Both keys end editing and keep the text as it is; Escape does not bring back the earlier
      // value.
      DeactivateInputField();
      return;
  }
}

void InputField::PopulateOverlay(CanvasBatch& batch, float alpha) {
  Text* text = textComponent.Get();
  if (!focused_ || !text || !text->rectTransform()) return;
  if (caretBlinkRate > 0) {
    // The caret shows in the first half of each cycle: a phase of 1.3 draws it, 1.7 hides it. A
    // rate of 0 or less keeps it steady.
    const double phase = (Time::UnscaledTimeSinceStart() - focusTime_) * caretBlinkRate;
    if (phase - std::floor(phase) >= 0.5) return;
  }
  float lineHeight = 0;
  const Vector2 at = text->CaretPosition(caret_, &lineHeight);
  const Font& font = Font::Default();
  const float top = at.y + font.Ascent(text->fontSize);
  const float bottom = at.y + font.Descent(text->fontSize);
  // The caret position is in the space of the text component, so that matrix applies and not the
  // one of the field.
  const Matrix4& m = text->rectTransform()->LocalToWorldMatrix();
  const float x0 = at.x - caretWidth * 0.5f, x1 = at.x + caretWidth * 0.5f;
  const Vector2 corners[4] = {Vector2(m * Vector4(x0, bottom, 0, 1)), Vector2(m * Vector4(x0, top, 0, 1)),
                              Vector2(m * Vector4(x1, top, 0, 1)), Vector2(m * Vector4(x1, bottom, 0, 1))};
  Color c = caretColor;
  c.a *= alpha;
  batch.AddQuad(corners, {0, 0}, {1, 1}, CanvasBatch::PackColor(c), UiQuadMode::Solid);
}

}  // namespace engine
