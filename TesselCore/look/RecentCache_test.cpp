/*
 * Checks the cache through its public calls, mostly by filling a small one and then reading its
 * recency order. Both reading and storing move a key to the end of that order, and eviction takes
 * from the front, so the sequence of calls in each test decides what survives.
 */
#include "TesselCore/look/RecentCache.h"

#include <gtest/gtest.h>

#include <string>

namespace tessel {
namespace {

using Cache = RecentCache<std::string, int>;

TEST(RecentCache, EvictsTheLeastRecentlyUsed) {
  Cache cache(2);
  cache.set(1, "a");
  cache.set(2, "b");
  EXPECT_EQ(cache.get("a"), 1); // b is now the least recently used
  // The order goes from b, a to b, a, c, which exceeds the limit of 2, so b is dropped from the
  // front.
  cache.set(3, "c");
  EXPECT_EQ(cache.count(), 2u);
  EXPECT_EQ(cache.get("b"), std::nullopt);
  EXPECT_EQ(cache.order(), (std::vector<std::string>{"a", "c"}));
  EXPECT_EQ(cache.get("a"), 1);
  EXPECT_EQ(cache.get("c"), 3);
}

TEST(RecentCache, AMissChangesNothing) {
  Cache cache(3);
  cache.set(1, "a");
  cache.set(2, "b");
  const Cache before = cache;
  EXPECT_EQ(cache.get("z"), std::nullopt);
  // Equality covers the limit, the values and the order, so a miss that merely reordered keys
  // would fail.
  EXPECT_EQ(cache, before);
}

TEST(RecentCache, SettingAKeyAgainReplacesAndRefreshes) {
  Cache cache(2);
  cache.set(1, "a");
  cache.set(2, "b");
  cache.set(10, "a");
  EXPECT_EQ(cache.count(), 2u);
  EXPECT_EQ(cache.order(), (std::vector<std::string>{"b", "a"}));
  cache.set(3, "c"); // evicts b, not a
  EXPECT_EQ(cache.get("a"), 10);
  EXPECT_EQ(cache.get("b"), std::nullopt);
}

TEST(RecentCache, LimitsBelowOneKeepOne) {
  for (const std::int64_t limit : {1, 0, -5}) {
    SCOPED_TRACE(limit);
    Cache cache(limit);
    EXPECT_EQ(cache.limit(), 1u);
    cache.set(1, "a");
    cache.set(2, "b");
    EXPECT_EQ(cache.count(), 1u);
    EXPECT_EQ(cache.get("b"), 2);
  }
}

TEST(RecentCache, RemoveAllKeepsTheLimit) {
  Cache cache(2);
  cache.set(1, "a");
  cache.set(2, "b");
  cache.removeAll();
  EXPECT_EQ(cache.count(), 0u);
  EXPECT_TRUE(cache.order().empty());
  EXPECT_EQ(cache.limit(), 2u);
  cache.set(3, "c");
  EXPECT_EQ(cache.get("c"), 3);
}

TEST(RecentCache, AKeyTakenFromItsOwnOrderIsUsedSafely) {
  Cache cache(3);
  cache.set(1, "a");
  cache.set(2, "b");
  EXPECT_EQ(cache.get(cache.order().front()), 1);
  // The argument refers to an element inside the vector being reordered. The order is b, a at this
  // point, so b gets the 5 and moves to the end.
  cache.set(5, cache.order().front());
  EXPECT_EQ(cache.order(), (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(cache.get("b"), 5);
}

} // namespace
} // namespace tessel
