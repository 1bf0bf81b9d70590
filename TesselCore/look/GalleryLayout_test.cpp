/*
 * Checks the layout part of a gallery design: its forgiving JSON form, its two predicates, and the
 * way it is laid over a posture layout. Most of the cases concern the scales, where clamping and
 * the short stored form of width and height act together. Whole PostureLayout values are compared,
 * so a field changed by mistake fails a case too.
 */
#include "TesselCore/look/GalleryLayout.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "TesselCore/testing/JsonPrinters.h"

namespace tessel {
namespace {

// An unknown side such as "up" is expected to be absent, while an unknown sideContent text such as
// "sparkle" is expected to read as LeftSide::keys. An array or a bare text in place of the object
// gives the empty layout.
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
  // Absent fields are left out of the object, not written as null.
  EXPECT_EQ(encodeJson(GalleryLayout{}), "{}");
}

TEST(GalleryLayout, EmptyAndOpenOnly) {
  // A present value counts as an override even when it equals the usual one: twoHands false and
  // keyScale 1.0 both make the layout non-empty. Only twoHands true makes it openOnly.
  const struct {
    GalleryLayout layout;
    bool isEmpty;
    bool openOnly;
  } cases[] = {
      {GalleryLayout{}, true, false},
      {GalleryLayout{.twoHands = false}, false, false},
      {GalleryLayout{.twoHands = true}, false, true},
      {GalleryLayout{.side = PanelSide::left}, false, false},
      {GalleryLayout{.keyScale = 1.0}, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.layout));
    EXPECT_EQ(c.layout.isEmpty(), c.isEmpty);
    EXPECT_EQ(c.layout.openOnly(), c.openOnly);
  }
}

TEST(GalleryLayout, AppliedLaysTheOverridesOverAPostureLayout) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const std::vector<BarItem> bar{BarItem{.kind = BarItem::Kind::paste, .column = 2}};
  // Width 1.4 and height 0.5 lie outside the range that clamping allows, 0.75 and 1.25 being the
  // limits seen in the cases below. They come through unchanged only when the layout has no scale
  // of its own. The bar and qwerty values have no counterpart in GalleryLayout and must always
  // survive.
  const PostureLayout busy{.keyScale = 1.4,
                           .keyHeightScale = 0.5,
                           .fullWidth = true,
                           .side = PanelSide::right,
                           .twoHands = false,
                           .sideContent = LeftSide::emoji,
                           .bar = bar,
                           .qwerty = TwoHandsQwerty::wide,
                           .fullAlphabet = true};
  // Two traces for the scales: width 1.3 over an empty posture is clamped to 1.25, and the old
  // height 1 is now stored because it differs from the width. Width 1.0 over a posture of 0.9 is
  // stored as absent, and height 0.9 is stored because it differs from 1. For NaN the lowest scale
  // 0.75 is expected; a NaN left in the result would fail the comparison, as NaN equals nothing.
  const struct {
    const char* what;
    GalleryLayout layout;
    PostureLayout posture;
    bool includingTwoHands;
    PostureLayout expected;
  } cases[] = {
      {"no scale keeps the posture's, unclamped", GalleryLayout{.side = PanelSide::left}, busy,
       false,
       PostureLayout{.keyScale = 1.4,
                     .keyHeightScale = 0.5,
                     .fullWidth = true,
                     .side = PanelSide::left,
                     .twoHands = false,
                     .sideContent = LeftSide::emoji,
                     .bar = bar,
                     .qwerty = TwoHandsQwerty::wide,
                     .fullAlphabet = true}},
      {"width 1.3 is clamped, the height keeps its old 1",
       GalleryLayout{.keyScale = 1.3},
       {},
       false,
       PostureLayout{.keyScale = 1.25, .keyHeightScale = 1.0}},
      {"width 1 over 0.9 keeps the height 0.9", GalleryLayout{.keyScale = 1.0},
       PostureLayout{.keyScale = 0.9}, false, PostureLayout{.keyHeightScale = 0.9}},
      {"height 1.1 alone",
       GalleryLayout{.keyHeightScale = 1.1},
       {},
       false,
       PostureLayout{.keyHeightScale = 1.1}},
      {"height alone over a width", GalleryLayout{.keyHeightScale = 1.0},
       PostureLayout{.keyScale = 1.1}, false,
       PostureLayout{.keyScale = 1.1, .keyHeightScale = 1.0}},
      {"the posture's scales are clamped once the layout has one",
       GalleryLayout{.keyHeightScale = 0.8}, busy, false,
       [&] {
         PostureLayout expected = busy;
         // The layout gives only a height, yet the posture's width 1.4 is brought down to 1.25 as
         // well, since one scale in the layout causes both to be worked out again.
         expected.keyScale = 1.25;
         // 0.8 is within the range and differs from the width 1.25, so it is stored as it is.
         expected.keyHeightScale = 0.8;
         return expected;
       }()},
      {"equal width and height store the width only",
       GalleryLayout{.keyScale = 1.1, .keyHeightScale = 1.1},
       {},
       false,
       PostureLayout{.keyScale = 1.1}},
      {"NaN width becomes the lowest",
       GalleryLayout{.keyScale = nan},
       {},
       false,
       PostureLayout{.keyScale = 0.75, .keyHeightScale = 1.0}},
      {"NaN height becomes the lowest",
       GalleryLayout{.keyHeightScale = nan},
       {},
       false,
       PostureLayout{.keyHeightScale = 0.75}},
      {"two hands without the flag stay the posture's",
       GalleryLayout{.sideContent = LeftSide::clips,
                     .twoHands = true,
                     .fullAlphabet = false,
                     .fullWidth = false},
       busy, false,
       PostureLayout{.keyScale = 1.4,
                     .keyHeightScale = 0.5,
                     .fullWidth = false,
                     .side = PanelSide::right,
                     .twoHands = false,
                     .sideContent = LeftSide::clips,
                     .bar = bar,
                     .qwerty = TwoHandsQwerty::wide,
                     .fullAlphabet = false}},
      {"two hands with the flag", GalleryLayout{.twoHands = true}, busy, true,
       [&] {
         PostureLayout expected = busy;
         // With the flag set, the layout's true replaces the posture's false; the case before it,
         // without the flag, keeps false.
         expected.twoHands = true;
         return expected;
       }()},
      {"absent two hands with the flag", GalleryLayout{.side = PanelSide::left},
       PostureLayout{.twoHands = true}, true,
       PostureLayout{.side = PanelSide::left, .twoHands = true}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(c.layout.applied(c.posture, c.includingTwoHands), c.expected);
  }
}

} // namespace
} // namespace tessel
