#include <gtest/gtest.h>

#include "Chimera.h"
#include "platform/io/BakeContent.h"

namespace chimera::testing {
namespace {

TEST(ContentTest, TheCommittedContentIsBaked) {
  std::vector<std::string> changed, problems;
  ASSERT_TRUE(BakeContent(SourceAssets(), true, changed, problems)) << (problems.empty() ? "" : problems.front());
  EXPECT_TRUE(changed.empty()) << changed.size() << " files need baking, first " << changed.front()
                               << "; run chimera --bake";
}

}  // namespace
}  // namespace chimera::testing
