#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include <unistd.h>

#include <gtest/gtest.h>

#include "engine/storage/Settings.h"
#include "engine/storage/SettingsStore.h"

// A real settings file in a fresh folder, used as the process-wide store while the object lives.
// Relaunch() closes and reopens the file, as a new launch of the game would.
class TempSettings {
 public:
  TempSettings() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    dir_ = std::filesystem::temp_directory_path() /
           ("tidebreak-data-" + std::string(info ? info->name() : "x") + "-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    Relaunch();
  }
  ~TempSettings() {
    engine::Settings::Use(nullptr);
    store_.reset();
    std::filesystem::remove_all(dir_);
  }

  void Relaunch() {
    engine::Settings::Use(nullptr);
    store_.reset();
    std::string error;
    store_ = engine::SettingsStore::Open((dir_ / "settings.db").string(), &error);
    ASSERT_TRUE(store_) << error;
    engine::Settings::Use(store_.get());
  }

  engine::SettingsStore& Store() { return *store_; }
  const std::filesystem::path& Dir() const { return dir_; }

 private:
  std::filesystem::path dir_;
  std::unique_ptr<engine::SettingsStore> store_;
};
