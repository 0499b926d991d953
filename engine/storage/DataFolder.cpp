#include "engine/storage/DataFolder.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

#include <fcntl.h>
#include <unistd.h>

#include "engine/core/Log.h"

namespace engine {

std::string DefaultDataFolder() {
  const char* dataHome = std::getenv("XDG_DATA_HOME");
  if (dataHome != nullptr && dataHome[0] == '/') return std::string(dataHome) + "/tidebreak";
  const char* home = std::getenv("HOME");
  if (home != nullptr && home[0] != '\0') return std::string(home) + "/.local/share/tidebreak";
  return std::string();
}

bool EnsureDataFolder(const std::string& dir, std::string* error) {
  std::string ignored;
  if (error == nullptr) error = &ignored;
  if (dir.empty()) {
    *error = "no data folder: set --data-dir, XDG_DATA_HOME or HOME";
    return false;
  }
  std::error_code code;
  std::filesystem::create_directories(dir, code);
  if (code) {
    *error = FormatText("cannot create the data folder {0}: {1}", dir, code.message());
    return false;
  }
  if (!std::filesystem::is_directory(dir, code)) {
    *error = FormatText("the data folder {0} is not a directory", dir);
    return false;
  }
  // Probes of earlier starts killed half-way: nothing else in the folder carries that name.
  for (const auto& entry : std::filesystem::directory_iterator(dir, code)) {
    if (entry.path().filename().string().rfind(".write-probe-", 0) == 0) std::filesystem::remove(entry.path(), code);
  }
  // access() can say yes on a read-only mount or under a sandbox; a real file cannot lie. An
  // unnamed file where the system offers one, so a kill at any moment leaves nothing behind;
  // otherwise a random name, unlinked at once.
  int fd = open(dir.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
  if (fd < 0 && errno != EACCES && errno != EROFS) {
    std::string probe = dir + "/.write-probe-XXXXXX";
    fd = mkstemp(probe.data());
    if (fd >= 0) unlink(probe.c_str());
  }
  if (fd < 0) {
    *error = FormatText("the data folder {0} is not writable: {1}", dir, std::strerror(errno));
    return false;
  }
  const bool written = write(fd, "ok", 2) == 2;
  const int writeErrno = errno;
  close(fd);
  if (!written) {
    *error = FormatText("the data folder {0} is not writable: {1}", dir, std::strerror(writeErrno));
    return false;
  }
  return true;
}

}  // namespace engine
