#pragma once

#include <gtest/gtest.h>

#include <cerrno>
#include <fstream>
#include <functional>
#include <string>

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

// Runs `body` in a child process that sees a real, small filesystem (tmpfs of `size`, e.g. "256k")
// mounted on `folder`, in a mount namespace of its own so that nothing outside sees it. The child's
// test failures are printed by it and fail the test here. False when this machine lets no process
// mount one (no user namespaces, no privilege): the caller skips.
inline bool InSmallFilesystem(const std::string& folder, const char* size, const std::function<void()>& body) {
  constexpr int kCannotMount = 77;
  const uid_t uid = getuid();
  const gid_t gid = getgid();
  const pid_t child = fork();
  if (child == 0) {
    if (unshare(CLONE_NEWNS) != 0) {
      // Without the privilege, a user namespace of our own may still mount a tmpfs.
      if (unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) _exit(kCannotMount);
      std::ofstream("/proc/self/setgroups") << "deny";
      std::ofstream("/proc/self/uid_map") << "0 " << uid << " 1";
      std::ofstream("/proc/self/gid_map") << "0 " << gid << " 1";
    }
    if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) _exit(kCannotMount);
    const std::string options = std::string("size=") + size;
    if (mount("tmpfs", folder.c_str(), "tmpfs", 0, options.c_str()) != 0) _exit(kCannotMount);
    body();
    _exit(::testing::Test::HasFailure() ? 1 : 0);
  }
  int status = 0;
  waitpid(child, &status, 0);
  if (WIFEXITED(status) && WEXITSTATUS(status) == kCannotMount) return false;
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the child failed (see above): " << status;
  return true;
}

// Fills the filesystem of `folder` to the last byte with one file; its path.
inline std::string FillUp(const std::string& folder) {
  const std::string path = folder + "/filler";
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  static const char block[4096] = {};
  for (size_t chunk = sizeof block; fd >= 0 && chunk > 0;) {
    if (write(fd, block, chunk) < 0) chunk /= 2;  // then the last bytes one by one
  }
  if (fd >= 0) close(fd);
  return path;
}
