/*
 * Checks the translation of old page numbers for both flows and that the page groups fit together.
 * One sweep over the current pages compares the group predicates with the dot groups, which are
 * defined separately and could drift apart when a page is added.
 */
#include "TesselCore/appstate/OnboardingPages.h"

#include <gtest/gtest.h>

#include <limits>

namespace tessel {
namespace {

namespace Pages = OnboardingPages;

TEST(OnboardingPages, SavedPagesOfEarlierFlows) {
  constexpr auto min = std::numeric_limits<std::int64_t>::min();
  constexpr auto max = std::numeric_limits<std::int64_t>::max();
  // Each row holds an old number and its result in the first and second flow. Number 5 shows the
  // difference: it is past the end of the first flow and gives welcome, but it is the last page of
  // the second and gives switchTry.
  const struct {
    std::int64_t old;
    std::int64_t first;
    std::int64_t second;
  } cases[] = {
      {0, Pages::add, Pages::welcome},       {1, Pages::fullAccess, Pages::add},
      {2, Pages::paste, Pages::fullAccess},  {3, Pages::switchTry, Pages::paste},
      {4, Pages::switchTry, Pages::look},    {5, Pages::welcome, Pages::switchTry},
      {6, Pages::welcome, Pages::welcome},   {-1, Pages::welcome, Pages::welcome},
      {min, Pages::welcome, Pages::welcome}, {max, Pages::welcome, Pages::welcome},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Pages::migrate(c.old), c.first) << c.old;
    EXPECT_EQ(Pages::migrateV2(c.old), c.second) << c.old;
  }
}

TEST(OnboardingPages, GroupsCoverThePagesOnce) {
  ASSERT_EQ(Pages::dotGroups.size(), 2U);
  EXPECT_TRUE(Pages::dotGroups[0].contains(Pages::fullAccess));
  EXPECT_TRUE(Pages::dotGroups[1].contains(Pages::practice));
  for (std::int64_t page = 0; page < Pages::count; ++page) {
    const bool inSettings = Pages::isSettingsPage(page);
    const bool inMake = Pages::isMakePage(page);
    EXPECT_FALSE(inSettings && inMake) << page;
    const bool ungrouped = page == Pages::welcome || page == Pages::switchTry;
    // A page that is in neither set must be one of the two named exceptions, so a new page left
    // out of both fails here.
    EXPECT_EQ(inSettings || inMake, !ungrouped) << page;
    // The dot groups are exactly the two sets.
    EXPECT_EQ(Pages::dotGroups[0].contains(page), inSettings) << page;
    EXPECT_EQ(Pages::dotGroups[1].contains(page), inMake) << page;
  }
  // The last page and the count are separate constants; this ties them together as 8 + 1 = 9.
  EXPECT_EQ(Pages::switchTry + 1, Pages::count);
}

} // namespace
} // namespace tessel
