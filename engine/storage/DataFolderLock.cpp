#include "engine/storage/DataFolderLock.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/core/Log.h"

namespace engine {

std::unique_ptr<DataFolderLock> DataFolderLock::Take(const std::string& folder, std::string* error) {
  const std::string path = folder + "/" + kFileName;
  // Never through a link, and never blocked by a FIFO someone put under the name.
  const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
  if (fd < 0) {
    if (error) *error = FormatText("cannot open the lock file {0}: {1}", path, std::strerror(errno));
    return nullptr;
  }
  struct stat info {};
  if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    close(fd);
    if (error) *error = FormatText("the lock file {0} is not a regular file", path);
    return nullptr;
  }
  if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
    const int failure = errno;
    close(fd);
    if (error) {
      *error = failure == EWOULDBLOCK
                   ? FormatText("another game is running on the data folder {0}; quit it, or give this one "
                                "another folder with --data-dir",
                                folder)
                   : FormatText("cannot lock the data folder {0}: {1}", folder, std::strerror(failure));
    }
    return nullptr;
  }
  return std::unique_ptr<DataFolderLock>(new DataFolderLock(fd));
}

DataFolderLock::~DataFolderLock() { close(fd_); }

}  // namespace engine
