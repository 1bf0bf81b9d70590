/*
 * Checks which design represents a category: the one with the signature id, the first one as a
 * fallback, or none for an empty list. The expected values are whole designs, so a wrong name
 * fails as well as a wrong id.
 */
#include "TesselCore/look/GalleryCategory.h"

#include <gtest/gtest.h>

#include "TesselCore/testing/JsonPrinters.h"

namespace tessel {
namespace {

TEST(GalleryCategory, SignatureIsTheMatchingDesignElseTheFirst) {
  const GalleryDesign first{.id = "glow-yoichi"};
  const GalleryDesign second{.id = "glow-sakura"};
  // Shares its id with second but not its name, so the match case proves that the earlier one
  // wins.
  const GalleryDesign twin{.id = "glow-sakura", .name = "twin"};
  const struct {
    const char* what;
    std::string signatureID;
    std::vector<GalleryDesign> designs;
    std::optional<GalleryDesign> expected;
  } cases[] = {
      {"match", "glow-sakura", {first, second, twin}, second},
      {"no match", "glow-none", {first, second}, first},
      {"no designs", "glow-yoichi", {}, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const GalleryCategory category{
        .id = "glow", .name = "光る縁", .signatureID = c.signatureID, .designs = c.designs};
    EXPECT_EQ(category.signature(), c.expected);
  }
  EXPECT_EQ(GalleryCategory::mineID, "mine");
}

} // namespace
} // namespace tessel
