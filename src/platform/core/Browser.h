#pragma once
// Opening an address in the system's browser. The browser is started with the address as its
// one argument, never through a shell, so nothing in the address is ever run as a command. The
// launcher can be replaced (tests record the addresses instead of starting anything).

#include <functional>
#include <string>

#include "platform/core/Engine.h"

namespace chimera {

class Browser final : public Service {
 public:
  /// Starts something for an address; false when it could not be started.
  using Launcher = std::function<bool(const std::string& address)>;

  /// Opens addresses with the system's opener program.
  explicit Browser(Engine& engine);
  /// Opens addresses with launcher.
  Browser(Engine& engine, Launcher launcher);

  /// The engine's browser service, added with the system's opener on first use.
  static Browser& Of(Engine& engine);

  /// Opens the address; an empty one, or one the launcher cannot start, warns and does nothing else.
  bool Open(const std::string& address);

  /// Starts the system's opener (xdg-open) with the address as its only argument, without waiting.
  static bool LaunchSystemBrowser(const std::string& address);

 private:
  Engine& engine_;
  Launcher launcher_;
};

}  // namespace chimera
