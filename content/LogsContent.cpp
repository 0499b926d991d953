#include "content/LogsContent.h"

#include <string>

#include "console/core/LogsModule.h"
#include "console/core/ToviConsole.h"
#include "console/logs/BugReport.h"
#include "console/logs/BuiltinCommands.h"
#include "console/logs/CommandRegistry.h"
#include "console/logs/LogList.h"
#include "console/logs/LogViewer.h"
#include "content/ConsoleContent.h"
#include "content/ConsolePalette.h"
#include "content/UiKit.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

namespace content {

namespace {

using engine::Color;
using engine::GameObject;
using engine::Image;
using engine::RectTransform;
using engine::Text;
using engine::TextAnchor;

constexpr float kToolbarRow = 84;
// Used both between the window's parts and as its outer margin.
constexpr float kGap = 8;
constexpr float kDetailHeight = 150;
constexpr float kCommandHeight = 84;
constexpr float kRowHeight = 40;
constexpr int kPooledRows = 64;  // a whole 1920-unit screen of rows, and some

// A box of a toolbar row: x from the left edge and width, in units; the row's full height.
RectTransform* Cell(const std::string& name, RectTransform* row, float x, float width) {
  RectTransform* r = ui::Node(row, name);
  r->SetAnchors({0, 0}, {0, 1});
  r->SetPivot({0, 0.5f});
  r->SetOffsetMin({x, 0});
  r->SetOffsetMax({x + width, 0});
  return r;
}

// A toggle showing a caption and a count; lit while on.
engine::Toggle* ToggleCell(const std::string& name, RectTransform* row, float x, float width,
                           const std::string& caption, Color tint, engine::Ref<Text>* count) {
  RectTransform* r = Cell(name, row, x, width);
  ui::Fill(r, palette::kLogControl, nullptr, true);
  RectTransform* lit = ui::Span(r, "On", {0, 0}, {1, 0}, {0, 0}, {0, 8});
  Image* mark = ui::Fill(lit, tint, nullptr, true);
  Text* label = ui::Label(ui::Span(r, "Label", {0, 0}, {1, 1}, {12, 4}, {-8, 0}), caption, 30, TextAnchor::MiddleLeft,
                          palette::kText);
  label->color = tint;
  if (count) {
    Text* number = ui::Label(ui::Span(r, "Count", {0, 0}, {1, 1}, {12, 4}, {-12, 0}), "0", 30, TextAnchor::MiddleRight,
                             palette::kText);
    *count = number;
  }
  auto* toggle = r->gameObject().AddComponent<engine::Toggle>();
  toggle->graphic = mark;
  toggle->SetIsOnWithoutNotify(true);
  return toggle;
}

// A one-line text field with a hint shown while it is empty. A `prompt` stands before the text, in
// its own label, so the caret of the empty field sits after it, where typing starts.
engine::InputField* Field(const std::string& name, RectTransform* r, const std::string& hint, float size,
                          const std::string& prompt = "") {
  ui::Fill(r, Color{0.14f, 0.16f, 0.2f, 1}, nullptr, true);
  float left = 16;
  if (!prompt.empty()) {
    Text* mark = ui::Label(ui::Span(r, "Prompt", {0, 0}, {0, 1}, {left, 0}, {left + 2 * size, 0}), prompt, size,
                           TextAnchor::MiddleLeft, palette::kText);
    left += mark->PreferredWidth() + size * 0.4f;
  }
  Text* text = ui::Label(ui::Span(r, "Text", {0, 0}, {1, 1}, {left, 0}, {-16, 0}), "", size, TextAnchor::MiddleLeft,
                         palette::kText);
  Text* placeholder = ui::Label(ui::Span(r, "Placeholder", {0, 0}, {1, 1}, {left, 0}, {-16, 0}), hint, size,
                                TextAnchor::MiddleLeft, palette::kText);
  placeholder->color = {0.55f, 0.58f, 0.64f, 1};
  auto* field = r->gameObject().AddComponent<engine::InputField>();
  field->name = name;
  field->textComponent = text;
  field->placeholder = placeholder;
  field->caretColor = palette::kText;
  return field;
}

void BuildToolbar(LogViewer& viewer, RectTransform* window) {
  const float top = -kGap;
  RectTransform* first = ui::Span(window, "Filters", {0, 1}, {1, 1}, {kGap, top - kToolbarRow}, {-kGap, top});
  viewer.infoToggle = ToggleCell("Info", first, 0, 230, "Info", {0.75f, 0.8f, 0.88f, 1}, &viewer.infoCount);
  viewer.warningToggle = ToggleCell("Warnings", first, 238, 260, "Warn", {1, 0.82f, 0.3f, 1}, &viewer.warningCount);
  viewer.errorToggle = ToggleCell("Errors", first, 506, 240, "Error", {1, 0.42f, 0.38f, 1}, &viewer.errorCount);
  engine::Toggle* collapse = ToggleCell("Collapse", first, 754, 200, "Collapse", {0.5f, 0.85f, 1, 1}, nullptr);
  collapse->SetIsOnWithoutNotify(false);
  viewer.collapseToggle = collapse;
  // What is left of the row, right-aligned: clear.
  RectTransform* clear = ui::Node(first, "Clear");
  clear->SetAnchors({1, 0}, {1, 1});
  clear->SetPivot({1, 0.5f});
  clear->SetOffsetMin({-96, 0});
  clear->SetOffsetMax({0, 0});
  ui::Fill(clear, palette::kLogControl, nullptr, true);
  ui::Label(ui::Span(clear, "Label", {0, 0}, {1, 1}, {4, 0}, {-4, 0}), "Clear", 30, TextAnchor::MiddleCenter,
            palette::kText);
  viewer.clearButton = clear->gameObject().AddComponent<engine::Button>();

  const float second = top - kToolbarRow - kGap;
  RectTransform* row = ui::Span(window, "Actions", {0, 1}, {1, 1}, {kGap, second - kToolbarRow}, {-kGap, second});
  RectTransform* search = ui::Span(row, "Search", {0, 0}, {1, 1}, {0, 0}, {-3 * 150 - 3 * kGap, 0});
  viewer.searchField = Field("Search", search, "Search the log", 32);
  for (auto [name, text, slot, ref] :
       {std::tuple{"Copy", "Copy", 2, &viewer.copyButton}, std::tuple{"Export", "Export", 1, &viewer.exportButton},
        std::tuple{"Report", "Report", 0, &viewer.reportButton}}) {
    RectTransform* r = ui::Node(row, name);
    r->SetAnchors({1, 0}, {1, 1});
    r->SetPivot({1, 0.5f});
    const float right = -static_cast<float>(slot) * (150 + kGap);
    r->SetOffsetMin({right - 150, 0});
    r->SetOffsetMax({right, 0});
    ui::Fill(r, palette::kLogControl, nullptr, true);
    ui::Label(ui::Span(r, "Label", {0, 0}, {1, 1}, {4, 0}, {-4, 0}), text, 30, TextAnchor::MiddleCenter,
              palette::kText);
    *ref = r->gameObject().AddComponent<engine::Button>();
  }
}

LogList* BuildList(RectTransform* window) {
  const float top = -kGap - 2 * (kToolbarRow + kGap);
  const float bottom = kGap + kCommandHeight + kGap + kDetailHeight + kGap;
  RectTransform* r = ui::Span(window, "Log List", {0, 0}, {1, 1}, {kGap, bottom}, {-kGap, top});
  ui::Fill(r, palette::kLogList, nullptr, true);
  r->gameObject().AddComponent<engine::RectMask2D>();
  auto* list = r->gameObject().AddComponent<LogList>();
  list->rowHeight = kRowHeight;
  RectTransform* mark = ui::Node(r, "Selection");
  mark->SetAnchors({0, 1}, {1, 1});
  mark->SetPivot({0.5f, 1});
  mark->SetSizeDelta({0, kRowHeight});
  Image* selection = ui::Fill(mark, Color{0.25f, 0.35f, 0.55f, 0.6f}, nullptr, true);
  selection->raycastTarget = false;
  list->selectionMark = selection;
  for (int i = 0; i < kPooledRows; ++i) {
    RectTransform* row = ui::Node(r, "Row");
    row->SetAnchors({0, 1}, {1, 1});
    row->SetPivot({0.5f, 1});
    row->SetOffsetMin({12, -kRowHeight});
    row->SetOffsetMax({-12, 0});
    Text* t = row->gameObject().AddComponent<Text>();
    t->fontSize = 27;
    t->wrap = false;
    t->alignment = TextAnchor::MiddleLeft;
    t->SetEnabled(false);
    list->rows.emplace_back(t);
  }
  return list;
}

engine::Button* SquareButton(const std::string& name, RectTransform* group, float x, const std::string& glyph) {
  RectTransform* r = ui::Node(group, name);
  r->SetAnchors({0, 1}, {0, 1});
  r->SetPivot({0, 1});
  r->SetSizeDelta({96, 96});
  r->SetAnchoredPosition({x, 0});
  ui::Fill(r, Color{0.16f, 0.18f, 0.23f, 0.94f}, nullptr, true);
  ui::Label(ui::Span(r, "Label", {0, 0}, {1, 1}, {0, 0}, {0, 0}), glyph, 52, TextAnchor::MiddleCenter, palette::kText);
  return r->gameObject().AddComponent<engine::Button>();
}

// In game, just under where the compact list sits (the top fifth): the counter of new warnings and
// errors (a tap opens the logs tab), the button that shows the compact list and the one that
// dismisses both. Thumb-sized.
void BuildPopup(LogViewer& viewer, RectTransform* root) {
  RectTransform* group = ui::Node(root, "Log Popup");
  group->SetAnchors({0, 0.8f}, {0, 0.8f});
  group->SetPivot({0, 1});
  group->SetSizeDelta({600, 96});
  group->SetAnchoredPosition({24, -16});
  RectTransform* counter = ui::Node(group, "Counter");
  counter->SetAnchors({0, 1}, {0, 1});
  counter->SetPivot({0, 1});
  counter->SetSizeDelta({340, 96});
  counter->SetAnchoredPosition({0, 0});
  ui::Fill(counter, Color{0.78f, 0.16f, 0.14f, 0.94f}, nullptr, true);
  viewer.popupText = ui::Label(ui::Span(counter, "Label", {0, 0}, {1, 1}, {8, 0}, {-8, 0}), "", 34,
                               TextAnchor::MiddleCenter, palette::kText);
  viewer.popupButton = counter->gameObject().AddComponent<engine::Button>();
  viewer.resizeButton = SquareButton("Resize", group, 352, "\u2195");
  viewer.closeButton = SquareButton("Close", group, 460, "\u00d7");
  viewer.popup = &group->gameObject();
  group->gameObject().SetActive(false);
}

}  // namespace

// The registry is shared, while BuildLogViewer may run more than once, so the flag keeps the
// commands from being registered again.
void RegisterConsoleCommandsOnce() {
  static bool registered = false;
  if (registered) return;
  registered = true;
  CommandRegistry& r = CommandRegistry::Instance();
  RegisterBuiltinCommands(r);
  RegisterConsoleCommands(r);
  r.Register(
      {"report", {}, "writes a bug report folder (screenshot, log, device, settings, input)", [](const CommandArgs&) {
         std::string folder, error;
         // On failure the text that Write puts in error becomes part of the command's result. The
         // folder is requested but not used here.
         if (!BugReport::Write(engine::Application::PersistentDataPath(), &folder, &error)) {
           return CommandResult::Fail("Bug report failed: " + error);
         }
         return CommandResult::Ok();  // the report logs its folder
       }});
}

LogViewer* BuildLogViewer(engine::Transform* parent) {
  RegisterConsoleCommandsOnce();
  engine::Runtime& runtime = engine::Runtime::Current();
  runtime.BeginBuild();
  RectTransform* root = ui::Span(parent, "Log Manager", {0, 0}, {1, 1}, {0, 0}, {0, 0});
  auto* viewer = root->gameObject().AddComponent<LogViewer>();

  RectTransform* window = ui::Span(root, "Log Window", {0, 0}, {1, 1}, {0, 0}, {0, 0});
  ui::Fill(window, palette::kLogWindow, nullptr, true);
  viewer->logWindow = window;
  BuildToolbar(*viewer, window);
  viewer->list = BuildList(window);

  RectTransform* detail = ui::Span(window, "Detail", {0, 0}, {1, 0}, {kGap, kGap + kCommandHeight + kGap},
                                   {-kGap, kGap + kCommandHeight + kGap + kDetailHeight});
  ui::Fill(detail, Color{0.12f, 0.13f, 0.17f, 1}, nullptr, true);
  Text* detailText = ui::Label(ui::Span(detail, "Text", {0, 0}, {1, 1}, {14, 10}, {-14, -10}), "", 28,
                               TextAnchor::UpperLeft, palette::kText);
  detailText->wrap = true;
  detail->gameObject().AddComponent<engine::RectMask2D>();
  viewer->detailText = detailText;

  RectTransform* command = ui::Span(window, "Command", {0, 0}, {1, 0}, {kGap, kGap}, {-kGap, kGap + kCommandHeight});
  viewer->commandField = Field("Command", command, "type a command (help, Tab completes)", 32, ">");

  for (const char* part : {"Filters", "Actions", "Detail", "Command"}) {
    if (engine::Transform* t = window->Find(part)) viewer->fullWindowOnly.emplace_back(&t->gameObject());
  }
  BuildPopup(*viewer, root);
  runtime.EndBuild();
  return viewer;
}

}  // namespace content

namespace content {

void RegisterLogsContent() {
  static bool registered = false;
  if (registered) return;
  registered = true;
  AddConsoleBuildStep([](const ConsoleParts& parts) {
    LogsModule* module = parts.logs;
    LogViewer* viewer = BuildLogViewer(module->rectTransform());
    module->logManager = engine::Ref<engine::Component>(viewer);
    module->logManagerRect = engine::Ref<RectTransform>(static_cast<RectTransform*>(&viewer->transform()));
    module->resizeButton = engine::Ref<GameObject>(&viewer->resizeButton->gameObject());
    module->closeButton = engine::Ref<GameObject>(&viewer->closeButton->gameObject());
    // The in-game counter opens the console on the logs tab.
    const engine::Ref<ToviConsole> console(parts.console);
    const engine::Ref<LogsModule> logs(module);
    viewer->onPopupClicked.AddListener([console, logs] {
      ToviConsole* c = console.Get();
      LogsModule* m = logs.Get();
      if (c && m) c->OpenModule(*m);
    });
  });
}

}  // namespace content
