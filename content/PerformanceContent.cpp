#include "content/PerformanceContent.h"

#include "content/ConsoleContent.h"
#include "content/Hud.h"
#include "content/KeepClearOfPinnedPanels.h"
#include "content/UiKit.h"

#include <algorithm>
#include <string>
#include <vector>

#include "console/core/PerformanceModule.h"
#include "console/core/ToviConsole.h"
#include "console/performance/PerformanceManager.h"
#include "console/performance/Performance_AudioGraph.h"
#include "console/performance/Performance_AudioManager.h"
#include "console/performance/Performance_AudioMonitor.h"
#include "console/performance/Performance_AudioText.h"
#include "console/performance/Performance_FpsGraph.h"
#include "console/performance/Performance_FpsManager.h"
#include "console/performance/Performance_FpsMonitor.h"
#include "console/performance/Performance_FpsText.h"
#include "console/performance/Performance_GraphShaders.h"
#include "console/performance/Performance_RamGraph.h"
#include "console/performance/Performance_RamManager.h"
#include "console/performance/Performance_RamMonitor.h"
#include "console/performance/Performance_RamText.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

using engine::Color;
using engine::GameObject;
using engine::Image;
using engine::RectTransform;
using engine::Text;
using engine::TextAnchor;

namespace content {
namespace {

// Layout in canvas units (1080 wide): three stacked panels in the top-right corner.
constexpr float kWidth = 380, kMargin = 16, kGap = 8, kPad = 10;
// With the margin and gaps these put the panel tops at 16, 276 and 480, and the lowest edge at
// 676.
constexpr float kFpsHeight = 252, kRamHeight = 196, kAudioHeight = 196;
const Color kLabel{0.86f, 0.88f, 0.92f, 1};
const Color kDim{0.62f, 0.66f, 0.72f, 1};

// A fixed-size box hanging from its parent's top-left corner at (x, y) down and right.
RectTransform* TopLeftBox(const std::string& name, engine::Transform* parent, float x, float y, float w, float h) {
  return ui::Box(parent, name, {0, 1}, {0, 1}, {0, 1}, {w, h}, {x, -y});
}

// A one-line text in such a box.
Text* TextAt(const std::string& name, engine::Transform* parent, const std::string& text, float x, float y, float w,
             float h, float size, TextAnchor align, Color color) {
  return ui::Label(TopLeftBox(name, parent, x, y, w, h), text, size, align, color);
}

// A module panel centred at its offset from the top-right corner, so mirroring the offset into
// another corner keeps the same margins.
RectTransform* Module(const std::string& name, engine::Transform* parent, float top, float height) {
  return ui::Box(parent, name, {1, 1}, {1, 1}, {0.5f, 0.5f}, {kWidth, height},
                 {-(kMargin + kWidth / 2), -(top + height / 2)});
}

// The graph types share no base class here, only the names of their two shader fields, so a
// template fills them in. This happens inside the build scope, before the components wake.
template <class TGraph>
TGraph* AddGraph(GameObject& module) {
  TGraph* graph = module.AddComponent<TGraph>();
  graph->ShaderFull = Performance_GraphShaders::Full();
  graph->ShaderLight = Performance_GraphShaders::Light();
  return graph;
}

void BuildFpsModule(engine::Transform* root) {
  RectTransform* module = Module("FPS", root, kMargin, kFpsHeight);
  GameObject& o = module->gameObject();
  auto* manager = o.AddComponent<Performance_FpsManager>();
  o.AddComponent<Performance_FpsMonitor>();
  auto* text = o.AddComponent<Performance_FpsText>();
  auto* graph = AddGraph<Performance_FpsGraph>(o);

  manager->m_backgroundImages = {
      ui::Fill(TopLeftBox("Background Full", module, 0, 0, kWidth, kFpsHeight), Color::White()),
      ui::Fill(TopLeftBox("Background Text", module, 0, 0, kWidth, 118), Color::White()),
      ui::Fill(TopLeftBox("Background Basic", module, 0, 0, 190, 66), Color::White())};

  text->m_fpsText = TextAt("FPS Value", module, "0", kPad, 4, 96, 60, 52, TextAnchor::MiddleRight, kLabel);
  TextAt("FPS Label", module, "FPS", kPad + 102, 20, 70, 40, 26, TextAnchor::MiddleLeft, kDim);
  text->m_msText = TextAt("MS Value", module, "0.0", 190, 4, 110, 60, 40, TextAnchor::MiddleRight, kLabel);
  Text* msLabel = TextAt("MS Label", module, "MS", 306, 20, 64, 40, 26, TextAnchor::MiddleLeft, kDim);

  Text* avgLabel = TextAt("AVG Label", module, "AVG", kPad, 70, 62, 40, 24, TextAnchor::MiddleLeft, kDim);
  text->m_avgFpsText = TextAt("AVG Value", module, "0", kPad + 58, 70, 60, 40, 30, TextAnchor::MiddleLeft, kLabel);
  Text* oneLabel = TextAt("1% Label", module, "1%", 132, 70, 40, 40, 24, TextAnchor::MiddleLeft, kDim);
  text->m_onePercentFpsText = TextAt("1% Value", module, "0", 170, 70, 60, 40, 30, TextAnchor::MiddleLeft, kLabel);
  Text* zeroLabel = TextAt("0.1% Label", module, "0.1%", 240, 70, 62, 40, 24, TextAnchor::MiddleLeft, kDim);
  text->m_zero1PercentFpsText = TextAt("0.1% Value", module, "0", 302, 70, 70, 40, 30, TextAnchor::MiddleLeft, kLabel);
  manager->m_nonBasicTextGameObjects = {&text->m_msText->gameObject(), &msLabel->gameObject(),
                                        &avgLabel->gameObject(),       &text->m_avgFpsText->gameObject(),
                                        &oneLabel->gameObject(),       &text->m_onePercentFpsText->gameObject(),
                                        &zeroLabel->gameObject(),      &text->m_zero1PercentFpsText->gameObject()};

  RectTransform* area = TopLeftBox("Graph", module, kPad, 122, kWidth - 2 * kPad, kFpsHeight - 122 - kPad);
  graph->m_imageGraph = ui::Fill(ui::Stretch(area, "Graph Image"), Color::White());
  manager->m_graphGameObject = &area->gameObject();
}

void BuildRamModule(engine::Transform* root) {
  RectTransform* module = Module("RAM", root, kMargin + kFpsHeight + kGap, kRamHeight);
  GameObject& o = module->gameObject();
  auto* manager = o.AddComponent<Performance_RamManager>();
  o.AddComponent<Performance_RamMonitor>();
  auto* text = o.AddComponent<Performance_RamText>();
  auto* graph = AddGraph<Performance_RamGraph>(o);

  manager->m_backgroundImages = {
      ui::Fill(TopLeftBox("Background Full", module, 0, 0, kWidth, kRamHeight), Color::White()),
      ui::Fill(TopLeftBox("Background Text", module, 0, 0, kWidth, 84), Color::White())};

  const float column = (kWidth - 2 * kPad) / 3;
  const char* names[3] = {"Allocated", "Reserved", "Resident"};
  const char* captions[3] = {"ALLOC MB", "RESERVED MB", "RESIDENT MB"};
  engine::Ref<Text>* targets[3] = {&text->m_allocatedSystemMemorySizeText, &text->m_reservedSystemMemorySizeText,
                                   &text->m_monoSystemMemorySizeText};
  for (int i = 0; i < 3; ++i) {
    const float x = kPad + column * static_cast<float>(i);
    *targets[i] =
        TextAt(std::string(names[i]) + " Value", module, "0", x, 4, column, 46, 34, TextAnchor::MiddleLeft, kLabel);
    TextAt(std::string(names[i]) + " Label", module, captions[i], x, 48, column, 30, 16, TextAnchor::MiddleLeft, kDim);
  }

  RectTransform* area = TopLeftBox("Graph", module, kPad, 88, kWidth - 2 * kPad, kRamHeight - 88 - kPad);
  // Back to front: the resident set usually tops the scale, then reserved, then allocated.
  graph->m_imageMono = ui::Fill(ui::Stretch(area, "Resident Image"), Color(1, 1, 1, 0.35f));
  graph->m_imageReserved = ui::Fill(ui::Stretch(area, "Reserved Image"), Color(1, 1, 1, 0.8f));
  graph->m_imageAllocated = ui::Fill(ui::Stretch(area, "Allocated Image"), Color::White());
  manager->m_graphGameObject = &area->gameObject();
}

void BuildAudioModule(engine::Transform* root) {
  RectTransform* module = Module("Audio", root, kMargin + kFpsHeight + kGap + kRamHeight + kGap, kAudioHeight);
  GameObject& o = module->gameObject();
  auto* manager = o.AddComponent<Performance_AudioManager>();
  o.AddComponent<Performance_AudioMonitor>();
  auto* text = o.AddComponent<Performance_AudioText>();
  auto* graph = AddGraph<Performance_AudioGraph>(o);

  manager->m_backgroundImages = {
      ui::Fill(TopLeftBox("Background Full", module, 0, 0, kWidth, kAudioHeight), Color::White()),
      ui::Fill(TopLeftBox("Background Text", module, 0, 0, kWidth, 64), Color::White())};
  TextAt("Audio Label", module, "AUDIO", kPad, 8, 150, 48, 26, TextAnchor::MiddleLeft, kDim);
  // "--" until a listener is found and the first level is measured.
  text->m_DBText = TextAt("DB Value", module, "--", 170, 4, 150, 56, 40, TextAnchor::UpperRight, kLabel);
  manager->m_audioDbText = text->m_DBText;
  TextAt("DB Label", module, "dB", 326, 20, 50, 40, 26, TextAnchor::MiddleLeft, kDim);

  RectTransform* area = TopLeftBox("Graph", module, kPad, 68, kWidth - 2 * kPad, kAudioHeight - 68 - kPad);
  graph->m_imageGraphHighestValues = ui::Fill(ui::Stretch(area, "Peaks Image"), Color(1, 1, 1, 0.3f));
  graph->m_imageGraph = ui::Fill(ui::Stretch(area, "Spectrum Image"), Color::White());
  manager->m_graphGameObject = &area->gameObject();
}

// A panel dark enough that the overlay's figures read over a bright city.
const Color kReadableBackground{0.04f, 0.05f, 0.08f, 0.78f};

// Keeps the pinned overlay clear of the HUD: its in-game root starts below the HUD's top controls
// (the console's canvas scales like the HUD's, so their units agree on every screen).
// While a rectangle the player must see shows under it (KeepClearOfPinnedPanels: the end screen's
// card), the overlay starts below that rectangle instead, smaller if it must be to fit the screen.
class OverlayClearOfHud : public engine::Component {
 public:
  static constexpr float kGap = 12;  // screen pixels between the overlay and the card

  void LateUpdate() override {
    auto* rect = static_cast<RectTransform*>(&transform());
    auto* parent = static_cast<RectTransform*>(rect->GetParent());
    if (!parent) return;
    float top = kHudTopControls;  // console units below the parent's top
    float scale = 1;

    const engine::Rect room = parent->GetWorldBounds();
    const float pixelsPerUnit = parent->GetRect().size.x > 0 ? room.size.x / parent->GetRect().size.x : 0;
    engine::Rect modules{};
    if (pixelsPerUnit > 0 && ShownModules(modules)) {
      // The modules hang from the root's top-right corner and scale about it: their extent at
      // scale 1, from what they cover now.
      const engine::Vector2 corner = rect->GetWorldBounds().Max();
      const engine::Vector2 extent = (corner - modules.min) / std::max(placedScale_, 1e-3f);
      KeepClearOfPinnedPanels::ShownAreas(areas_);
      const float topY = room.Max().y - top * pixelsPerUnit;
      const engine::Rect placed{{room.Max().x - extent.x * scale, topY - extent.y * scale}, extent * scale};
      float lowest = topY;
      for (const engine::Rect& a : areas_) {
        if (KeepClearOfPinnedPanels::Hides(placed, a)) lowest = std::min(lowest, a.min.y - kGap);
      }
      if (lowest < topY) {
        top = (room.Max().y - lowest) / pixelsPerUnit;
        scale = std::min(scale, std::max(lowest - room.min.y - kGap, 0.0f) / std::max(extent.y, 1.0f));
      }
    }
    if (top == placedTop_ && scale == placedScale_) return;
    placedTop_ = top;
    placedScale_ = scale;
    rect->SetPivot({1, 1});
    rect->SetOffsetMax({0, -top});
    rect->SetLocalScale(engine::Vector3(scale, scale, 1));
  }

 private:
  // The union of the overlay's shown modules (the manager's children), in screen pixels.
  bool ShownModules(engine::Rect& out) const {
    const PerformanceManager* overlay = PerformanceOverlay();
    if (!overlay || !overlay->gameObject().activeInHierarchy() || overlay->transform().GetParent() != &transform())
      return false;
    bool any = false;
    for (engine::Transform* child : overlay->transform().Children()) {
      if (!child->gameObject().activeInHierarchy()) continue;
      const engine::Rect r = static_cast<RectTransform*>(child)->GetWorldBounds();
      const engine::Vector2 lo = any ? glm::min(out.min, r.min) : r.min, hi = any ? glm::max(out.Max(), r.Max()) : r.Max();
      out = {lo, hi - lo};
      any = true;
    }
    return any;
  }

  float placedTop_ = -1;
  float placedScale_ = 1;
  std::vector<engine::Rect> areas_;
};

// A local static is constructed at its first use, so callbacks can reach it whatever the order of
// static initialisation. It is empty until the scene listener fills it.
engine::Ref<PerformanceManager>& Installed() {
  static engine::Ref<PerformanceManager> overlay;
  return overlay;
}

// The module of the latest console build; a rebuild replaces it.
engine::Ref<PerformanceModule>& Host() {
  static engine::Ref<PerformanceModule> module;
  return module;
}

// Gives the overlay to the console's performance module once both exist, whichever came first.
void HandOver() {
  // Called from both sides, so the first call usually finds one of the two absent and leaves the
  // work to the later one.
  PerformanceModule* module = Host().Get();
  PerformanceManager* overlay = Installed().Get();
  if (!module || !overlay) return;
  auto* rect = dynamic_cast<RectTransform*>(&overlay->transform());
  // An overlay already placed in this module is left alone, which makes repeated calls harmless. A
  // rebuilt console brings a module that does not hold it yet, and the steps below run again.
  if (!rect || module->managerRect.Get() == rect) return;
  // Set before the display mode, because that call positions the rect the module holds.
  module->managerRect = engine::Ref<RectTransform>(rect);
  // In its place at once; a console that has not had its first frame yet places it again then.
  module->SetDisplayMode(ToviConsole::IsOpen() ? DisplayMode::InConsole : DisplayMode::InGame);
  // No longer a screen canvas of its own: it stretches over its host, whose offsets the module
  // zeroes, at the host's scale (a root canvas had the screen's anchors and scale).
  rect->SetAnchors({0, 0}, {1, 1});
  rect->SetPivot({0.5f, 0.5f});
  rect->SetLocalScale(engine::Vector3(1, 1, 1));
  // Offsets are distances from the anchors, so they are zeroed after the anchors have been
  // stretched; the overlay then covers its host exactly.
  rect->SetOffsetMin({0, 0});
  rect->SetOffsetMax({0, 0});
}

}  // namespace

void HostPerformanceOverlay(PerformanceModule& module) {
  // Not pinned at start: a player never sees the overlay. A developer opens it in the console's
  // performance tab and pins it there to keep it over the game (where Ctrl+G and Ctrl+H work).
  module.KeepInGame = false;
  // Stored before HandOver, which reads it. If the overlay does not exist yet, nothing more
  // happens now and the scene listener completes the hand-over. `KeepInGame` is already cleared by
  // then, so it is in force when the display mode is set.
  Host() = engine::Ref<PerformanceModule>(&module);
  HandOver();
}

PerformanceManager* BuildPerformanceOverlay() {
  engine::Runtime& runtime = engine::Runtime::Current();
  runtime.BeginBuild();
  RectTransform* root = ui::Node(nullptr, "Performance Overlay");
  root->SetAnchors({0, 0}, {1, 1});
  root->SetSizeDelta({0, 0});
  auto* canvas = root->gameObject().AddComponent<engine::Canvas>();
  canvas->sortOrder = kPerformanceCanvasSortOrder;
  auto* manager = root->gameObject().AddComponent<PerformanceManager>();
  manager->m_backgroundColor = kReadableBackground;
  BuildFpsModule(root);
  BuildRamModule(root);
  BuildAudioModule(root);
  runtime.EndBuild();
  return manager;
}

void InstallPerformanceOverlay() {
  AddConsoleBuildStep([](const ConsoleParts& parts) {
    if (parts.performanceInGame) parts.performanceInGame->gameObject().AddComponent<OverlayClearOfHud>();
    if (parts.performance) HostPerformanceOverlay(*parts.performance);
  });
  engine::SceneManager::AddSceneLoadedListener([](int) {
    if (Installed()) return;
    Installed() = BuildPerformanceOverlay();
    HandOver();
  });
}

PerformanceManager* PerformanceOverlay() { return Installed().Get(); }

}  // namespace content
