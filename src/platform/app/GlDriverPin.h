#pragma once
// Keeps the GL driver's libraries in memory once a context has loaded them, in sanitizer builds.
// Closing the video system unloads the driver, and with it the globals that hold the driver's own
// long-lived allocations: the leak checker at exit then finds those blocks unreferenced and cannot
// even name where they came from. Pinned, they stay reachable and named (see tests/sanitizer/lsan.supp).

namespace chimera {

/// Pins every loaded GL driver library for the rest of the process in sanitizer builds; does
/// nothing in other builds.
void KeepGlDriverLoaded();

}  // namespace chimera
