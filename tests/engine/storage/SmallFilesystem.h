#pragma once

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <functional>
#include <string>

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

// What became of a run in a small filesystem: whether the body ran, and if not, why (the call the
// machine refused and its error), for the skip's message.
struct SmallFilesystemRun {
  bool ran = false;
  std::string whyNot;
};

// Runs `body` in a child process that sees a real, small filesystem (tmpfs of `size`, e.g. "256k")
// mounted on `folder`, in a mount namespace of its own so that nothing outside sees it. The child's
// test failures are printed by it and fail the test here. Not run when this machine lets no process
// mount one (no user namespaces, no privilege): the caller skips with `whyNot`.
inline SmallFilesystemRun InSmallFilesystem(const std::string& folder, const char* size,
                                            const std::function<void()>& body) {
  constexpr int kCannotMount = 77;
  const uid_t uid = getuid();
  const gid_t gid = getgid();
  int why[2];
  if (pipe(why) != 0) return {false, std::string("not run: no pipe to the child: ") + std::strerror(errno)};
  const pid_t child = fork();
  if (child < 0) {
    const std::string error = std::strerror(errno);
    close(why[0]);
    close(why[1]);
    return {false, "not run: no child process for the test: fork: " + error};
  }
  if (child == 0) {
    close(why[0]);
    // Tells the parent which call failed and why, then ends the child.
    const auto refused = [&](const std::string& call) {
      const std::string line = call + ": " + std::strerror(errno);
      (void)!write(why[1], line.data(), line.size());
      _exit(kCannotMount);
    };
    if (unshare(CLONE_NEWNS) != 0) {
      // Without the privilege, a user namespace of our own may still mount a tmpfs.
      const std::string privileged = std::string("unshare(CLONE_NEWNS): ") + std::strerror(errno);
      if (unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) refused(privileged + "; unshare(CLONE_NEWUSER | CLONE_NEWNS)");
      std::ofstream("/proc/self/setgroups") << "deny";
      std::ofstream("/proc/self/uid_map") << "0 " << uid << " 1";
      std::ofstream("/proc/self/gid_map") << "0 " << gid << " 1";
    }
    if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) refused("making / private");
    const std::string options = std::string("size=") + size;
    if (mount("tmpfs", folder.c_str(), "tmpfs", 0, options.c_str()) != 0) refused("mount tmpfs on " + folder);
    close(why[1]);
    body();
    _exit(::testing::Test::HasFailure() ? 1 : 0);
  }
  close(why[1]);
  std::string reason;
  char buffer[256];
  for (ssize_t n; (n = read(why[0], buffer, sizeof buffer)) > 0;) reason.append(buffer, static_cast<size_t>(n));
  close(why[0]);
  int status = 0;
  waitpid(child, &status, 0);
  if (WIFEXITED(status) && WEXITSTATUS(status) == kCannotMount && !reason.empty()) {
    return {false, "not run: this machine mounts no small filesystem for the test (" + reason +
                       "); mounting one needs root or unprivileged user namespaces"};
  }
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the child failed (see above): " << status;
  return {true, ""};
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
