#include <gtest/gtest.h>

#include "platform/core/Reflection.h"

namespace chimera::testing {
namespace {

// The inspector shows a button for each of these, under the names designers know them by.
TEST(DebugCommandsTest, TheCreatureAndTheRagdollsOfferTheirCommands) {
  const std::vector<std::pair<std::string, std::vector<std::string>>> expected = {
      {"ReferenceBody", {"RUN", "WALK", "ATTACK", "STOP ATTACK", "STOP MOVEMENT"}},
      {"RagdollSystem", {"Activate Ragdoll", "Add Force to Ragdoll", "Deactivate Ragdoll"}},
      {"Ragdoll", {"Activate Ragdoll"}},
  };
  for (const auto& [typeName, commands] : expected) {
    const TypeInfo* type = TypeRegistry::Find(typeName);
    ASSERT_NE(type, nullptr) << typeName;
    std::vector<std::string> names;
    for (const MethodInfo* command : type->DebugCommands()) names.push_back(command->name);
    EXPECT_EQ(names, commands) << typeName;
  }
}

}  // namespace
}  // namespace chimera::testing
