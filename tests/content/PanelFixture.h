#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "UiFixture.h"
#include "console/core/DebugConsole.h"
#include "console/core/Debuggable.h"
#include "console/core/ReflectionCore.h"
#include "console/layout/DebugPanelWindow.h"
#include "console/layout/DebuggableGroupGUI.h"
#include "console/layout/DebuggableItemBaseGUI.h"
#include "content/LiveDebugContent.h"
#include "engine/core/Log.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"

// The real panel from its content templates on a 1080x1920 canvas, with the registry filled by a
// scan of the given marked types.
class PanelFixture : public UiFixture {
 protected:
  PanelFixture() {
    DebugConsole::ClearForTests();
    logListener = engine::Log::AddListener([this](engine::LogType type, std::string_view message) {
      if (type == engine::LogType::Warning) warnings.emplace_back(message);
    });
  }
  ~PanelFixture() override {
    engine::Log::RemoveListener(logListener);
    DebugConsole::ClearForTests();
  }

  // Scans `types` and builds the panel over the whole canvas; one frame later it shows the list.
  void Build(std::vector<DebuggableType> types) {
    ReflectionCore::LoadDebuggableData({DebuggableModule{"tests", std::move(types)}});
    panel = content::BuildLiveDebugPanel(*root);
    Frame();
  }

  void Frame(float dt = 1.0f / 60) { runtime.Step(dt); }

  // The widget of an item (null when the panel made none).
  template <class W = DebuggableItemBaseGUI>
  W* Widget(std::string_view group, std::string_view property) {
    std::vector<DebuggableItemBaseGUI*> all;
    panel->gameObject().GetComponentsInChildren(all, true);
    for (DebuggableItemBaseGUI* w : all) {
      if (w->groupName == group && w->propertyName == property && !w->gameObject().IsDestroyPending() &&
          w->gameObject().activeInHierarchy() == true) {
        return dynamic_cast<W*>(w);
      }
    }
    return nullptr;
  }
  DebuggableGroupGUI* Group(std::string_view name) {
    std::vector<DebuggableGroupGUI*> all;
    panel->contentRoot->gameObject().GetComponentsInChildren(all, true);
    for (DebuggableGroupGUI* g : all) {
      if (g->groupName == name && !g->gameObject().IsDestroyPending()) return g;
    }
    return nullptr;
  }

  // The centre of a rectangle on the screen (canvas units are pixels here).
  static engine::Vector2 Centre(const engine::Component& c) {
    return static_cast<engine::RectTransform&>(c.transform()).GetWorldBounds().Center();
  }
  static engine::InputField* FieldOf(const engine::Component& widget, int index = 0) {
    std::vector<engine::InputField*> fields;
    widget.gameObject().GetComponentsInChildren(fields, true);
    return index < static_cast<int>(fields.size()) ? fields[static_cast<size_t>(index)] : nullptr;
  }
  static std::string TextOf(const engine::Component& widget, int index = 0) {
    engine::InputField* f = FieldOf(widget, index);
    return f ? f->GetText() : "<no field>";
  }
  // Focuses a field and types characters one at a time, as a keyboard does.
  void Type(engine::InputField& field, std::string_view keys) {
    field.ActivateInputField();
    for (char c : keys) field.OnTextInput(&c, 1);
  }
  void Drag(engine::Vector2 from, std::initializer_list<engine::Vector2> through) {
    Down(from);
    for (engine::Vector2 p : through) Hold(p);
    Up(*(through.end() - 1));
  }

  DebugPanelWindow* panel = nullptr;
  std::vector<std::string> warnings;
  int logListener = 0;
};
