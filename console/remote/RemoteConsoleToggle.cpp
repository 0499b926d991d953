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
    if (!remote->Start(remote->RequestedPort(), remote->RequestedBind(), &error)) {
      engine::Log::Error("Remote console: " + error);
    }
  } else {
    remote->Stop();
  }
  Refresh();
}

void RemoteConsoleToggle::Update() {
  const RemoteConsole* remote = RemoteConsole::Current();
  if ((remote && remote->IsRunning()) != shownRunning_) Refresh();
}

void RemoteConsoleToggle::Refresh() {
  const RemoteConsole* remote = RemoteConsole::Current();
  shownRunning_ = remote && remote->IsRunning();
  if (engine::Toggle* t = toggle.Get()) t->SetIsOnWithoutNotify(shownRunning_);
  if (engine::Text* text = address.Get()) {
    if (!remote) {
      text->SetText("Remote console: not available in this run");
    } else if (shownRunning_) {
      text->SetText("Open in a desktop browser:\n" + remote->Address());
    } else {
      text->SetText("Remote console: off");
    }
  }
}
