#include "content/ConsoleContent.h"

#include <algorithm>
#include <memory>
#include <string>

#include "console/core/Activator.h"
#include "console/core/LiveDebugModule.h"
#include "console/core/LogsModule.h"
#include "console/core/ModuleLink.h"
#include "console/core/PerformanceModule.h"
#include "console/core/ReflectionCore.h"
#include "console/core/SafeAreaFitter.h"
#include "console/core/SystemInfo.h"
#include "console/core/SystemInfoModule.h"
#include "console/core/ToviConsole.h"
#include "console/core/ToviConsoleSettings.h"
#include "console/core/ToviConsoleStartup.h"
#include "console/core/ToviConsoleTemplate.h"
#include "content/ConsolePalette.h"
#include "content/CreativeContent.h"
#include "content/KeepClearOfPinnedPanels.h"
#include "content/PerformanceContent.h"
#include "content/UiKit.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventInterfaces.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "meta/MetaDebuggables.h"

namespace content {
namespace {

using engine::Color;
using engine::RectTransform;
using engine::Vector2;

// The console draws above the HUD and above the performance overlay's canvas (kPerformanceCanvasSortOrder).
constexpr int kConsoleSortOrder = kPerformanceCanvasSortOrder + 100;
constexpr float kHeaderHeight = 140;
constexpr float kConsoleCanvasMatch = 0.5f;
constexpr float kActivatorSize = 100;

// A pinned panel's place: its authored rectangle at the bottom of the screen, unless that would
// hide something the player must see and press (KeepClearOfPinnedPanels: the end screen's card
// with CONTINUE). Then it takes a band of the screen beside those: the taller of the bands below
// and above them (no taller than its authored height), which keeps the panel's full-width layout,
// unless neither is an eighth of the screen tall; then the wider of the bands right and left of
// them, full height. It moves rather than letting taps through: a button under a panel cannot be
// seen, and taps through the panel would be lost to the panel's own controls. The developer keeps
// the panel (it scrolls), the player keeps the whole card.
class PinnedPanelClearOfHud : public engine::Component {
 public:
  static constexpr float kGap = 12;          // screen pixels between the panel and what it keeps clear of
  static constexpr float kLeastBand = 0.125f;  // of the screen's height, for a full-width band

  void Awake() override {
    auto* own = static_cast<RectTransform*>(&transform());
    home_ = {own->GetAnchorMin(), own->GetAnchorMax()};
  }

  void LateUpdate() override {
    auto* own = static_cast<RectTransform*>(&transform());
    auto* parent = static_cast<RectTransform*>(own->GetParent());
    if (!parent) return;
    KeepClearOfPinnedPanels::ShownAreas(areas_);
    const engine::Rect room = parent->GetWorldBounds();
    const engine::Rect home{room.min + room.size * home_.min, room.size * (home_.max - home_.min)};
    engine::Rect place = home;
    bool covers = false;
    engine::Vector2 lo = room.Max(), hi = room.min;
    for (const engine::Rect& a : areas_) {
      covers |= KeepClearOfPinnedPanels::Hides(home, a);
      lo = glm::min(lo, a.min - engine::Vector2(kGap));
      hi = glm::max(hi, a.Max() + engine::Vector2(kGap));
    }
    if (covers) {
      const float height = home.size.y;
      const float below = std::min(height, lo.y - room.min.y), above = std::min(height, room.Max().y - hi.y);
      const float left = lo.x - room.min.x, right = room.Max().x - hi.x;
      if (std::max(below, above) >= room.size.y * kLeastBand) {
        // Full width keeps the panel's own layout: the taller of the bands below and above.
        place = below >= above ? engine::Rect{room.min, {room.size.x, below}}
                               : engine::Rect{{room.min.x, hi.y}, {room.size.x, above}};
      } else {
        place = right >= left ? engine::Rect{{hi.x, room.min.y}, {std::max(right, 0.0f), room.size.y}}
                              : engine::Rect{room.min, {std::max(left, 0.0f), room.size.y}};
      }
    }
    if (place == placed_) return;
    placed_ = place;
    // As anchors of the parent, so the panel follows a resized screen until the next change.
    const engine::Vector2 size = glm::max(room.size, engine::Vector2(1));
    own->SetAnchors((place.min - room.min) / size, (place.Max() - room.min) / size);
    own->SetOffsetMin({0, 0});
    own->SetOffsetMax({0, 0});
  }

 private:
  struct Anchors {
    Vector2 min, max;
  };
  Anchors home_{{0, 0}, {1, 1}};
  engine::Rect placed_{};
  std::vector<engine::Rect> areas_;
};

// On a tab of the menu: a tap on it also slides the menu back in, so the chosen page shows whole
// (with the menu out, the window's right edge, its Pin and its close button, is off screen).
class TabClosesMenu : public engine::Component, public engine::IPointerClickHandler {
 public:
  engine::Ref<ToviConsole> console;

  void OnPointerClick(engine::PointerEventData&) override {
    if (ToviConsole* c = console.Get()) c->SetIsMenuOpen(false);
  }
  bool WantsFrameHooks() const override { return false; }
};

// A local static is made on first use, so steps can be added even while other files' globals are
// being initialised. The list is not emptied after a build, so each new console gets the same
// steps.
std::vector<ConsoleBuildStep>& Steps() {
  static std::vector<ConsoleBuildStep> steps;
  return steps;
}

engine::Button* IconButton(const std::string& name, RectTransform* parent, Vector2 anchor, Vector2 pivot,
                           const std::string& glyph, float x = 0) {
  RectTransform* r = ui::Node(parent, name);
  r->SetAnchors(anchor, anchor);
  r->SetPivot(pivot);
  r->SetSizeDelta({kHeaderHeight, kHeaderHeight});
  r->SetAnchoredPosition({x, 0});
  ui::Fill(r, palette::kBar, nullptr, true);
  ui::Label(ui::Stretch(r, "Icon"), glyph, 72, engine::TextAnchor::MiddleCenter, palette::kText, ui::Wrap::AtSpaces);
  return r->gameObject().AddComponent<engine::Button>();
}

// A tab: a button-like toggle with an accent stripe while selected and the module's caption.
ModuleLink* BuildTabTemplate(RectTransform* parent) {
  RectTransform* r = ui::Node(parent, "ModuleLink");
  r->SetSizeDelta({360, 120});
  ui::Fill(r, palette::kTab, nullptr, true);
  auto* toggle = r->gameObject().AddComponent<engine::Toggle>();
  RectTransform* stripe = ui::Span(r, "Selected", {0, 0}, {0, 1}, {0, 0}, {14, 0});
  toggle->graphic = engine::Ref<engine::Graphic>(ui::Fill(stripe, palette::kAccent, nullptr, true));
  auto* title = ui::Label(ui::Span(r, "Title", {0, 0}, {1, 1}, {40, 0}, {-16, 0}), "", 44,
                          engine::TextAnchor::MiddleLeft, palette::kText, ui::Wrap::AtSpaces);
  auto* link = r->gameObject().AddComponent<ModuleLink>();
  link->toggle = engine::Ref<engine::Toggle>(toggle);
  link->title = engine::Ref<engine::Text>(title);
  return link;
}

// The device information page: a column of lines on the module's root.
void BuildSystemInfo(RectTransform* root, RectTransform* templates) {
  RectTransform* content = ui::Span(root, "Content", {0, 0}, {1, 1}, {0, 0}, {0, 0});
  auto* column = content->gameObject().AddComponent<engine::VerticalLayoutGroup>();
  column->padding = {48, 48, 36, 36};
  column->spacing = 14;
  column->childControlWidth = true;
  column->childControlHeight = true;
  column->childForceExpandHeight = false;

  auto* header = ui::Label(ui::Node(templates, "Header"), "", 54, engine::TextAnchor::LowerLeft, palette::kAccent,
                           ui::Wrap::AtSpaces);
  auto* item =
      ui::Label(ui::Node(templates, "Item"), "", 40, engine::TextAnchor::UpperLeft, palette::kText, ui::Wrap::AtSpaces);
  auto* info = root->gameObject().AddComponent<SystemInfo>();
  info->contentRoot = engine::Ref<RectTransform>(content);
  info->headerTemplate = engine::Ref<engine::Text>(header);
  info->itemTemplate = engine::Ref<engine::Text>(item);
}

template <class TModule>
TModule* Module(const std::string& name, const std::string& caption, RectTransform* area) {
  RectTransform* root = ui::Stretch(area, name);
  auto* module = root->gameObject().AddComponent<TModule>();
  module->moduleName = caption;
  return module;
}

ToviConsole* BuildConsole() {
  ConsoleParts parts;
  RectTransform* canvasRect = ui::Node(nullptr, "Tovi Console");
  parts.canvas = canvasRect->gameObject().AddComponent<engine::Canvas>();
  parts.canvas->sortOrder = kConsoleSortOrder;
  // Scaled like the HUD (width and height blended): on a screen wider than tall the console keeps
  // the size it has in portrait instead of growing with the width until one widget fills the height.
  parts.canvas->matchWidthOrHeight = kConsoleCanvasMatch;
  ToviConsole* console = canvasRect->gameObject().AddComponent<ToviConsole>();
  parts.console = console;

  RectTransform* safe = ui::Stretch(canvasRect, "SafeArea");
  safe->gameObject().AddComponent<SafeAreaFitter>();
  parts.safeArea = safe;

  // Pinned modules sit here while the console is closed; empty rectangles take no taps.
  RectTransform* inGame = ui::Stretch(safe, "InGame");
  parts.liveDebugInGame = ui::Span(inGame, "LiveDebugInGame", {0, 0}, {1, 0.45f});
  parts.liveDebugInGame->gameObject().AddComponent<PinnedPanelClearOfHud>();
  parts.performanceInGame = ui::Stretch(inGame, "PerformanceInGame");
  parts.logsInGame = ui::Stretch(inGame, "LogsInGame");

  RectTransform* window = ui::Stretch(safe, "ConsoleRoot");
  ui::Fill(window, palette::kWindow, nullptr, true);
  console->consoleRoot = engine::Ref<RectTransform>(window);

  RectTransform* templates = ui::Stretch(window, "Templates");
  templates->gameObject().SetActive(false);

  // The tab column hangs left of the window: the menu slide moves the window right to show it.
  RectTransform* menu = ui::Node(window, "Menu");
  menu->SetAnchors({0, 0}, {0, 1});
  menu->SetPivot({1, 0.5f});
  menu->SetSizeDelta({ToviConsole::kMenuOffset, 0});
  menu->SetAnchoredPosition({0, 0});
  ui::Fill(menu, palette::kMenu, nullptr, true);
  RectTransform* links = ui::Span(menu, "ModuleLinks", {0, 0}, {1, 1}, {0, 110}, {0, -kHeaderHeight - 20});
  auto* linkColumn = links->gameObject().AddComponent<engine::VerticalLayoutGroup>();
  linkColumn->padding = {20, 20, 0, 0};
  linkColumn->spacing = 14;
  linkColumn->childControlWidth = true;
  linkColumn->childForceExpandHeight = false;
  console->moduleLinksRoot = engine::Ref<RectTransform>(links);
  console->moduleLinksToggleGroup =
      engine::Ref<engine::ToggleGroup>(links->gameObject().AddComponent<engine::ToggleGroup>());
  auto* version = ui::Label(ui::Span(menu, "Version", {0, 0}, {1, 0}, {0, 20}, {0, 100}), "", 36,
                            engine::TextAnchor::MiddleCenter, palette::kDim, ui::Wrap::AtSpaces);
  console->versionFooter = engine::Ref<engine::Text>(version);
  console->moduleLinkTemplate = engine::Ref<ModuleLink>(BuildTabTemplate(templates));
  console->moduleLinkTemplate->gameObject().AddComponent<TabClosesMenu>()->console = engine::Ref<ToviConsole>(console);

  RectTransform* header = ui::Span(window, "Header", {0, 1}, {1, 1}, {0, -kHeaderHeight}, {0, 0});
  ui::Fill(header, palette::kBar, nullptr, true);
  // The top-right corner is the activator's (it stays above the window so the triple tap also
  // closes it): the close button sits just left of it. The menu button keeps to the left, so it
  // stays on screen while the menu is out.
  IconButton("MenuButton", header, {0, 0.5f}, {0, 0.5f}, "\u2261")
      ->onClick.AddListener(console, &ToviConsole::ToggleMenu);
  IconButton("CloseButton", header, {1, 0.5f}, {1, 0.5f}, "\u00d7", -kActivatorSize)
      ->onClick.AddListener(console, &ToviConsole::ToggleConsole);
  auto* title = ui::Label(ui::Span(header, "ModuleHeader", {0, 0}, {1, 1}, {kHeaderHeight + 20, 0},
                                   {-kActivatorSize - kHeaderHeight - 250, 0}),
                          "", 56, engine::TextAnchor::MiddleLeft, palette::kText, ui::Wrap::AtSpaces);
  console->moduleHeader = engine::Ref<engine::Text>(title);

  RectTransform* pin = ui::Node(header, "PinToggle");
  pin->SetAnchors({1, 0.5f}, {1, 0.5f});
  pin->SetPivot({1, 0.5f});
  pin->SetSizeDelta({220, 96});
  pin->SetAnchoredPosition({-kActivatorSize - kHeaderHeight - 20, 0});
  ui::Fill(pin, palette::kTab, nullptr, true);
  auto* pinToggle = pin->gameObject().AddComponent<engine::Toggle>();
  RectTransform* box = ui::Span(pin, "Box", {0, 0.5f}, {0, 0.5f}, {18, -26}, {70, 26});
  ui::Fill(box, palette::kWindow, nullptr, true);
  pinToggle->graphic = engine::Ref<engine::Graphic>(
      ui::Fill(ui::Span(box, "Checkmark", {0, 0}, {1, 1}, {9, 9}, {-9, -9}), palette::kAccent, nullptr, true));
  ui::Label(ui::Span(pin, "Label", {0, 0}, {1, 1}, {88, 0}, {-10, 0}), "Pin", 42, engine::TextAnchor::MiddleLeft,
            palette::kText, ui::Wrap::AtSpaces);
  console->modulePinToggle = engine::Ref<engine::Toggle>(pinToggle);

  RectTransform* area = ui::Span(window, "Modules", {0, 0}, {1, 1}, {0, 0}, {0, -kHeaderHeight});
  parts.moduleArea = area;

  parts.liveDebug = Module<LiveDebugModule>("LiveDebug", "Live Debug", area);
  parts.liveDebug->inGameRoot = engine::Ref<RectTransform>(parts.liveDebugInGame);
  parts.liveDebug->inConsoleRoot = engine::Ref<RectTransform>(area);

  parts.systemInfo = Module<SystemInfoModule>("SystemInfo", "System Info", area);
  BuildSystemInfo(parts.systemInfo->rectTransform(), templates);

  parts.performance = Module<PerformanceModule>("Performance", "Performance", area);
  parts.performance->inGameRoot = engine::Ref<RectTransform>(parts.performanceInGame);
  parts.performance->inConsoleRoot = engine::Ref<RectTransform>(parts.performance->rectTransform());

  parts.logs = Module<LogsModule>("Logs", "Logs", area);
  parts.logs->inGameRoot = engine::Ref<RectTransform>(parts.logsInGame);
  parts.logs->inConsoleRoot = engine::Ref<RectTransform>(parts.logs->rectTransform());

  for (ToviConsoleModule* module :
       std::initializer_list<ToviConsoleModule*>{parts.liveDebug, parts.systemInfo, parts.performance, parts.logs}) {
    console->modules.emplace_back(module);
    module->gameObject().SetActive(false);
  }

  // The hidden corner button, above the window so it also closes it. The top-right corner: the HUD
  // keeps its controls clear of it (the vibration toggle sits top left).
  RectTransform* corner = ui::Node(safe, "Activator");
  corner->SetSizeDelta({kActivatorSize, kActivatorSize});
  ui::Fill(corner, Color::Clear(), nullptr, true);
  auto* activator = corner->gameObject().AddComponent<Activator>();
  activator->button = engine::Ref<engine::Button>(corner->gameObject().AddComponent<engine::Button>());
  activator->OnActivated.AddListener(console, &ToviConsole::ToggleConsole);
  activator->SetMode(AnchorMode::TopRight);

  for (const ConsoleBuildStep& step : Steps()) step(parts);
  return console;
}

}  // namespace

// Affects later builds only and does not look for duplicates: a step added twice runs twice per
// build.
void AddConsoleBuildStep(ConsoleBuildStep step) { Steps().push_back(std::move(step)); }

std::vector<DebuggableModule> ConsoleScanModules() {
  // Load order of the build: the console's own libraries, then the game's.
  return {CreativeDebuggableModule(), MetaDebuggables()};
}

void RegisterConsoleContent() {
  auto settings = std::make_shared<ToviConsoleSettings>();
  settings->name = "ToviConsoleSettings";
  settings->activatorMode = AnchorMode::TopRight;
  settings->activatorSize = kActivatorSize;
  settings->deviceIdKey = "tidebreak.console.device-id.v1";
  engine::Resources::Register(ToviConsoleSettings::kPath, settings);

  auto consoleTemplate = std::make_shared<ToviConsoleTemplate>();
  consoleTemplate->name = "ToviConsole";
  // Only the function's address is stored, so no interface exists until the template is used.
  consoleTemplate->build = &BuildConsole;
  engine::Resources::Register("Tovi Console/ToviConsole", consoleTemplate);

  // The scan's module list is fixed for the process on first use; hand it in once.
  static const bool modulesHandedIn = [] {
    // The static initialiser runs once even if registration is repeated, whereas the settings and
    // the template are registered anew on each call.
    ReflectionCore::SetModules(ConsoleScanModules());
    return true;
  }();
  (void)modulesHandedIn;
  ToviConsoleStartup::Install();
}

}  // namespace content
