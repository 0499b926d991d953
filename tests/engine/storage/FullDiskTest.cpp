// A disk that fills up during play: what the file refuses is kept in memory, seen by every read and
// written as soon as there is room again; nothing is lost meanwhile.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "SmallFilesystem.h"
#include "TempDir.h"
#include "engine/core/Log.h"
#include "engine/storage/SettingsStore.h"

namespace {

using engine::SettingsStore;

TEST(FullDiskTest, RefusedWritesAreKeptReadAndWrittenOnceThereIsRoom) {
  TempDir dir;
  const SmallFilesystemRun run = InSmallFilesystem(dir.Path(), "256k", [&] {
    engine::Log::SetEcho(false);
    const std::string path = dir.File("settings.db");
    auto store = SettingsStore::Open(path, nullptr);
    ASSERT_NE(store, nullptr);
    ASSERT_TRUE(store->SetInt("MoneyAmount", 10));
    ASSERT_TRUE(store->Flush());
    const std::string filler = FillUp(dir.Path());

    // The disk is full: the writes fail, and are kept.
    EXPECT_FALSE(store->SetInt("MoneyAmount", 36));
    EXPECT_FALSE(store->SetString("DB_System.Int32_List", std::string(9000, 'x')));
    EXPECT_FALSE(store->DeleteKey("Gone"));
    {
      // A purchase on a full disk: both of its writes wait, and later land together.
      engine::SettingsTransaction purchase(*store);
      store->SetInt("MoneyAmount", 16);
      store->SetInt("SizeStep", 1);
      EXPECT_FALSE(purchase.Commit());
    }
    EXPECT_EQ(store->GetInt("SizeStep"), 1);
    EXPECT_TRUE(store->HasUnsavedWrites());
    EXPECT_EQ(store->GetInt("MoneyAmount"), 16);
    EXPECT_EQ(store->GetString("DB_System.Int32_List").size(), 9000u);
    ASSERT_EQ(store->Entries().size(), 3u);
    EXPECT_EQ(store->Entries()[1].intValue, 16);
    EXPECT_FALSE(store->Flush()) << "a flush cannot write them either";
    // What the file holds is still the last saved state.
    {
      auto reader = SettingsStore::Open(path, nullptr);
      ASSERT_NE(reader, nullptr);
      EXPECT_EQ(reader->GetInt("MoneyAmount"), 10);
    }

    // Room again: the next flush (a level's end, the quit) writes everything kept.
    std::remove(filler.c_str());
    EXPECT_TRUE(store->Flush());
    EXPECT_FALSE(store->HasUnsavedWrites());
    store.reset();
    store = SettingsStore::Open(path, nullptr);
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(store->GetInt("MoneyAmount"), 16);
    EXPECT_EQ(store->GetInt("SizeStep"), 1);
    EXPECT_EQ(store->GetString("DB_System.Int32_List").size(), 9000u);
  });
  if (!run.ran) GTEST_SKIP() << run.whyNot;
}

// A machine that cannot mount the filesystem skips the tests above; the skip says which call was
// refused and why, so a developer sees the case was not run. A folder that is not there is one.
TEST(FullDiskTest, WhereNoSmallFilesystemCanBeMountedTheRunSaysWhy) {
  const SmallFilesystemRun run = InSmallFilesystem("/nonexistent-tidebreak-folder", "256k", [] {});
  EXPECT_FALSE(run.ran);
  EXPECT_EQ(run.whyNot.rfind("not run: ", 0), 0u) << run.whyNot;
  const bool namesTheRefusal =
      run.whyNot.find("mount tmpfs on /nonexistent-tidebreak-folder: No such file or directory") != std::string::npos ||
      run.whyNot.find("unshare(") != std::string::npos;
  EXPECT_TRUE(namesTheRefusal) << run.whyNot;
}

}  // namespace
