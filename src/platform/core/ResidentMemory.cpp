#include "platform/core/ResidentMemory.h"

#include <fstream>

#include <unistd.h>

namespace chimera {

std::optional<long long> ResidentBytes() {
  // statm's second figure is the resident pages.
  std::ifstream statm("/proc/self/statm");
  long long size = 0, resident = 0;
  if (!(statm >> size >> resident)) return std::nullopt;
  const long page = sysconf(_SC_PAGESIZE);
  if (page <= 0) return std::nullopt;
  return resident * page;
}

}  // namespace chimera
