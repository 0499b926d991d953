#pragma once

#include <memory>
#include <string>

namespace engine {

// One game at a time on a data folder: two games on one folder would each write the money they
// hold and the last to write would win. An advisory lock on "<folder>/game.lock", held for the
// lifetime of the object and dropped by the kernel when the process ends however it ends, so a
// killed game never leaves its folder locked. Readers (--print-settings) do without it.
class DataFolderLock {
 public:
  // The lock, or null with *error naming the folder (another game holds it, or the lock file
  // cannot be opened).
  static std::unique_ptr<DataFolderLock> Take(const std::string& folder, std::string* error);

  ~DataFolderLock();
  DataFolderLock(const DataFolderLock&) = delete;
  DataFolderLock& operator=(const DataFolderLock&) = delete;

  static constexpr const char* kFileName = "game.lock";

 private:
  explicit DataFolderLock(int fd) : fd_(fd) {}
  int fd_;
};

}  // namespace engine
