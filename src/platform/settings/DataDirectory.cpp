#include "platform/settings/DataDirectory.h"

#include <cstdlib>
#include <system_error>

#include <pwd.h>
#include <unistd.h>

namespace chimera {
namespace {

// Relative values are ignored, as the XDG rules ask: they would depend on the working directory.
std::filesystem::path AbsoluteFromEnvironment(const char* name) {
  const char* value = std::getenv(name);
  if (!value || !*value) return {};
  std::filesystem::path path(value);
  return path.is_absolute() ? path : std::filesystem::path();
}

std::filesystem::path HomeDirectory() {
  std::filesystem::path home = AbsoluteFromEnvironment("HOME");
  if (!home.empty()) return home;
  if (const passwd* entry = getpwuid(getuid()); entry && entry->pw_dir) return entry->pw_dir;
  std::error_code error;
  return std::filesystem::current_path(error);
}

}  // namespace

std::filesystem::path DefaultDataDirectory() {
  std::filesystem::path base = AbsoluteFromEnvironment("XDG_DATA_HOME");
  if (base.empty()) base = HomeDirectory() / ".local" / "share";
  std::filesystem::path directory = base / "chimera";
  std::error_code ignored;  // the settings store warns when it cannot use the directory
  std::filesystem::create_directories(directory, ignored);
  return directory;
}

}  // namespace chimera
