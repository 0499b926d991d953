#pragma once

#include <string>
#include <string_view>

#include "engine/core/Ref.h"
#include "engine/core/SceneEvent.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"

namespace engine {

class Text;

// A one-line text field. A press selects it (the event system sends typed text and keys to the
// selected object); typed characters go in at the caret. Integer and decimal fields refuse
// characters that cannot be part of a number there ("-" only first, one "." in decimals).
// onValueChanged runs after every edit and whenever code sets a different text; text set by code
// is taken as it is (code may show "1E+10" in a decimal field). onEndEdit runs when it loses
// focus or Return is pressed.
class InputField : public Selectable, public ISelectHandler, public CanvasOverlay {
 public:
  enum class ContentType { Standard, IntegerNumber, DecimalNumber };

  Ref<Text> textComponent;
  Ref<Graphic> placeholder;  // shown while the text is empty
  ContentType contentType = ContentType::Standard;
  int characterLimit = 0;  // in characters; 0 = none
  Color caretColor{0.1f, 0.1f, 0.1f, 1};
  float caretWidth = 3;
  float caretBlinkRate = 0.85f;  // blinks per second; 0 = steady
  SceneEvent<const std::string&> onValueChanged;
  SceneEvent<const std::string&> onEndEdit;

  const std::string& GetText() const { return text_; }
  void SetText(std::string_view value);
  void SetTextWithoutNotify(std::string_view value);

  bool IsFocused() const { return focused_; }
  void ActivateInputField();
  void DeactivateInputField();
  size_t CaretPosition() const { return caret_; }
  // Puts the caret after the last character (where typing goes on after code replaced the text).
  void MoveCaretToEnd() { caret_ = text_.size(); }

  // Whether `c` may go in at byte `at` of `text` for this content type.
  bool Accepts(uint32_t c, const std::string& text, size_t at) const;

  void OnSelect() override;
  void OnDeselect() override;
  void OnTextInput(const char* utf8, size_t length) override;
  void OnKey(UiKey key) override;
  bool WantsTextInput() const override { return focused_; }
  void PopulateOverlay(CanvasBatch& batch, float alpha) override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void Assign(std::string_view value, bool notify);
  void ShowText();
  size_t CharacterCount() const;

  std::string text_;
  size_t caret_ = 0;
  bool focused_ = false;
  double focusTime_ = 0;
};

}  // namespace engine
