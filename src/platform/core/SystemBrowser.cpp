// The system's opener for Browser: a program started without a shell. The web build has its
// own (web/SystemBrowser.cpp), which opens a tab.
#include <vector>

#include <spawn.h>
#include <sys/wait.h>

#include "platform/core/Browser.h"

extern char** environ;

namespace chimera {

bool Browser::LaunchSystemBrowser(const std::string& address) {
  // The opener is not waited for: it may hand the address to a running browser and return, or
  // become the browser. Openers that have finished are reaped at the next launch.
  static std::vector<pid_t> running;
  std::erase_if(running, [](pid_t pid) { return waitpid(pid, nullptr, WNOHANG) != 0; });
  std::string program = "xdg-open";
  std::string argument = address;
  std::vector<char*> argv{program.data(), argument.data(), nullptr};
  pid_t child = 0;
  if (posix_spawnp(&child, program.c_str(), nullptr, nullptr, argv.data(), environ) != 0) return false;
  running.push_back(child);
  return true;
}

}  // namespace chimera
