#include "TesselCore/input/CursorOffsets.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>

namespace tessel {
namespace {

constexpr int mostNegative = std::numeric_limits<int>::min();
constexpr int mostPositive = std::numeric_limits<int>::max();

TEST(CursorOffsets, HorizontalCountsUtf16UnitsOfThePassedCharacters) {
  const struct {
    int chars;
    std::optional<std::string_view> before;
    std::optional<std::string_view> after;
    std::int64_t offset;
  } cases[] = {
      {0, "abc", "def", 0},
      {-2, "a😀", std::nullopt, -3},
      {-2, std::nullopt, "xy", -2},
      {-1, "か\u3099", "", -2}, // one character of two units
      {2, "", "👍🏽x", 5},
      {3, "", "ab", 3},
      {-5, "a😀", "", -6},
      {mostNegative, "ab", "", -2147483648LL},
      {mostPositive, "", "😀", 2147483648LL},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(CursorOffsets::horizontal(c.chars, c.before, c.after), c.offset)
        << c.chars << " " << c.before.value_or("(none)") << "|" << c.after.value_or("(none)");
  }
}

TEST(CursorOffsets, VerticalKeepsTheColumnAndStopsAtTheEdges) {
  const struct {
    int lines;
    std::optional<std::string_view> before;
    std::optional<std::string_view> after;
    std::optional<std::int64_t> offset;
  } cases[] = {
      {0, "ab", "cd", 0},
      {-1, "ab\ncde", "f", -4},      // column 3 lands at the end of "ab"
      {-1, "abcd\nxy", "", -5},      // column 2 of "abcd"
      {1, "abcd", "\nxy\nzzzzz", 3}, // end of "xy"
      {2, "abcd", "\nxy\nzzzzz", 8}, // the column stays 4 on the third line
      {-1, "a😀b\n😀", "", -6},        // column 1, after the a: passes 😀, b, the break and 😀
      {-1, "abc", "\ndef", std::nullopt}, // no line above
      {1, "abc\nde", "f", std::nullopt},  // no line below
      {1, "abc", "", std::nullopt},
      {-1, std::nullopt, std::nullopt, std::nullopt},
      {1, "ab", "\r\ncd", std::nullopt}, // a CR LF pair is one character, not "\n"
      {-2, "a\nb\nc", "", -4},
      {mostNegative, "a\nb", "", std::nullopt},
      {mostPositive, "", "a\nb", std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(CursorOffsets::vertical(c.lines, c.before, c.after), c.offset)
        << c.lines << " " << c.before.value_or("(none)") << "|" << c.after.value_or("(none)");
  }
}

} // namespace
} // namespace tessel
