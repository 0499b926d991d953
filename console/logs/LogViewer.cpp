#include "console/logs/LogViewer.h"

#include <algorithm>
#include <charconv>
#include <vector>

#include "console/logs/BugReport.h"
#include "console/logs/CommandLine.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/LogHistory.h"
#include "engine/input/Input.h"
#include "engine/ui/Font.h"

namespace {

// Sums running totals, so the result is useful only as a difference from an earlier reading such
// as seenProblems_.
uint64_t Problems() {
  return engine::LogHistory::TotalCount(engine::LogType::Warning) +
         engine::LogHistory::TotalCount(engine::LogType::Error);
}

// Splits `line` into pieces no wider than `width` at font size `size`, breaking at spaces; a word
// wider than the whole width is cut where it must. Pieces after the first start with an indent.
void WrapLine(const std::string& line, float width, float size, std::vector<std::string>& out) {
  const engine::Font& font = engine::Font::Default();
  static constexpr const char* kIndent = "    ";
  const float indent = 4 * font.Advance(' ', size);
  size_t start = 0;
  while (start < line.size()) {
    const bool first = start == 0;
    const float room = first ? width : width - indent;
    float w = 0;
    uint32_t prev = 0;
    size_t i = start, cut = line.size(), lastSpace = std::string::npos;
    while (i < line.size()) {
      const size_t at = i;
      const uint32_t cp = engine::DecodeUtf8(line, i);
      w += font.Advance(cp, size) + (prev ? font.Kerning(prev, cp, size) : 0.0f);
      prev = cp;
      if (cp == ' ') lastSpace = at;
      if (w > room && at > start && cp != ' ') {
        cut = lastSpace != std::string::npos && lastSpace > start ? lastSpace : at;
        break;
      }
    }
    out.push_back((first ? std::string() : std::string(kIndent)) + line.substr(start, cut - start));
    start = cut;
    while (start < line.size() && line[start] == ' ') ++start;
  }
  if (line.empty()) out.emplace_back();
}

// Logs each line of a command's output as its own entry, so the list shows all of it; a line wider
// than a row of the list (`width` units at font size `size`, 0 for no limit) goes on in more rows.
void LogLines(const std::string& text, bool failed, float width, float size) {
  std::vector<std::string> pieces;
  size_t start = 0;
  while (start <= text.size()) {
    const size_t end = text.find('\n', start);
    const std::string line = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
    pieces.clear();
    if (width > 0) {
      WrapLine(line, width, size, pieces);
    } else {
      pieces.push_back(line);
    }
    for (const std::string& piece : pieces) {
      if (failed) {
        engine::Log::Warning(piece);
      } else {
        engine::Log::Info(piece);
      }
    }
    if (end == std::string::npos) break;
    start = end + 1;
  }
}

}  // namespace

void LogViewer::Awake() {
  // Each widget is optional: a template that leaves one out just gets no listener for it. The
  // callbacks check v.list again when they run, because the list may be missing too.
  if (infoToggle)
    infoToggle->onValueChanged.AddListener(this, std::function<void(LogViewer&, bool)>([](LogViewer& v, bool on) {
                                             if (v.list) v.list->View().SetShown(engine::LogType::Info, on);
                                           }));
  if (warningToggle)
    warningToggle->onValueChanged.AddListener(this, std::function<void(LogViewer&, bool)>([](LogViewer& v, bool on) {
                                                if (v.list) v.list->View().SetShown(engine::LogType::Warning, on);
                                              }));
  if (errorToggle)
    errorToggle->onValueChanged.AddListener(this, std::function<void(LogViewer&, bool)>([](LogViewer& v, bool on) {
                                              if (v.list) v.list->View().SetShown(engine::LogType::Error, on);
                                            }));
  if (collapseToggle)
    collapseToggle->onValueChanged.AddListener(this, std::function<void(LogViewer&, bool)>([](LogViewer& v, bool on) {
                                                 if (v.list) v.list->View().SetCollapse(on);
                                               }));
  if (searchField)
    searchField->onValueChanged.AddListener(
        this, std::function<void(LogViewer&, const std::string&)>([](LogViewer& v, const std::string& text) {
          if (v.list) v.list->View().SetSearch(text);
        }));
  if (clearButton)
    clearButton->onClick.AddListener(this, std::function<void(LogViewer&)>([](LogViewer& v) {
                                       // The log is cleared even without a list. Sequence 0 stands
                                       // for "no entry", as in ShowDetail and CopySelection.
                                       LogView::ClearAll();
                                       if (v.list) v.list->Select(0);
                                     }));
  if (copyButton) copyButton->onClick.AddListener(this, &LogViewer::CopySelection);
  if (exportButton) exportButton->onClick.AddListener(this, &LogViewer::ExportList);
  if (reportButton) reportButton->onClick.AddListener(this, &LogViewer::WriteBugReport);
  if (popupButton)
    popupButton->onClick.AddListener(this,
                                     std::function<void(LogViewer&)>([](LogViewer& v) { v.onPopupClicked.Invoke(); }));
  if (resizeButton)
    resizeButton->onClick.AddListener(this, std::function<void(LogViewer&)>([](LogViewer& v) {
                                        if (v.IsLogWindowShown()) {
                                          v.HideLogWindow();
                                        } else {
                                          v.ShowLogWindow();
                                        }
                                      }));
  if (closeButton)
    closeButton->onClick.AddListener(this, std::function<void(LogViewer&)>([](LogViewer& v) {
                                       // Has to come before HideLogWindow, which refreshes the
                                       // pop-up. If three problems were still unseen at that
                                       // point, the pop-up would stay up instead of being
                                       // dismissed.
                                       v.seenProblems_ = Problems();
                                       v.HideLogWindow();
                                     }));
  if (commandField) commandField->onEndEdit.AddListener(this, &LogViewer::OnCommandEndEdit);
  if (list) list->onRowSelected.AddListener(this, &LogViewer::ShowDetail);
  ApplyLayout();
}

// The listeners report changes only, so the toggles' initial values are copied over here. A
// missing severity toggle counts as on, so its entries stay visible, while a missing collapse
// toggle counts as off.
void LogViewer::Start() {
  if (list) {
    list->View().SetShown(engine::LogType::Info, !infoToggle || infoToggle->IsOn());
    list->View().SetShown(engine::LogType::Warning, !warningToggle || warningToggle->IsOn());
    list->View().SetShown(engine::LogType::Error, !errorToggle || errorToggle->IsOn());
    list->View().SetCollapse(collapseToggle && collapseToggle->IsOn());
  }
  ShowDetail(0);
  RefreshCounts();
  RefreshPopup();
}

void LogViewer::OnDestroy() {}

// Reads the window's own active flag, not that of its parents. Without a window the answer is
// false.
bool LogViewer::IsLogWindowShown() const {
  const engine::RectTransform* w = logWindow.Get();
  return w && w->gameObject().activeSelf();
}

void LogViewer::SetPopupEnabled(bool enabled) {
  popupEnabled_ = enabled;
  ApplyLayout();
  RefreshPopup();
}

// Switches between the full window and the compact list, and may be called repeatedly. It runs
// from Awake and from SetPopupEnabled, in either order.
void LogViewer::ApplyLayout() {
  engine::RectTransform* listRect = list ? static_cast<engine::RectTransform*>(&list->transform()) : nullptr;
  // The full-window offsets are saved once, before the compact ones are first written. Reading
  // them again later could pick up the compact values and lose the original place.
  if (listRect && !layoutKnown_) {
    listOffsetMin_ = listRect->GetOffsetMin();
    listOffsetMax_ = listRect->GetOffsetMax();
    layoutKnown_ = true;
  }
  const bool compact = popupEnabled_;
  for (const auto& o : fullWindowOnly) {
    // activeSelf() == compact means the object is in the wrong state: active in compact mode or
    // inactive in full mode. Objects already right are not touched.
    if (engine::GameObject* g = o.Get(); g && g->activeSelf() == compact) g->SetActive(!compact);
  }
  if (listRect) {
    listRect->SetOffsetMin(compact ? engine::Vector2(8, 8) : listOffsetMin_);
    listRect->SetOffsetMax(compact ? engine::Vector2(-8, -8) : listOffsetMax_);
  }
}

void LogViewer::ShowLogWindow() {
  if (engine::RectTransform* w = logWindow.Get()) w->gameObject().SetActive(true);
  // Showing the window marks everything logged so far as seen, and the pop-up is refreshed
  // afterwards so that it uses the new mark.
  seenProblems_ = Problems();
  RefreshPopup();
}

void LogViewer::HideLogWindow() {
  if (engine::RectTransform* w = logWindow.Get()) w->gameObject().SetActive(false);
  RefreshPopup();
}

// The values are unsigned, so a total below the mark would wrap to a huge number. With now = 3 and
// seenProblems_ = 5 the result is 0; with 8 and 5 it is 3.
uint64_t LogViewer::UnseenProblems() const {
  const uint64_t now = Problems();
  return now > seenProblems_ ? now - seenProblems_ : 0;
}

void LogViewer::Update() {
  if (IsLogWindowShown()) {
    seenProblems_ = Problems();
    RefreshCounts();
    if (engine::InputField* field = commandField.Get(); field && field->IsFocused()) {
      // Each of these replaces the line: typing goes on at its end.
      if (engine::Input::GetKeyDown(engine::Key::UpArrow)) ReplaceCommandLine(history_.Previous(field->GetText()));
      if (engine::Input::GetKeyDown(engine::Key::DownArrow)) ReplaceCommandLine(history_.Next(field->GetText()));
      if (engine::Input::GetKeyDown(engine::Key::Tab)) CompleteCommand();
      if (engine::Input::ControlHeld() && engine::Input::GetKeyDown(engine::Key::V)) {
        ReplaceCommandLine(field->GetText() + engine::Input::GetClipboardText());
      }
    }
  }
  RefreshPopup();
}

void LogViewer::RefreshCounts() {
  if (!list) return;
  // The order must match the numeric values of LogType, because the index is cast to it below.
  const engine::Ref<engine::Text>* texts[3] = {&infoCount, &warningCount, &errorCount};
  for (int t = 0; t < 3; ++t) {
    const uint64_t count = list->View().CountSinceClear(static_cast<engine::LogType>(t));
    // Text is rebuilt only when a count changes. shownCounts_ starts at UINT64_MAX, so even a
    // first count of 0 is written.
    if (count == shownCounts_[t]) continue;
    shownCounts_[t] = count;
    if (engine::Text* text = texts[t]->Get()) {
      // A uint64_t has at most 20 digits, so the conversion fits. to_chars adds no terminator,
      // hence the assignment by range into number_, which is reused between calls.
      char buffer[24];
      const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, count);
      number_.assign(buffer, end);
      text->SetText(number_);
    }
  }
}

void LogViewer::RefreshPopup() {
  engine::GameObject* p = popup.Get();
  if (!p) return;
  const uint64_t unseen = UnseenProblems();
  // In game: while something new waits, and while the compact list is up (to close it again).
  const bool show = popupEnabled_ && (unseen > 0 || IsLogWindowShown());
  if (p->activeSelf() != show) p->SetActive(show);
  // shownUnseen_ is updated only while the pop-up is visible, so it always describes the text last
  // prepared for it. Its UINT64_MAX start forces the first text.
  if (show && unseen != shownUnseen_) {
    shownUnseen_ = unseen;
    if (engine::Text* text = popupText.Get()) {
      char buffer[24];
      const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, unseen);
      number_.assign(buffer, end);
      // 1 becomes "1 new problem" and 3 becomes "3 new problems". Zero occurs here when the
      // compact list is up, and the label is then replaced by "Logs".
      number_ += unseen == 1 ? " new problem" : " new problems";
      if (unseen == 0) number_ = "Logs";
      text->SetText(number_);
    }
  }
}

void LogViewer::ShowDetail(uint64_t sequence) {
  engine::Text* text = detailText.Get();
  if (!text) return;
  // A sequence that no longer leads to an entry is handled like 0 and shows the hint.
  const engine::LogEntry* e = sequence ? LogView::Entry(sequence) : nullptr;
  if (!e) {
    text->SetText("Tap a row to see the whole entry.");
    return;
  }
  // Only the heading goes through the fixed buffer, where snprintf would cut it if too long. The
  // entry's text is appended as a string and so has no such limit.
  char head[96];
  std::snprintf(head, sizeof head, "#%llu  %s  at %.3f s, frame %lld\n", static_cast<unsigned long long>(e->sequence),
                engine::LogTypeName(e->type), e->time, static_cast<long long>(e->frame));
  text->SetText(std::string(head) + e->text);
}

// Copies the selected entry, or all listed rows if nothing is selected or the selected entry can't
// be found. The confirmation is logged after the text is taken, so it is not part of what was
// copied.
void LogViewer::CopySelection() {
  const uint64_t selected = list ? list->SelectedSequence() : 0;
  if (const engine::LogEntry* e = selected ? LogView::Entry(selected) : nullptr) {
    engine::Input::SetClipboardText(e->text);
    engine::Log::Info("Copied the selected entry to the clipboard.");
  } else if (list) {
    engine::Input::SetClipboardText(list->View().ExportText());
    engine::Log::Info("Copied the listed rows to the clipboard.");
  }
}

void LogViewer::ExportList() {
  if (!list) return;
  std::string path, error;
  // The export runs before its result is logged, so the exported list does not contain that
  // message.
  if (list->View().ExportToFolder(engine::Application::PersistentDataPath(), &path, &error)) {
    engine::Log::Info("Log exported to " + path);
  } else {
    engine::Log::Error("Log export failed: " + error);
  }
}

// Logs a failure only; on success this method adds no entry of its own.
void LogViewer::WriteBugReport() {
  std::string folder, error;
  if (!BugReport::Write(engine::Application::PersistentDataPath(), &folder, &error)) {
    engine::Log::Error("Bug report failed: " + error);
  }
}

void LogViewer::Submit(const std::string& line) {
  if (line.empty()) return;
  history_.Add(line);
  history_.ResetBrowsing();
  LogView::BeginCommandOutput();
  engine::Log::Info("> " + line);
  const CommandResult result = CommandRegistry::Instance().Execute(line);
  if (!result.output.empty()) {
    float width = 0, size = 0;
    RowTextRoom(width, size);
    LogLines(result.output, !result.ok, width, size);
  }
  LogView::EndCommandOutput();
  if (list) list->ScrollToEnd();
}

void LogViewer::RowTextRoom(float& width, float& size) const {
  const LogList* l = list.Get();
  const engine::Text* row = l && !l->rows.empty() ? l->rows.front().Get() : nullptr;
  const engine::LogEntry* echo = engine::LogHistory::Newest();  // the command's own "> line"
  if (!row || !echo) return;
  size = row->fontSize;
  // What a row puts before the text: its time, frame and severity, as the echo's row shows them
  // (the answer is logged in the same frame), and a digit to spare for the clock.
  std::string stamp;
  LogList::FormatRow(LogRow{echo->sequence, echo->sequence, 1, echo->type, 0}, stamp);
  stamp.resize(stamp.size() >= echo->text.size() ? stamp.size() - echo->text.size() : 0);
  stamp += '9';
  const engine::Font& font = engine::Font::Default();
  float before = 0;
  for (size_t i = 0; i < stamp.size();) before += font.Advance(engine::DecodeUtf8(stamp, i), size);
  const auto* rect = static_cast<const engine::RectTransform*>(&row->transform());
  width = std::max(0.0f, rect->GetRect().size.x - before);
}

void LogViewer::OnCommandEndEdit(const std::string& text) {
  // Only Return runs the line; leaving the field keeps what was typed.
  if (!engine::Input::GetKeyDown(engine::Key::Return)) return;
  // The argument is a reference and may belong to the field, whose text is cleared next. The copy
  // keeps the command intact for Submit.
  const std::string line = text;
  if (engine::InputField* field = commandField.Get()) {
    // Cleared without notifying the listeners, then activated again so that the next command can
    // be typed at once.
    field->SetTextWithoutNotify("");
    field->ActivateInputField();
  }
  Submit(line);
}

void LogViewer::ReplaceCommandLine(const std::string& line) {
  engine::InputField* field = commandField.Get();
  if (!field) return;
  field->SetText(line);
  field->MoveCaretToEnd();
}

void LogViewer::CompleteCommand() {
  engine::InputField* field = commandField.Get();
  if (!field) return;
  const CommandCompletion c = CommandRegistry::Instance().Complete(field->GetText());
  if (c.line != field->GetText()) {
    ReplaceCommandLine(c.line);
  } else if (c.candidates.size() > 1) {
    std::string all;
    for (const std::string& s : c.candidates) all += (all.empty() ? "" : "  ") + s;
    engine::Log::Info(all);
  }
}
