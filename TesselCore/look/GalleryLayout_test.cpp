#include "TesselCore/look/GalleryLayout.h"

#include <gtest/gtest.h>

#include "TesselCore/testing/JsonPrinters.h"

namespace tessel {
namespace {

TEST(GalleryLayout, ReadingNeverFailsAndDropsOnlyTheBadMember) {
  const struct {
    const char* json;
    GalleryLayout expected;
  } cases[] = {
      {R"({"side":"up","keyScale":"big","twoHands":true})", GalleryLayout{.twoHands = true}},
      {R"({"side":"left","keyScale":1.4,"keyHeightScale":0.5,"sideContent":"clips",)"
       R"("fullAlphabet":false,"fullWidth":true})",
       GalleryLayout{.side = PanelSide::left,
                     .keyScale = 1.4,
                     .keyHeightScale = 0.5,
                     .sideContent = LeftSide::clips,
                     .fullAlphabet = false,
                     .fullWidth = true}},
      {R"({"sideContent":"sparkle","twoHands":"yes"})",
       GalleryLayout{.sideContent = LeftSide::keys}},
      {R"([])", GalleryLayout{}},
      {R"("left")", GalleryLayout{}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.json);
    EXPECT_EQ(decodeJson<GalleryLayout>(c.json), c.expected);
  }
}

TEST(GalleryLayout, EmptyLayoutIsAnEmptyObject) {
  EXPECT_EQ(encodeJson(GalleryLayout{}), "{}");
}

} // namespace
} // namespace tessel
