#include "platform/app/GlDriverPin.h"

#if defined(__SANITIZE_ADDRESS__)
#define CHIMERA_PIN_GL_DRIVER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define CHIMERA_PIN_GL_DRIVER 1
#endif
#endif

#ifdef CHIMERA_PIN_GL_DRIVER
#include <cstring>
#include <initializer_list>

#include <dlfcn.h>
#include <link.h>
#endif

namespace chimera {

#ifdef CHIMERA_PIN_GL_DRIVER
namespace {

// The libraries of Mesa's GL stack: the dispatch libraries, the driver and the compiler it uses.
bool IsGlDriverLibrary(const char* path) {
  const char* name = std::strrchr(path, '/');
  name = name ? name + 1 : path;
  for (const char* prefix : {"libEGL", "libGL", "libglapi", "libgallium", "libLLVM", "libgbm"}) {
    if (std::strncmp(name, prefix, std::strlen(prefix)) == 0) return true;
  }
  return std::strstr(name, "_dri.so") != nullptr;
}

}  // namespace

void KeepGlDriverLoaded() {
  dl_iterate_phdr(
      [](dl_phdr_info* info, size_t, void*) {
        // RTLD_NOLOAD only adds a reference to what is loaded; RTLD_NODELETE keeps it for good.
        if (info->dlpi_name && *info->dlpi_name && IsGlDriverLibrary(info->dlpi_name))
          dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
        return 0;
      },
      nullptr);
}
#else
void KeepGlDriverLoaded() {}
#endif

}  // namespace chimera
