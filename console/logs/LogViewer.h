#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "console/core/ILogWindow.h"
#include "console/logs/CommandRegistry.h"
#include "console/logs/LogList.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneEvent.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

// The console's log viewer: the log list with its toolbar (a toggle per severity with its count, a
// search field, collapse, clear, copy, export, bug report), the detail of the selected entry, the
// command line under the list, and the in-game pop-up that counts the warnings and errors logged
// since the window was last shown (a tap on it raises onPopupClicked, which opens the logs tab).
// Every reference is set by the template that builds it.
class LogViewer : public engine::Component, public ILogWindow {
 public:
  engine::Ref<engine::RectTransform> logWindow;  // everything but the pop-up
  engine::Ref<LogList> list;
  engine::Ref<engine::Toggle> infoToggle, warningToggle, errorToggle;
  engine::Ref<engine::Text> infoCount, warningCount, errorCount;
  engine::Ref<engine::InputField> searchField;
  engine::Ref<engine::Toggle> collapseToggle;
  engine::Ref<engine::Button> clearButton, copyButton, exportButton, reportButton;
  engine::Ref<engine::Text> detailText;
  engine::Ref<engine::InputField> commandField;
  engine::Ref<engine::GameObject> popup;  // the in-game group: counter, resize and close
  engine::Ref<engine::Text> popupText;
  engine::Ref<engine::Button> popupButton;
  engine::Ref<engine::Button> resizeButton;  // in game: shows or hides the compact list
  engine::Ref<engine::Button> closeButton;   // in game: dismisses what is new and the compact list
  // Shown only in the full window: in game the window is a compact list at the top of the screen.
  std::vector<engine::Ref<engine::GameObject>> fullWindowOnly;

  engine::SceneEvent<> onPopupClicked;

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  // The in-game pop-up is offered only while enabled: the logs module turns it on in game, where the
  // window becomes a compact list, and off in the console.
  bool GetPopupEnabled() const { return popupEnabled_; }
  void SetPopupEnabled(bool enabled) override;
  void ShowLogWindow() override;
  void HideLogWindow() override;
  bool IsLogWindowShown() const;

  // Warnings and errors logged since the window was last shown.
  uint64_t UnseenProblems() const;

  // What the buttons do.
  void CopySelection();
  void ExportList();
  void WriteBugReport();
  // Runs one typed line and logs it with its result.
  void Submit(const std::string& line);

  CommandHistory& History() { return history_; }

 private:
  void ApplyLayout();
  void RefreshCounts();
  void RefreshPopup();
  void ShowDetail(uint64_t sequence);
  void OnCommandEndEdit(const std::string& text);
  void CompleteCommand();
  void ReplaceCommandLine(const std::string& line);
  // How wide a row's text may be after its stamp, and its font size (0 and 0 without rows).
  void RowTextRoom(float& width, float& size) const;

  bool popupEnabled_ = false;
  bool layoutKnown_ = false;
  engine::Vector2 listOffsetMin_{0, 0}, listOffsetMax_{0, 0};  // the list's place in the full window
  uint64_t seenProblems_ = 0;  // warnings + errors counted when the window was last shown
  uint64_t shownCounts_[3] = {UINT64_MAX, UINT64_MAX, UINT64_MAX};
  uint64_t shownUnseen_ = UINT64_MAX;
  CommandHistory history_;
  std::string number_;
};
