#include "console/core/ToviConsole.h"

#include "console/core/AnimationUtils.h"
#include "console/core/ModuleLink.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/storage/Settings.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"

void ToviConsole::Awake() {
  engine::DontDestroyOnLoad(gameObject());
  versionFooter->SetText(Version);
  modulePinToggle->onValueChanged.AddListener(this, &ToviConsole::OnModulePinToggle);
}

void ToviConsole::Start() {
  InitUI();
  // Closing here also hides every unpinned module and raises the visibility event with false, so
  // listeners hear the starting state.
  SetIsOpen(false);
}

void ToviConsole::InitUI() {
  engine::ToggleGroup& group = *moduleLinksToggleGroup;
  for (const engine::Ref<ToviConsoleModule>& ref : modules) {
    ToviConsoleModule& module = *ref;
    ModuleLink* link = engine::Instantiate(*moduleLinkTemplate, moduleLinksRoot.Get(), false);
    // The first tab starts selected, so the open console always shows a module.
    if (!group.AnyTogglesOn()) link->toggle->SetIsOnWithoutNotify(true);
    engine::Ref<ToviConsoleModule> target(&module);
    engine::Ref<ToviConsole> self(this);
    link->Initialise(
        group,
        [self, target](bool isOn) {
          // The callback holds references and checks both, so a tab that outlives the console or
          // its module does nothing.
          if (ToviConsole* console = self.Get(); console && target) console->OnTabChanged(*target, isOn);
        },
        module);
    _moduleLinkToModule.emplace_back(engine::Ref<ModuleLink>(link), target);
  }
  // Each tab's first callback made its module the current one, so the last tab's module would head
  // the window and take the pin while the first tab is the one shown: settle on the selected tab.
  for (const auto& [link, target] : _moduleLinkToModule) {
    if (link && target && link->toggle->IsOn()) {
      OnTabChanged(*target, true);
      break;
    }
  }
}

void ToviConsole::OnTabChanged(ToviConsoleModule& module, bool isOn) {
  module.SetIsVisible(isOn);
  moduleHeader->SetText(module.moduleName);
  _currentModule = engine::Ref<ToviConsoleModule>(&module);
  modulePinToggle->gameObject().SetActive(module.CanBeLocked());
  // _currentModule must already be this module: a change of the toggle calls OnModulePinToggle,
  // which writes to _currentModule, and the previous module would otherwise take this one's pin.
  modulePinToggle->SetIsOn(module.KeepInGame);
  module.SetDisplayMode(IsOpen() ? DisplayMode::InConsole : DisplayMode::InGame);
}

void ToviConsole::OnModulePinToggle(bool isOn) {
  if (ToviConsoleModule* module = _currentModule.Get()) module->KeepInGame = isOn;
}

ModuleLink* ToviConsole::LinkOf(const ToviConsoleModule& module) const {
  for (const auto& [link, target] : _moduleLinkToModule) {
    if (target.Get() == &module) return link.Get();
  }
  return nullptr;
}

bool ToviConsole::TabIsOn(const ToviConsoleModule& module) const {
  ModuleLink* link = LinkOf(module);
  return link && link->toggle && link->toggle->IsOn();
}

bool ToviConsole::WasEverOpened() { return engine::Settings::GetInt(kOpenedOnceKey, 0) != 0; }

void ToviConsole::OpenModule(ToviConsoleModule& module) {
  // Open first: while the window is inactive its tabs' group is too, and a tab switched on then
  // would not switch the others off.
  if (!IsOpen()) SetIsOpen(true);
  ModuleLink* link = LinkOf(module);
  if (link && link->toggle) link->toggle->SetIsOn(true);
}

void ToviConsole::SetIsOpen(bool value) {
  if (value && !WasEverOpened()) engine::Settings::SetInt(kOpenedOnceKey, 1);
  _isOpen = value;
  consoleRoot->gameObject().SetActive(value);
  const DisplayMode mode = value ? DisplayMode::InConsole : DisplayMode::InGame;
  for (const engine::Ref<ToviConsoleModule>& ref : modules) {
    if (ToviConsoleModule* module = ref.Get()) module->SetDisplayMode(mode);
  }
  bool anyPinned = false;
  for (const engine::Ref<ToviConsoleModule>& ref : modules) {
    ToviConsoleModule* module = ref.Get();
    if (!module) continue;
    // Open: the selected tab's module; closed: only the pinned ones, in their in-game layout.
    module->SetIsVisible(value ? TabIsOn(*module) : module->KeepInGame);
    anyPinned |= module->KeepInGame;
  }
  if (!anyPinned) OnModuleVisibilityChanged.Raise(value);
  OnConsoleVisibilityChanged.Raise(value);
}

void ToviConsole::SetIsMenuOpen(bool value) {
  _isMenuOpen = value;
  // A slide still running would go on writing the same offsets, so it is stopped before the next
  // one starts.
  if (_currentAnimation) StopCoroutine(_currentAnimation);
  engine::RectTransform* root = consoleRoot.Get();
  // Starting from the present offset lets a reversal go on smoothly: closing at 250 slides from
  // 250 to 0, not from 400.
  const float from = root->GetOffsetMin().x;
  engine::Ref<engine::RectTransform> target(root);
  _currentAnimation = StartCoroutine(AnimationUtils::Animate(
      [target](float x) {
        engine::RectTransform* rect = target.Get();
        if (!rect) return;
        // Both corners get the same x, so the window moves sideways without a change of width once
        // its two offsets agree.
        rect->SetOffsetMin({x, rect->GetOffsetMin().y});
        rect->SetOffsetMax({x, rect->GetOffsetMax().y});
      },
      &AnimationUtils::Lerp, kMenuSlideSeconds, from, value ? kMenuOffset : 0.0f));
}
