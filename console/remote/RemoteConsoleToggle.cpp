#include "console/remote/RemoteConsoleToggle.h"

#include "console/remote/RemoteConsole.h"
#include "engine/core/Log.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

void RemoteConsoleToggle::Awake() {
  if (engine::Toggle* t = toggle.Get()) t->onValueChanged.AddListener(this, &RemoteConsoleToggle::OnToggleChanged);
}

void RemoteConsoleToggle::OnToggleChanged(bool isOn) {
  RemoteConsole* remote = RemoteConsole::Current();
  if (!remote) return Refresh();
  if (isOn) {
    std::string error;
    if (!remote->StartSoon(&error)) engine::Log::Error("Remote console: " + error);
  } else {
    remote->Stop();
  }
  Refresh();
}

void RemoteConsoleToggle::Update() {
  const RemoteConsole* remote = RemoteConsole::Current();
  if ((remote && remote->IsRunning()) != shownRunning_ || (remote && remote->IsStarting()) != shownStarting_) Refresh();
}

void RemoteConsoleToggle::Refresh() {
  const RemoteConsole* remote = RemoteConsole::Current();
  shownRunning_ = remote && remote->IsRunning();
  shownStarting_ = remote && remote->IsStarting();
  if (engine::Toggle* t = toggle.Get()) t->SetIsOnWithoutNotify(shownRunning_ || shownStarting_);
  if (engine::Text* text = address.Get()) {
    if (!remote) {
      text->SetText("Remote console: not available in this run");
    } else if (shownRunning_) {
      text->SetText("Open in a desktop browser:\n" + remote->Address());
    } else if (shownStarting_) {
      text->SetText("Remote console: starting (the last one is closing)");
    } else {
      text->SetText("Remote console: off");
    }
  }
}
