#pragma once
// The GL entry points of the render folder: desktop GL through epoxy, or the browser's WebGL 2
// (GLES 3.0) in the web build. GlDevice speaks only the part of GL the two share.

#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif

namespace chimera {

/// Desktop GL rather than GLES (WebGL counts as GLES).
inline bool GlIsDesktop() {
#ifdef __EMSCRIPTEN__
  return false;
#else
  return epoxy_is_desktop_gl();
#endif
}

/// The context's version times ten (33 for 3.3).
inline int GlVersion() {
#ifdef __EMSCRIPTEN__
  return 30;  // the web build asks for WebGL 2 and nothing less
#else
  return epoxy_gl_version();
#endif
}

}  // namespace chimera
