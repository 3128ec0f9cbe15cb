#include "platform/core/ResidentMemory.h"

#include <fstream>
#include <utility>

#include <unistd.h>

#if defined(__SANITIZE_ADDRESS__)
#define CHIMERA_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define CHIMERA_ADDRESS_SANITIZER 1
#endif
#endif

#if defined(CHIMERA_ADDRESS_SANITIZER)
#include <cstddef>
// The sanitizer runtime's own; GCC ships no header for its allocator interface.
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#elif defined(__GLIBC__)
#include <malloc.h>
#endif

namespace chimera {

namespace {

// statm's second and third figures: the resident pages, and those of them backed by a file or
// shared memory.
std::optional<std::pair<long long, long long>> ResidentAndSharedBytes() {
  std::ifstream statm("/proc/self/statm");
  long long size = 0, resident = 0, shared = 0;
  if (!(statm >> size >> resident >> shared)) return std::nullopt;
  const long page = sysconf(_SC_PAGESIZE);
  if (page <= 0) return std::nullopt;
  return std::pair{resident * page, shared * page};
}

}  // namespace

std::optional<long long> ResidentBytes() {
  if (auto figures = ResidentAndSharedBytes()) return figures->first;
  return std::nullopt;
}

std::optional<long long> PrivateResidentBytes() {
  if (auto figures = ResidentAndSharedBytes()) return figures->first - figures->second;
  return std::nullopt;
}

std::optional<long long> HeapBytesInUse() {
#if defined(CHIMERA_ADDRESS_SANITIZER)
  // Blocks in the sanitizer's quarantine are freed as far as the program goes: not counted.
  return static_cast<long long>(__sanitizer_get_current_allocated_bytes());
#elif defined(__GLIBC__)
  // Blocks in use inside the arenas, and the large ones mapped on their own.
  const struct mallinfo2 info = mallinfo2();
  return static_cast<long long>(info.uordblks + info.hblkhd);
#else
  return std::nullopt;
#endif
}

}  // namespace chimera
