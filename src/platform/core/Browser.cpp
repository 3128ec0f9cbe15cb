/*
 * Passes an address to a replaceable launcher and turns an empty address or a failed start into a
 * logged warning and false.
 */
#include "platform/core/Browser.h"

namespace chimera {

Browser::Browser(Engine& engine) : Browser(engine, &Browser::LaunchSystemBrowser) {}

Browser::Browser(Engine& engine, Launcher launcher) : engine_(engine), launcher_(std::move(launcher)) {}

Browser& Browser::Of(Engine& engine) {
  // A service already added wins, so a custom launcher installed beforehand stays in use.
  if (Browser* browser = engine.FindService<Browser>()) return *browser;
  return engine.EmplaceService<Browser>();
}

bool Browser::Open(const std::string& address) {
  if (address.empty()) {
    engine_.log().Warning("no address to open in the browser");
    return false;
  }
  // An empty std::function would throw when called, so it is tested first and counts as a failed
  // start.
  if (!launcher_ || !launcher_(address)) {
    engine_.log().Warning("the browser could not be started for " + address);
    return false;
  }
  return true;
}

}  // namespace chimera
