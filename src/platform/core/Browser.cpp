#include "platform/core/Browser.h"

#include <vector>

#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

namespace chimera {

Browser::Browser(Engine& engine) : Browser(engine, &Browser::LaunchSystemBrowser) {}

Browser::Browser(Engine& engine, Launcher launcher) : engine_(engine), launcher_(std::move(launcher)) {}

Browser& Browser::Of(Engine& engine) {
  if (Browser* browser = engine.FindService<Browser>()) return *browser;
  return engine.EmplaceService<Browser>();
}

bool Browser::Open(const std::string& address) {
  if (address.empty()) {
    engine_.log().Warning("no address to open in the browser");
    return false;
  }
  if (!launcher_ || !launcher_(address)) {
    engine_.log().Warning("the browser could not be started for " + address);
    return false;
  }
  return true;
}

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
