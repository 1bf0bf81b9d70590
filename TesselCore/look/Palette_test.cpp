#include "TesselCore/look/Palette.h"

#include <gtest/gtest.h>

#include <set>

#include "TesselCore/look/DrawStyle.h"

namespace tessel {
namespace {

TEST(Palette, NamedMatchesIdsExactly) {
  const struct {
    const char* id;
    bool found;
  } cases[] = {
      {"ame", true},   {"yukiakari", true}, {"Ame", false},
      {" ame", false}, {"ame ", false},     {"", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.id);
    const auto palette = Palette::named(c.id);
    ASSERT_EQ(palette.has_value(), c.found);
    if (palette) {
      EXPECT_EQ(palette->id, c.id);
    }
  }
  EXPECT_EQ(Palette::fallback().id, "ame");
  EXPECT_EQ(Palette::all().at(9), Palette::fallback());
}

TEST(Palette, TwentyFourDistinctIds) {
  std::set<std::string> ids;
  for (const auto& palette : Palette::all()) {
    ids.insert(palette.id);
  }
  EXPECT_EQ(Palette::all().size(), 24u);
  EXPECT_EQ(ids.size(), 24u);
}

TEST(DrawStyle, RawTextsAreTheCaseNamesExactly) {
  const struct {
    const char* raw;
    std::optional<DrawStyle> expected;
  } cases[] = {
      {"fill", DrawStyle::fill}, {"float", DrawStyle::float_}, {"keycap", DrawStyle::keycap},
      {"Float", std::nullopt},   {"floats", std::nullopt},     {"", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.raw);
    EXPECT_EQ(fromRaw<DrawStyle>(c.raw), c.expected);
  }
  std::set<std::string_view> raws;
  for (const auto style : allCases<DrawStyle>()) {
    EXPECT_EQ(fromRaw<DrawStyle>(toRaw(style)), style);
    raws.insert(toRaw(style));
  }
  EXPECT_EQ(raws.size(), 12u);
}

} // namespace
} // namespace tessel
