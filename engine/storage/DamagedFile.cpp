#include "engine/storage/DamagedFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/core/Log.h"

namespace engine {

namespace {

std::string TimeStamp() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
  return text;
}

bool Exists(const std::string& path) {
  struct stat info;
  return lstat(path.c_str(), &info) == 0;
}

// Renames without ever replacing an existing file.
int RenameNoReplace(const std::string& from, const std::string& to) {
#if defined(RENAME_NOREPLACE)  // not in the browser build's C library
  if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
  if (errno != EINVAL && errno != ENOSYS) return errno;
#endif
  // The file system cannot do it atomically: check, then rename.
  if (Exists(to)) return EEXIST;
  return std::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

}  // namespace

SaveFileKind KindOfSaveFile(const std::string& path, std::string* description) {
  struct stat info;
  // A dangling link counts as missing: SQLite creates the file it names, as it always has.
  if (stat(path.c_str(), &info) != 0) return SaveFileKind::Missing;
  if (S_ISREG(info.st_mode)) return SaveFileKind::Regular;
  if (S_ISDIR(info.st_mode)) return SaveFileKind::Directory;
  if (description != nullptr) {
    *description = S_ISFIFO(info.st_mode)   ? "a FIFO"
                   : S_ISSOCK(info.st_mode) ? "a socket"
                   : S_ISCHR(info.st_mode) || S_ISBLK(info.st_mode) ? "a device"
                                                                     : "not a regular file";
  }
  return SaveFileKind::Other;
}

std::string IrregularCompanion(const std::string& path, std::string* description) {
  for (const char* suffix : {"-wal", "-journal", "-shm"}) {
    const std::string companion = path + suffix;
    const SaveFileKind kind = KindOfSaveFile(companion, description);
    if (kind == SaveFileKind::Directory && description != nullptr) *description = "a directory";
    if (kind == SaveFileKind::Directory || kind == SaveFileKind::Other) return companion;
  }
  return std::string();
}

bool MoveAside(const std::string& path, std::string* aside, std::string* error) {
  const std::string base = path + ".corrupt-" + TimeStamp();
  for (int attempt = 0; attempt < 1000; ++attempt) {
    std::string candidate = attempt == 0 ? base : base + "-" + std::to_string(attempt);
    if (Exists(candidate + "-wal")) continue;
    const int failure = RenameNoReplace(path, candidate);
    if (failure == EEXIST) continue;
    if (failure != 0) {
      *error = FormatText("cannot move the damaged file {0} aside: {1}", path, std::strerror(failure));
      return false;
    }
    for (const char* suffix : {"-wal", "-journal"}) {
      if (Exists(path + suffix)) RenameNoReplace(path + suffix, candidate + suffix);
    }
    // The shared-memory index is rebuilt from the log; a stale one must not meet a fresh file.
    unlink((path + "-shm").c_str());
    *aside = std::move(candidate);
    return true;
  }
  *error = FormatText("cannot find a free name to move the damaged file {0} aside", path);
  return false;
}

}  // namespace engine
