// In a browser the system's browser is the page's own: the address opens in a new tab, with no
// hold on this page. Browsers let a page open tabs only in answer to a tap or a click, which is
// when the game opens addresses.
#include <emscripten/emscripten.h>

#include "platform/core/Browser.h"

namespace chimera {
namespace {

// The body is JavaScript.
// clang-format off
EM_JS(int, chimera_open_tab, (const char* address), {
  try {
    // With noopener the browser hands back no window, so only a refusal by exception is seen.
    window.open(UTF8ToString(address), "_blank", "noopener");
    return 1;
  } catch (e) {
    return 0;
  }
});
// clang-format on

}  // namespace

bool Browser::LaunchSystemBrowser(const std::string& address) { return chimera_open_tab(address.c_str()) != 0; }

}  // namespace chimera
