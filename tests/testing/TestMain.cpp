/*
 * Registers the core types, then the program's own, before any test runs.
 */
#include <gtest/gtest.h>

#include "platform/core/CoreTypes.h"
#include "testing/TestRegistration.h"

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  chimera::RegisterCoreTypes();
  chimera::testing::RegisterTestTypes();
  return RUN_ALL_TESTS();
}
