// The remote console's switch on the console's System Info tab, in the console its template builds.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "console/core/ModuleLink.h"
#include "console/core/SystemInfoModule.h"
#include "console/core/ToviConsole.h"
#include "console/remote/RemoteConsole.h"
#include "console/remote/RemoteConsoleToggle.h"
#include "content/Content.h"
#include "engine/core/Engine.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiSystem.h"

namespace {

TEST(RemoteConsoleToggle, StartsAndStopsTheServerAndShowsTheAddressToOpen) {
  engine::SceneManager::Clear();
  engine::Runtime runtime;
  engine::UiSystem ui{runtime};
  RemoteConsole remote(runtime);
  remote.SetRequested(0, "127.0.0.1");  // any free port
  content::RegisterScenes();
  engine::SceneManager::LoadSceneNow(0);
  for (int i = 0; i < 2; ++i) runtime.Step(0.025f);

  ToviConsole* console = engine::FindFirstObjectOfType<ToviConsole>();
  ASSERT_NE(console, nullptr);
  SystemInfoModule* tab = nullptr;
  for (const auto& module : console->modules) {
    if (auto* info = dynamic_cast<SystemInfoModule*>(module.Get())) tab = info;
  }
  ASSERT_NE(tab, nullptr);
  // The tab opens: its switch shows the server's state.
  console->SetIsOpen(true);
  console->LinkOf(*tab)->toggle->SetIsOn(true);
  runtime.Step(0.025f);
  auto* row = tab->gameObject().GetComponentInChildren<RemoteConsoleToggle>();
  ASSERT_NE(row, nullptr) << "the open System Info tab shows the switch";
  EXPECT_FALSE(row->toggle->IsOn());
  EXPECT_EQ(row->address->GetText(), "Remote console: off");

  row->toggle->SetIsOn(true);
  ASSERT_TRUE(remote.IsRunning());
  EXPECT_NE(row->address->GetText().find(remote.Address()), std::string::npos);
  EXPECT_NE(row->address->GetText().find(remote.Token()), std::string::npos);

  row->toggle->SetIsOn(false);
  EXPECT_FALSE(remote.IsRunning());
  EXPECT_EQ(row->address->GetText(), "Remote console: off");

  // Switched on again at once, while the last server is still closing: it comes back on the same
  // address a few frames later, and the switch shows on meanwhile.
  const int port = remote.Port();
  remote.SetRequested(port, "127.0.0.1");
  row->toggle->SetIsOn(true);
  EXPECT_TRUE(row->toggle->IsOn());
  for (int frame = 0; frame < 1000 && !remote.IsRunning(); ++frame) {
    runtime.Step(0.025f);
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  ASSERT_TRUE(remote.IsRunning()) << "it never came back";
  EXPECT_EQ(remote.Port(), port);
  runtime.Step(0.025f);
  EXPECT_TRUE(row->toggle->IsOn());
  EXPECT_NE(row->address->GetText().find(remote.Address()), std::string::npos);
  row->toggle->SetIsOn(false);
  remote.FinishStop();
  remote.SetRequested(0, "127.0.0.1");

  // Started elsewhere (the command line), the switch follows on its next frame.
  std::string error;
  ASSERT_TRUE(remote.Start(0, "127.0.0.1", &error)) << error;
  runtime.Step(0.025f);
  EXPECT_TRUE(row->toggle->IsOn());
  remote.Stop();
  engine::SceneManager::Clear();
}

}  // namespace
