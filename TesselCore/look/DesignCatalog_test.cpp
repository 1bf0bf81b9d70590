/*
 * Checks the hand-made lists row by row and the generated categories by the rules that build them.
 * Expected ids are written out in full, so adding, renaming or moving a design must be matched by
 * a change here. The generated part is compared with the style tables and the palette catalogue:
 * each category must hold every palette once, its family in front, and a signature that can be
 * found. Hand-made and generated themes are held apart by testing which members each kind leaves
 * unset.
 */
#include "TesselCore/look/DesignCatalog.h"

#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <string>
#include <vector>

#include "TesselCore/testing/JsonPrinters.h"

namespace tessel {
namespace {

// Reduces a list to its ids in the same order, so that one comparison covers content, order and
// length and a failure prints readable text.
std::vector<std::string> idsOf(const std::vector<GalleryDesign>& designs) {
  std::vector<std::string> ids;
  for (const auto& design : designs) {
    ids.push_back(design.id);
  }
  return ids;
}

// Pins the order of both lists and then the rules for each row: unique id, texts present, empty
// layout, no look and well-formed colours.
TEST(DesignCatalog, HandMadeListsInOrder) {
  EXPECT_EQ(
      idsOf(DesignCatalog::simple()),
      (std::vector<std::string>{"simple.standard", "classic.white.plain", "classic.white.lines",
                                "classic.white.letters", "simple.black.plain", "simple.black.lines",
                                "simple.black.letters"}));
  EXPECT_EQ(idsOf(DesignCatalog::classic()),
            (std::vector<std::string>{
                "classic.white.whiteblack", "classic.cool.glass", "classic.cool.porcelain",
                "classic.cool.charcoal", "classic.cool.smoke", "classic.cool.slab",
                "classic.cool.breath", "classic.neon.cyan", "classic.neon.pink",
                "classic.neon.orange", "classic.neon.green", "classic.soft.sakura",
                "classic.soft.lavender", "classic.soft.milktea", "classic.soft.porcelainpink"}));
  // Ties the constant to the list, since the two are written separately in the header and the
  // source.
  EXPECT_EQ(DesignCatalog::simple().front().id, DesignCatalog::standardID);

  // Rows 2 to 4 of the simple list belong to the classic category.
  std::vector<std::string> simpleCategories;
  // The category cannot be told from the list, so it is compared for every row.
  for (const auto& design : DesignCatalog::simple()) {
    simpleCategories.push_back(design.category);
  }
  EXPECT_EQ(simpleCategories, (std::vector<std::string>{"simple", "classic", "classic", "classic",
                                                        "simple", "simple", "simple"}));

  // The whole text must match: a hash sign and six upper-case hex digits. "#f7f7f5" or a value
  // with alpha digits would fail.
  const std::regex colourText("#[0-9A-F]{6}");
  // Declared outside the loops so that an id used in both lists is caught as well; insert()
  // reports false for one already present.
  std::set<std::string> ids;
  for (const auto* list : {&DesignCatalog::simple(), &DesignCatalog::classic()}) {
    for (const auto& design : *list) {
      SCOPED_TRACE(design.id);
      EXPECT_TRUE(ids.insert(design.id).second);
      EXPECT_FALSE(design.name.empty());
      EXPECT_FALSE(design.note.empty());
      EXPECT_TRUE(design.layout.isEmpty());
      EXPECT_FALSE(design.look);
      // Hand-made themes name neither a palette nor a draw style, which is what sets them apart
      // from the generated ones.
      EXPECT_FALSE(design.theme.isPaletteLook());
      // A theme colour is optional, and only those that are set are checked. The first star
      // follows the pointer, the second opens the optional.
      for (const auto* colour : {&design.theme.plate, &design.theme.key, &design.theme.function,
                                 &design.theme.enter, &design.theme.text, &design.theme.enterText,
                                 &design.theme.pressed, &design.theme.accent}) {
        if (*colour) {
          EXPECT_TRUE(std::regex_match(**colour, colourText)) << **colour;
        }
      }
      // Comparing addresses works because classic() returns the same static list on each call. The
      // simple list is exempt, as it mixes two categories.
      if (list == &DesignCatalog::classic()) {
        EXPECT_EQ(design.category, "classic");
      }
    }
  }
}

// Samples a few rows by index and compares each theme with one built from just the expected
// members, so a colour set in addition shows up as well as a wrong one. Moving rows shifts these
// indexes.
TEST(DesignCatalog, HandMadeThemesHoldExactlyTheirMembers) {
  EXPECT_EQ(DesignCatalog::simple()[0].theme,
            (KeyTheme{.style = KeyStyle::standard, .face = KeyFace::standard}));
  EXPECT_EQ(DesignCatalog::simple()[3].theme, (KeyTheme{.style = KeyStyle::minimalWhite,
                                                        .shape = KeyShape::letters,
                                                        .plate = "#FFFFFF",
                                                        .enterText = "#F77E39"}));
  EXPECT_EQ(DesignCatalog::classic()[0].theme, (KeyTheme{.style = KeyStyle::minimalWhite,
                                                         .plate = "#F7F7F7",
                                                         .key = "#FAFAFA",
                                                         .function = "#ECECEC",
                                                         .enter = "#131313",
                                                         .text = "#131313",
                                                         .enterText = "#FFFFFF",
                                                         .face = KeyFace::kakuGothic}));
  EXPECT_EQ(DesignCatalog::classic()[7].theme,
            (KeyTheme{.style = KeyStyle::neonEdge, .plate = "#0B0D12", .accent = "#7CF6FF"}));
  // The one row compared as a complete design, so its name, note and category are covered along
  // with the theme.
  EXPECT_EQ(DesignCatalog::classic()[12],
            (GalleryDesign{.id = "classic.soft.lavender",
                           .name = "ラベンダー",
                           .note = "ラベンダーの地に白いキー、青い改行",
                           .category = "classic",
                           .theme = KeyTheme{.style = KeyStyle::glass,
                                             .plate = "#E8D8F2",
                                             .key = "#FFFFFF",
                                             .enter = "#A1B3F7",
                                             .face = KeyFace::maruGothic}}));
}

// Uses float_ as well as glow, because its raw text "float" differs from the name in the code and
// the id must carry the raw text.
TEST(DesignCatalog, GeneratedDesignPairsAStyleWithAPalette) {
  const auto yoichi = Palette::named("yoichi");
  // Stops the test here if the palette is unknown, before the optional is dereferenced.
  ASSERT_TRUE(yoichi);
  EXPECT_EQ(DesignCatalog::id(DrawStyle::glow, *yoichi), "glow-yoichi");
  EXPECT_EQ(DesignCatalog::id(DrawStyle::float_, *yoichi), "float-yoichi");
  EXPECT_EQ(DesignCatalog::design(DrawStyle::glow, *yoichi),
            (GalleryDesign{.id = "glow-yoichi",
                           .name = yoichi->name,
                           .note = std::string(note(DrawStyle::glow)),
                           .category = "glow",
                           .theme = KeyTheme{.palette = "yoichi", .draw = DrawStyle::glow}}));
}

// Goes through every category and design, so it covers palettes and styles added later as long as
// there are still twelve styles.
TEST(DesignCatalog, FixedHoldsTwelveStylesOfAllPalettesFamilyFirst) {
  const auto& fixed = DesignCatalog::fixed();
  // Must be fatal: the loop runs to fixed.size() and also indexes the order array of twelve, which
  // a longer list would overrun.
  ASSERT_EQ(fixed.size(), 12u);
  const auto& order = drawStyleGalleryOrder();
  for (std::size_t index = 0; index < fixed.size(); ++index) {
    const DrawStyle style = order[index];
    const GalleryCategory& category = fixed[index];
    SCOPED_TRACE(category.id);
    EXPECT_EQ(category.id, toRaw(style));
    EXPECT_EQ(category.name, name(style));
    // Builds the category afresh and compares it with the stored one, which shows that building
    // does not depend on earlier calls.
    EXPECT_EQ(category, DesignCatalog::category(style));
    // Together with the unique ids below, the equal count means that no palette is dropped or
    // repeated.
    ASSERT_EQ(category.designs.size(), Palette::all().size());
    std::set<std::string> ids;
    for (std::size_t place = 0; place < category.designs.size(); ++place) {
      const GalleryDesign& design = category.designs[place];
      EXPECT_TRUE(ids.insert(design.id).second) << design.id;
      // Four is the size of a family. An unknown family id would be skipped by category() and move
      // the later palettes up, which this comparison notices.
      if (place < 4) {
        EXPECT_EQ(design.theme.palette, family(style)[place]);
      }
      // Only palette and draw are set by a generated theme; the style stays at its default and the
      // optional members stay empty.
      EXPECT_EQ(design.theme.draw, style);
      EXPECT_EQ(design.theme.style, KeyStyle::standard);
      EXPECT_FALSE(design.theme.face);
      EXPECT_FALSE(design.theme.plate);
      EXPECT_FALSE(design.theme.shape);
    }
    // Looks up the design through signatureID, so this fails if that id names no design of the
    // category.
    const auto signature = category.signature();
    ASSERT_TRUE(signature);
    EXPECT_EQ(signature->theme.palette, family(style).front());
  }
  // Glow is second in the gallery order and yoichi is the first palette of its family.
  EXPECT_EQ(fixed[1].signatureID, "glow-yoichi");
}

// Spells out one category completely. The first four ids are fill's family; the other twenty
// follow the catalogue with those four left out, which makes 24.
TEST(DesignCatalog, FillCategoryFillOrderAndSignature) {
  const GalleryCategory fill = DesignCatalog::category(DrawStyle::fill);
  EXPECT_EQ(fill.id, "fill");
  EXPECT_EQ(fill.signatureID, "fill-obake");
  EXPECT_EQ(
      idsOf(fill.designs),
      (std::vector<std::string>{
          "fill-obake",  "fill-tsukimi",  "fill-mori",       "fill-caramel",   "fill-fuji",
          "fill-cafe",   "fill-cafeRose", "fill-asatsuyu",   "fill-aoMomo",    "fill-aoMidori",
          "fill-lemon",  "fill-sumire",   "fill-sakura",     "fill-ame",       "fill-niwa",
          "fill-uma",    "fill-mocha",    "fill-yugure",     "fill-hoshizora", "fill-nami",
          "fill-matcha", "fill-yoichi",   "fill-ichigoMilk", "fill-yukiakari"}));
  const auto signature = fill.signature();
  ASSERT_TRUE(signature);
  // The signature is the first family palette and the family comes first, so both must be the same
  // design.
  EXPECT_EQ(*signature, fill.designs.front());
}

} // namespace
} // namespace tessel
