#pragma once

namespace chimera::testing {

/// Each test program defines this to register the types its tests need, once, at start-up.
void RegisterTestTypes();

}  // namespace chimera::testing
