/*
 * Checks at compile time and at run time how enumerations turn into raw values and back. Four
 * enumerations cover the variants: text without a fallback, text with a fallback for unknown
 * texts, text with a fallback for anything, and numbers. The static_asserts exercise the tables
 * alone, while the tests go through JsonValue, where the fallback rules apply.
 */
#include "TesselCore/base/RawEnum.h"

#include <gtest/gtest.h>

namespace tessel {

enum class Fruit { apple, pear };
template <>
inline constexpr auto rawCases<Fruit> = rawTable<Fruit>({{Fruit::apple, "apple"},
                                                         {Fruit::pear, "pear"}});

enum class Ripeness { green, ripe };
// The tables and fallbacks are specialisations found by type, so each must be declared before the
// first use for its enumeration.
template <>
inline constexpr auto rawCases<Ripeness> = rawTable<Ripeness>({{Ripeness::green, "green"},
                                                               {Ripeness::ripe, "ripe"}});
template <> inline constexpr RawFallback<Ripeness> rawFallback<Ripeness>{Ripeness::green};

enum class Portion { small, large };
template <>
inline constexpr auto rawCases<Portion> = rawTable<Portion>({{Portion::small, "small"},
                                                             {Portion::large, "large"}});
template <> inline constexpr RawFallback<Portion> rawFallback<Portion>{Portion::small, true};

// The gap between 1 and 5 leaves 2 as a number that names no case.
enum class Level { low = 1, high = 5 };
template <>
inline constexpr auto rawCases<Level> = rawTable<Level, std::int64_t>({{Level::low, 1},
                                                                       {Level::high, 5}});

namespace {

static_assert(allCases<Fruit>() == std::array{Fruit::apple, Fruit::pear});
static_assert(toRaw(Fruit::pear) == "pear");
static_assert(fromRaw<Fruit>("apple") == Fruit::apple);
// Raw texts match by exact case.
static_assert(!fromRaw<Fruit>("Apple"));
static_assert(toRaw(Level::high) == 5);
static_assert(fromRaw<Level>(1) == Level::low);
static_assert(!fromRaw<Level>(2));

TEST(RawEnum, JsonReadingFollowsTheFallbackRule) {
  const Json banana = "banana";
  const Json number = 3;
  // Strict: only a raw text that names a case reads.
  EXPECT_EQ(JsonValue<Fruit>::read("pear"), Fruit::pear);
  EXPECT_FALSE(JsonValue<Fruit>::read(banana));
  EXPECT_FALSE(JsonValue<Fruit>::read(number));
  // A fallback for unknown texts; other JSON types still fail.
  EXPECT_EQ(JsonValue<Ripeness>::read(banana), Ripeness::green);
  EXPECT_EQ(JsonValue<Ripeness>::read("ripe"), Ripeness::ripe);
  EXPECT_FALSE(JsonValue<Ripeness>::read(number));
  // A fallback for anything.
  EXPECT_EQ(JsonValue<Portion>::read(number), Portion::small);
  // Even a default-constructed Json, which holds no text at all, gives the fallback here.
  EXPECT_EQ(JsonValue<Portion>::read(Json()), Portion::small);
  EXPECT_EQ(JsonValue<Portion>::read("large"), Portion::large);
}

TEST(RawEnum, NumericEnumerationsReadAndWriteNumbers) {
  EXPECT_EQ(JsonValue<Level>::write(Level::high), Json(5));
  EXPECT_EQ(JsonValue<Level>::read(Json(5)), Level::high);
  // A floating-point 5.0 reads as the integer 5, whereas the text "5" below is refused.
  EXPECT_EQ(JsonValue<Level>::read(Json(5.0)), Level::high);
  EXPECT_FALSE(JsonValue<Level>::read(Json(2)));
  EXPECT_FALSE(JsonValue<Level>::read(Json("5")));
  EXPECT_EQ(JsonValue<Fruit>::write(Fruit::apple), Json("apple"));
}

} // namespace
} // namespace tessel
