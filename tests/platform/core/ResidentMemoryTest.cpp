#include <memory>

#include <gtest/gtest.h>

#include "platform/core/ResidentMemory.h"

namespace chimera {
namespace {

// The soak judges the heap by this figure: a block kept must show in it, and a block let go
// must leave it.
TEST(ResidentMemoryTest, HeapBytesInUseFollowsABlockKeptAndLetGo) {
  constexpr long long kBlock = 8 << 20;
  const std::optional<long long> before = HeapBytesInUse();
  ASSERT_TRUE(before.has_value());
  auto block = std::make_unique<volatile char[]>(static_cast<size_t>(kBlock));
  block[kBlock - 1] = 1;
  const std::optional<long long> holding = HeapBytesInUse();
  ASSERT_TRUE(holding.has_value());
  EXPECT_GE(*holding - *before, kBlock);
  block.reset();
  const std::optional<long long> after = HeapBytesInUse();
  ASSERT_TRUE(after.has_value());
  EXPECT_LT(*after - *before, kBlock / 8);
}

}  // namespace
}  // namespace chimera
