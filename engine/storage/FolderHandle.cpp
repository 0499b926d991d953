#include "engine/storage/FolderHandle.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/core/Log.h"

namespace engine {

FolderHandle::~FolderHandle() {
  if (fd_ >= 0) close(fd_);
}

FolderHandle::FolderHandle(FolderHandle&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), path_(std::move(other.path_)) {}

FolderHandle& FolderHandle::operator=(FolderHandle&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0) close(fd_);
    fd_ = std::exchange(other.fd_, -1);
    path_ = std::move(other.path_);
  }
  return *this;
}

FolderHandle FolderHandle::Open(const std::string& path, std::string* error) {
  std::error_code ignored;  // the opening says what is wrong
  std::filesystem::create_directories(path, ignored);
  const int fd = open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) {
    if (error) *error = FormatText("cannot open the folder {0}: {1}", path, std::strerror(errno));
    return {};
  }
  return {fd, path};
}

FolderHandle FolderHandle::Subfolder(const std::string& name, std::string* error) const {
  if (!IsOpen()) return {};  // the failure to open this one is already said
  const std::string path = PathOf(name);
  if (mkdirat(fd_, name.c_str(), 0700) != 0 && errno != EEXIST) {
    if (error) *error = FormatText("cannot create {0}: {1}", path, std::strerror(errno));
    return {};
  }
  const int fd = openat(fd_, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  const int openErrno = errno;
  struct stat info {};
  if (fd >= 0 && fstat(fd, &info) == 0 && S_ISDIR(info.st_mode)) return {fd, path};
  if (fd >= 0) close(fd);
  const bool link = fstatat(fd_, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(info.st_mode);
  if (error) {
    *error = link ? FormatText("{0} is a link; refusing to write through it", path)
                  : FormatText("cannot open {0}: {1}", path, std::strerror(fd >= 0 ? ENOTDIR : openErrno));
  }
  if (link) Log::Warning(FormatText("The data folder's {0} is a link, not a folder: nothing is written there", path));
  return {};
}

int FolderHandle::MakeNewSubfolder(const std::string& name) const {
  return mkdirat(fd_, name.c_str(), 0700) == 0 ? 0 : errno;
}

int FolderHandle::WriteNewFile(const std::string& name, std::string_view bytes) const {
  const int fd = openat(fd_, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (fd < 0) return errno;
  int failure = 0;
  for (size_t done = 0; done < bytes.size() && failure == 0;) {
    const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
    if (n > 0) {
      done += static_cast<size_t>(n);
    } else if (n == 0 || errno != EINTR) {
      failure = n == 0 ? EIO : errno;
    }
  }
  if (close(fd) != 0 && failure == 0) failure = errno;
  if (failure != 0) unlinkat(fd_, name.c_str(), 0);
  return failure;
}

}  // namespace engine
