#pragma once
// Folders that even root cannot write, and disks that are full: a child process with a mount
// namespace of its own mounts a small tmpfs or a read-only bind there, and they vanish with it.
// Root ignores permission bits, so a chmod would prove nothing.

#include <functional>
#include <string>

namespace chimera::testing {

/// How a sandboxed run ended.
struct SandboxRun {
  /// False when no mount namespace can be made here; whyNot says why.
  bool ran = false;
  std::string whyNot;
  /// The body's exit status; 128 + the signal when a signal ended it.
  int status = -1;
};

/// Runs body in a forked child inside a new mount namespace (as root, or else in a user namespace
/// of its own) and waits for it; body's return value is the child's exit status.
SandboxRun RunInMountNamespace(const std::function<int()>& body);

/// Inside the sandbox: mounts an empty tmpfs of at most bytes at folder (made if missing).
bool MountTmpfs(const std::string& folder, long long bytes, std::string& error);
/// Inside the sandbox: folder stays as it is, but nothing can be written under it.
bool MakeReadOnly(const std::string& folder, std::string& error);
/// Sets or clears the immutable attribute of a folder (chattr +i): nothing in it can be made,
/// renamed or removed. Needs a file system that has the attribute.
bool SetImmutable(const std::string& folder, bool immutable, std::string& error);
/// Writes a file into folder until its disk is full.
void FillDisk(const std::string& folder);

}  // namespace chimera::testing
