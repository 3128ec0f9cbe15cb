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

/// Whether a frame may block until an earlier one is drawn. WebGL cannot block (its waits time
/// out at once), and the browser paces frames by its own animation frames anyway.
inline bool GlCanWaitForFrames() {
#ifdef __EMSCRIPTEN__
  return false;
#else
  return GlIsDesktop() ? epoxy_gl_version() >= 32 || epoxy_has_gl_extension("GL_ARB_sync") : epoxy_gl_version() >= 30;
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
