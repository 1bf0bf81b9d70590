#include "TesselCore/voice/cleanup/BackReference.h"

#include <gtest/gtest.h>

namespace tessel {
namespace {

// Each reading as ICU 72's compiler reads the same back reference after as many groups.
TEST(BackReference, TakesDigitsWhileTheNumberIsBelowTheGroupsOpened) {
  const struct {
    const char16_t* escape;
    std::int32_t groupsBefore;
    std::int32_t group;
    std::int32_t end;
  } cases[] = {
      {u"\\10", 10, 10, 3},   // the tenth group
      {u"\\100", 10, 10, 3},  // the tenth group and "0"
      {u"\\10", 1, 1, 2},     // the first group and "0"
      {u"\\10", 9, 10, 3},    // a group that may open later
      {u"\\13", 12, 13, 3},   // not \1 and "3", though group 13 is not open yet
      {u"\\1", 0, 1, 2},      // a reference ahead of its group
      {u"\\1١", 10, 1, 2},    // only ASCII digits
      {u"\\123", 20, 123, 4}, // 12 is below 20: the third digit is taken too
  };
  for (const auto& c : cases) {
    const icu::UnicodeString escape(c.escape);
    const auto reference = readBackReference(escape, 0, c.groupsBefore);
    ASSERT_TRUE(reference) << c.groupsBefore;
    EXPECT_EQ(reference->group, c.group) << c.groupsBefore;
    EXPECT_EQ(reference->end, c.end) << c.groupsBefore;
  }
  EXPECT_FALSE(readBackReference(u"\\0", 0, 10)); // an octal escape
  EXPECT_FALSE(readBackReference(u"\\d", 0, 10));
  EXPECT_FALSE(readBackReference(u"\\", 0, 10));
}

} // namespace
} // namespace tessel
