// libFuzzer's entry for the MeshShape target (see fuzz/FuzzTargets.h).
#include "FuzzTargets.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) { return chimera::fuzz::MeshShape(data, size); }
