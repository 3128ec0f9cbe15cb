/*
 * Appends a local-time stamp to the whole path, so two calls within one second give the same name.
 */
#include <ctime>

#include "platform/settings/SettingsFile.h"

namespace chimera {

std::string DamagedCopyName(const std::filesystem::path& path) {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
  return path.string() + ".damaged-" + stamp;
}

}  // namespace chimera
