#include "content/RemoteConsoleContent.h"

#include "console/core/SystemInfoModule.h"
#include "console/remote/RemoteConsoleToggle.h"
#include "content/ConsoleContent.h"
#include "content/UiKit.h"
#include "engine/ui/Toggle.h"

namespace content {
namespace {

const engine::Color kRow{0.12f, 0.14f, 0.19f, 1};
const engine::Color kBox{0.07f, 0.08f, 0.11f, 1};
const engine::Color kAccent{0.26f, 0.72f, 0.96f, 1};
const engine::Color kText{0.93f, 0.95f, 0.98f, 1};
constexpr float kRowHeight = 300;

// A row across the foot of the tab, below the device lines: a check box with its caption, and the
// address under it (long: it wraps).
void BuildRemoteConsoleRow(engine::RectTransform& tab) {
  engine::RectTransform* row = ui::Box(&tab, "RemoteConsole", {0, 0}, {1, 0}, {0.5f, 0}, {-96, kRowHeight}, {0, 36});
  engine::Image* rowImage = ui::Fill(row, kRow);
  rowImage->raycastTarget = true;  // the whole row is the switch
  engine::RectTransform* box = ui::Box(row, "Box", {0, 1}, {0, 1}, {0, 1}, {72, 72}, {30, -30});
  ui::Fill(box, kBox);
  auto* toggle = row->gameObject().AddComponent<engine::Toggle>();
  toggle->targetGraphic = rowImage;
  toggle->graphic = engine::Ref<engine::Graphic>(ui::Fill(ui::Stretch(box, "Checkmark", 12), kAccent));
  toggle->SetIsOnWithoutNotify(false);
  ui::Label(ui::Box(row, "Caption", {0, 1}, {1, 1}, {0, 1}, {-150, 72}, {126, -30}), "Remote console in a browser", 44,
            engine::TextAnchor::MiddleLeft, kText);
  engine::Text* address =
      ui::Label(ui::Box(row, "Address", {0, 0}, {1, 1}, {0.5f, 0.5f}, {-60, -132}, {0, -51}), "", 34,
                engine::TextAnchor::UpperLeft, kText);
  address->wrap = true;
  auto* remote = row->gameObject().AddComponent<RemoteConsoleToggle>();
  remote->toggle = engine::Ref<engine::Toggle>(toggle);
  remote->address = engine::Ref<engine::Text>(address);
}

}  // namespace

void RegisterRemoteConsoleContent() {
  // Build steps stay for the process; the scenes may be registered again (tests).
  static const bool added = [] {
    AddConsoleBuildStep([](const ConsoleParts& parts) {
      if (parts.systemInfo) BuildRemoteConsoleRow(*parts.systemInfo->rectTransform());
    });
    return true;
  }();
  (void)added;
}

}  // namespace content
