#pragma once

#include <string_view>
#include <utility>
#include <vector>

#include "console/core/ToviConsoleEvents.h"
#include "console/core/ToviConsoleModule.h"
#include "engine/core/Component.h"
#include "engine/core/Coroutine.h"
#include "engine/core/Ref.h"

namespace engine {
class RectTransform;
class Text;
class Toggle;
class ToggleGroup;
}  // namespace engine
class ModuleLink;

// The developer console's window: a column of module tabs, a header with the selected module's
// name and its pin toggle, a version footer, and the modules. It starts closed; the activator's
// triple tap (or any control bound to ToggleConsole) opens it over the running game.
//
// The console object is made once per process from its template (ToviConsoleStartup) and survives
// scene loads. Its events, OnConsoleVisibilityChanged and OnModuleVisibilityChanged, come from
// ToviConsoleEvents so game code can listen without linking the console.
class ToviConsole : public engine::Component, public ToviConsoleEvents {
 public:
  static constexpr std::string_view Version = "v0.1.5";
  // Menu slide: how far the window moves right to show the tabs, and how long it takes.
  static constexpr float kMenuOffset = 400;
  static constexpr float kMenuSlideSeconds = 0.1f;

  engine::Ref<engine::Text> versionFooter;
  engine::Ref<engine::RectTransform> consoleRoot;  // the window; active only while open
  engine::Ref<ModuleLink> moduleLinkTemplate;      // each tab is a copy
  engine::Ref<engine::RectTransform> moduleLinksRoot;
  engine::Ref<engine::Text> moduleHeader;
  engine::Ref<engine::Toggle> modulePinToggle;
  engine::Ref<engine::ToggleGroup> moduleLinksToggleGroup;
  std::vector<engine::Ref<ToviConsoleModule>> modules;  // in tab order

  // The settings entry that remembers the console was opened on this install: until then nothing
  // of it (the log pop-up included) shows to a player.
  static constexpr std::string_view kOpenedOnceKey = "ToviConsoleOpened";
  static bool WasEverOpened();

  static bool IsOpen() { return _isOpen; }
  void SetIsOpen(bool value);
  // Opens the console on a module's tab (the pop-up of the logs opens the logs this way).
  void OpenModule(ToviConsoleModule& module);
  void ToggleConsole() { SetIsOpen(!IsOpen()); }
  bool IsMenuOpen() const { return _isMenuOpen; }
  void SetIsMenuOpen(bool value);
  void ToggleMenu() { SetIsMenuOpen(!IsMenuOpen()); }
  ToviConsoleModule* CurrentModule() const { return _currentModule.Get(); }
  void OnModulePinToggle(bool isOn);

  // The tab of a module (null before the first frame built the tabs).
  ModuleLink* LinkOf(const ToviConsoleModule& module) const;

  void Awake() override;
  void Start() override;
  bool WantsFrameHooks() const override { return false; }

 private:
  void InitUI();
  void OnTabChanged(ToviConsoleModule& module, bool isOn);
  bool TabIsOn(const ToviConsoleModule& module) const;

  static inline bool _isOpen = false;  // shared by every console
  bool _isMenuOpen = false;
  engine::Ref<ToviConsoleModule> _currentModule;
  std::vector<std::pair<engine::Ref<ModuleLink>, engine::Ref<ToviConsoleModule>>> _moduleLinkToModule;
  engine::CoroutineHandle _currentAnimation;
};
