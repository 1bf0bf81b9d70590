/*
 * Exercises the cache by storing more entries than it may keep and asking which are left. The
 * stored helper probes with value(), which does not change the order, so a check never disturbs
 * what a later step evicts. The last test repeats this on copied, assigned and moved caches.
 */
#include "TesselCore/input/RecentCandidates.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace tessel {
namespace {

// The texts (reading count 1) of the stored entries among the given ones.
std::vector<std::string> stored(const RecentCandidates<int>& cache,
                                const std::vector<std::string>& texts) {
  std::vector<std::string> found;
  // The result follows the order of the given texts, not the order of storing.
  for (const auto& text : texts) {
    if (cache.value(text, 1)) {
      found.push_back(text);
    }
  }
  return found;
}

TEST(RecentCandidates, EvictsTheLeastRecentlyStored) {
  using Texts = std::vector<std::string>;
  // In the second case, storing A again makes it the newest, so C pushes out B and leaves A and C.
  // Limits of 0 and below keep nothing, not even the entry just stored.
  const struct {
    std::int64_t limit;
    Texts stores;
    Texts kept;
  } cases[] = {
      {2, {"A", "B", "C"}, {"B", "C"}},
      {2, {"A", "B", "A", "C"}, {"A", "C"}},
      {3, {"A", "B", "C", "A", "D", "E"}, {"A", "D", "E"}},
      {0, {"A", "B"}, {}},
      {-5, {"A"}, {}},
  };
  for (const auto& c : cases) {
    RecentCandidates<int> cache(c.limit);
    int value = 0;
    for (const auto& text : c.stores) {
      cache.remember(++value, text, 1);
    }
    EXPECT_EQ(stored(cache, {"A", "B", "C", "D", "E"}), c.kept) << c.limit;
    EXPECT_EQ(cache.count(), c.kept.size()) << c.limit;
  }
}

TEST(RecentCandidates, ReadingDoesNotProtectAnEntry) {
  RecentCandidates<int> cache(2);
  cache.remember(1, "A", 1);
  cache.remember(2, "B", 1);
  EXPECT_EQ(cache.value("A", 1), 1);
  cache.remember(3, "C", 1);
  EXPECT_EQ(cache.value("A", 1), std::nullopt);
  EXPECT_EQ(cache.value("B", 1), 2);
}

TEST(RecentCandidates, KeysAreCanonicalTextAndReadingCount) {
  RecentCandidates<std::string> cache(10);
  cache.remember("one", "漢字", 2);
  cache.remember("two", "漢字", 3);
  cache.remember("voiced", "が", 1);
  // か followed by the combining voiced mark U+3099 has が as its NFC form, so this replaces the
  // entry above and the count stays at 3.
  cache.remember("replaced", "か\u3099", 1);
  EXPECT_EQ(cache.count(), 3u);
  EXPECT_EQ(cache.value("漢字", 2), "one");
  EXPECT_EQ(cache.value("漢字", 3), "two");
  EXPECT_EQ(cache.value("が", 1), "replaced");
  EXPECT_EQ(cache.value("漢字", 4), std::nullopt);
}

TEST(RecentCandidates, CopiesShareNothing) {
  // Held by pointer so that the original can be destroyed before the copy is used; an index still
  // pointing into the original's list would then dangle.
  auto original = std::make_unique<RecentCandidates<int>>(2);
  original->remember(1, "A", 1);
  original->remember(2, "B", 1);
  RecentCandidates<int> copy = *original;
  original->remember(3, "C", 1);
  original.reset();
  copy.remember(4, "A", 1); // A again: B is now the oldest
  copy.remember(5, "D", 1);
  EXPECT_EQ(stored(copy, {"A", "B", "C", "D"}), (std::vector<std::string>{"A", "D"}));

  RecentCandidates<int> assigned(1);
  assigned = copy;
  // Assignment takes over the limit of 2 along with the entries, so D survives beside E despite
  // the limit of 1 given at construction.
  assigned.remember(6, "E", 1);
  EXPECT_EQ(stored(assigned, {"A", "D", "E"}), (std::vector<std::string>{"D", "E"}));
  EXPECT_EQ(stored(copy, {"A", "D", "E"}), (std::vector<std::string>{"A", "D"}));

  RecentCandidates<int> moved = std::move(assigned);
  // Evicting D here needs an index that still matches the list after the move.
  moved.remember(7, "F", 1);
  EXPECT_EQ(stored(moved, {"D", "E", "F"}), (std::vector<std::string>{"E", "F"}));
}

} // namespace
} // namespace tessel
