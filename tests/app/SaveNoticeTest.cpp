// The player is told on the HUD when progress cannot be saved: a full disk shows the notice, and
// it goes once the kept changes are written.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/storage/Settings.h"
#include "engine/storage/SettingsStore.h"
#include "engine/storage/SmallFilesystem.h"
#include "engine/storage/TempDir.h"
#include "game/SaveFailureNotice.h"
#include "tests/app/GameStart.h"

namespace {

TEST(SaveNotice, AFullDiskShowsTheNoticeUntilTheChangesAreWritten) {
  TempDir dir;
  const SmallFilesystemRun run = InSmallFilesystem(dir.Path(), "1m", [&] {
    engine::Log::SetEcho(false);
    std::string error;
    auto store = engine::SettingsStore::Open(dir.File("settings.db"), &error);
    ASSERT_NE(store, nullptr) << error;
    engine::Settings::Use(store.get());
    engine::Application::SetPersistentDataPath(dir.Path());
    engine::Runtime runtime;
    app::Options options;
    options.headless = true;
    std::unique_ptr<app::EngineHost> host = StartGame(runtime, options, &error);
    ASSERT_TRUE(host) << error;
    runtime.Step(1.0f / 60);
    engine::GameObject* watcher = runtime.FindGameObject("SaveFailureWatcher");
    ASSERT_NE(watcher, nullptr);
    const engine::GameObject* notice = watcher->GetComponent<SaveFailureNotice>()->notice.Get();
    ASSERT_NE(notice, nullptr);
    EXPECT_FALSE(notice->activeSelf());

    const std::string filler = FillUp(dir.Path());
    engine::Settings::SetInt("MoneyAmount", 99);
    runtime.Step(1.0f / 60);
    EXPECT_TRUE(notice->activeSelf()) << "the disk is full and the player is not told";

    std::remove(filler.c_str());
    engine::Settings::Save();
    runtime.Step(1.0f / 60);
    EXPECT_FALSE(notice->activeSelf());
    EXPECT_EQ(engine::SettingsStore::Open(dir.File("settings.db"), nullptr)->GetInt("MoneyAmount"), 99);
  });
  if (!run.ran) GTEST_SKIP() << run.whyNot;
}

}  // namespace
