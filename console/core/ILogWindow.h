#pragma once

// What the console's logs module asks of the log viewer: its pop-up counter and its window.
class ILogWindow {
 public:
  virtual void SetPopupEnabled(bool enabled) = 0;
  virtual void ShowLogWindow() = 0;
  virtual void HideLogWindow() = 0;

 protected:
  ~ILogWindow() = default;
};
