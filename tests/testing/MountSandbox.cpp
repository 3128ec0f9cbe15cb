/*
 * Runs a test body in a forked child whose mounts are private to it, and offers helpers that make
 * folders there unwritable or full. The child first tries a plain mount namespace, then one inside
 * a new user namespace, and sends any failure text through a pipe. The parent reads that pipe to
 * its end before reaping the child, and takes an empty text to mean that the body ran. The helpers
 * report failure through errno, turned into text by Reason.
 */
#include "testing/MountSandbox.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#include <fcntl.h>
#include <linux/fs.h>
#include <sched.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

namespace chimera::testing {
namespace {

// Call this straight after the failing call, since a later library call may overwrite errno.
std::string Reason(const char* what) { return std::string(what) + ": " + std::strerror(errno); }

// Maps the user to root in a new user namespace, which may then make mount namespaces.
bool EnterUserNamespace(std::string& error) {
  // Both ids are read before unshare, because inside the new namespace they show as unmapped until
  // the maps are written.
  const uid_t uid = getuid();
  const gid_t gid = getgid();
  if (unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) {
    error = Reason("unshare(CLONE_NEWUSER | CLONE_NEWNS)");
    return false;
  }
  auto write = [&](const char* file, const std::string& text) {
    const int fd = open(file, O_WRONLY | O_CLOEXEC);
    const bool ok = fd >= 0 && ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    if (fd >= 0) close(fd);
    return ok;
  };
  // The order is fixed: an unprivileged process may write gid_map only after setgroups is denied.
  // User 1000 yields "0 1000 1", which maps that one id to root.
  if (!write("/proc/self/setgroups", "deny") || !write("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1\n") ||
      !write("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1\n")) {
    error = Reason("mapping the user into its namespace");
    return false;
  }
  return true;
}

}  // namespace

SandboxRun RunInMountNamespace(const std::function<int()>& body) {
  // The child tells why it could not make its namespace through this pipe.
  int reasons[2];
  SandboxRun run;
  if (pipe(reasons) != 0) {
    run.whyNot = Reason("pipe");
    return run;
  }
  const pid_t child = fork();
  if (child < 0) {
    run.whyNot = Reason("fork");
    return run;
  }
  if (child == 0) {
    close(reasons[0]);
    std::string error;
    bool entered = unshare(CLONE_NEWNS) == 0;
    if (!entered) {
      // Saved now because the second attempt overwrites errno; if both fail, the message carries
      // both reasons.
      const std::string asRoot = Reason("unshare(CLONE_NEWNS)");
      entered = EnterUserNamespace(error);
      if (!entered) error = asRoot + "; " + error;
    }
    // Mounts made here must not reach the machine's own namespace.
    if (entered && mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
      error = Reason("making the mounts private");
      entered = false;
    }
    if (!entered) {
      if (::write(reasons[1], error.data(), error.size()) < 0) _exit(126);
      _exit(125);
    }
    // Closing the pipe unwritten is the sign of success: the parent's read ends with whyNot still
    // empty.
    close(reasons[1]);
    // _exit skips the exit handlers and stream buffers inherited from the parent. Just the low
    // eight bits of the result survive, so 256 would arrive as 0.
    _exit(body());
  }
  // The parent must drop its own write end, or its read would never see the end of the pipe.
  close(reasons[1]);
  char buffer[512];
  ssize_t n;
  while ((n = read(reasons[0], buffer, sizeof buffer)) > 0) run.whyNot.append(buffer, static_cast<size_t>(n));
  close(reasons[0]);
  int status = 0;
  waitpid(child, &status, 0);
  if (!run.whyNot.empty()) return run;
  run.ran = true;
  // A child ended by signal 9 gives 137.
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return run;
}

bool MountTmpfs(const std::string& folder, long long bytes, std::string& error) {
  // A folder that could not be made shows up as a failed mount below, which reports it.
  std::error_code ignored;
  std::filesystem::create_directories(folder, ignored);
  const std::string options = "size=" + std::to_string(bytes) + ",mode=0755";
  if (mount("tmpfs", folder.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, options.c_str()) == 0) return true;
  error = Reason(("mounting a tmpfs at " + folder).c_str());
  return false;
}

bool MakeReadOnly(const std::string& folder, std::string& error) {
  // Two steps are needed because a first bind ignores the read-only flag. Binding the folder onto
  // itself makes it a mount of its own, so the remount affects it and not the file system around
  // it.
  if (mount(folder.c_str(), folder.c_str(), nullptr, MS_BIND, nullptr) != 0 ||
      mount(nullptr, folder.c_str(), nullptr, MS_BIND | MS_REMOUNT | MS_RDONLY, nullptr) != 0) {
    error = Reason(("binding " + folder + " read-only").c_str());
    return false;
  }
  return true;
}

bool SetImmutable(const std::string& folder, bool immutable, std::string& error) {
  const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  int flags = 0;
  bool ok = fd >= 0 && ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
  if (ok) {
    // The flags read above are changed in one bit, so the folder's other attributes survive.
    flags = immutable ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
    ok = ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
  }
  // The message is built before close, which could change errno.
  if (!ok) error = Reason(("setting the immutable attribute of " + folder).c_str());
  if (fd >= 0) close(fd);
  return ok;
}

void FillDisk(const std::string& folder) {
  const int fd = open((folder + "/filler").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return;
  static const char block[4096] = {};
  // A short write still counts as progress; the loop ends when a write returns zero or fails.
  while (::write(fd, block, sizeof block) > 0) {
  }
  // The last partial block, byte by byte, so that not even a small write fits.
  while (::write(fd, block, 1) > 0) {
  }
  close(fd);
}

}  // namespace chimera::testing
