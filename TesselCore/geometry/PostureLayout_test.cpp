/*
 * Checks how posture layouts survive JSON, how their width and height scales depend on each other,
 * and how bar items and builder postures are decoded. Most tests run a table of cases through one
 * call, with the input as the trace so that a failure names its case. Throughout, an absent field
 * is kept apart from one that is present but false or empty.
 */
#include "TesselCore/geometry/PostureLayout.h"

#include <gtest/gtest.h>

#include <cmath>

#include "TesselCore/geometry/BuilderPosture.h"
#include "TesselCore/testing/JsonPrinters.h"

namespace tessel {
namespace {

using Kind = BarItem::Kind;

// An expected PostureLayout{} means that decoding succeeded with every field lost, while nullopt
// means that the whole value was refused. The enum members differ from the rest: an unknown string
// such as "sparkles" or "zigzag" still yields a value, and only a wrong type such as 3 leaves the
// field absent. For qwerty a boolean is also accepted, true giving split and false giving each.
TEST(PostureLayout, ReadsEachMemberOnItsOwnAndFailsOnlyForANonObject) {
  const struct {
    const char* json;
    std::optional<PostureLayout> expected;
  } cases[] = {
      {R"({})", PostureLayout{}},
      {R"({"side":"up","keyScale":1.1,"twoHands":true})",
       PostureLayout{.keyScale = 1.1, .twoHands = true}},
      {R"({"keyScale":"big","keyHeightScale":null,"fullWidth":1,"fullAlphabet":false})",
       PostureLayout{.fullAlphabet = false}},
      {R"({"sideContent":"sparkles"})", PostureLayout{.sideContent = LeftSide::keys}},
      {R"({"sideContent":"clips","side":"left"})",
       PostureLayout{.side = PanelSide::left, .sideContent = LeftSide::clips}},
      {R"({"sideContent":3,"fullWidth":true})", PostureLayout{.fullWidth = true}},
      {R"({"qwerty":true})", PostureLayout{.qwerty = TwoHandsQwerty::split}},
      {R"({"qwerty":false})", PostureLayout{.qwerty = TwoHandsQwerty::each}},
      {R"({"qwerty":"zigzag"})", PostureLayout{.qwerty = TwoHandsQwerty::each}},
      {R"({"qwerty":"wide"})", PostureLayout{.qwerty = TwoHandsQwerty::wide}},
      {R"({"qwerty":2})", PostureLayout{}},
      {R"({"bar":[{"kind":"mic","column":0.5},{"column":3,"kind":"paste"}]})",
       PostureLayout{.bar = std::vector<BarItem>{{Kind::mic, 0.5}, {Kind::paste, 3}}}},
      {R"({"bar":[],"keyScale":0.9})",
       PostureLayout{.keyScale = 0.9, .bar = std::vector<BarItem>{}}},
      // One bad item loses the whole bar, and only the bar.
      {R"({"bar":[{"kind":"mic","column":0.5},{"kind":"pen","column":1}],"twoHands":false})",
       PostureLayout{.twoHands = false}},
      {R"({"bar":[{"kind":"mic"}]})", PostureLayout{}},
      {R"({"bar":{"kind":"mic","column":1}})", PostureLayout{}},
      {R"([])", std::nullopt},
      {R"("closed")", std::nullopt},
      {R"(null)", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.json);
    EXPECT_EQ(decodeJson<PostureLayout>(c.json), c.expected);
  }
}

TEST(PostureLayout, WritesOnlyPresentFieldsAndReadsThemBack) {
  EXPECT_EQ(encodeJson(PostureLayout{}), "{}");

  // Every field is set, and fullAlphabet to false, so the text also shows that a present false is
  // written.
  const PostureLayout full{
      .keyScale = 1.1,
      .keyHeightScale = 0.95,
      .fullWidth = true,
      .side = PanelSide::left,
      .twoHands = true,
      .sideContent = LeftSide::numbers,
      .bar = std::vector<BarItem>{{Kind::paste, 2.25}},
      .qwerty = TwoHandsQwerty::wide,
      .fullAlphabet = false,
  };
  const auto text = encodeJson(full);
  // Stops the test before an empty optional would be dereferenced.
  ASSERT_TRUE(text);
  // The comparison is exact, so it also fixes the member order: alphabetical, not the order of
  // declaration.
  EXPECT_EQ(*text, R"({"bar":[{"column":2.25,"kind":"paste"}],"fullAlphabet":false,)"
                   R"("fullWidth":true,"keyHeightScale":0.95,"keyScale":1.1,"qwerty":"wide",)"
                   R"("side":"left","sideContent":"numbers","twoHands":true})");
  EXPECT_EQ(decodeJson<PostureLayout>(*text), full);
}

// Unlike a posture layout, a bar item fails as a whole when either member is bad. Unknown members
// are ignored, a negative column is accepted, kinds are case-sensitive and a number in quotes is
// not converted.
TEST(BarItem, NeedsAKnownKindAndAColumn) {
  const struct {
    const char* json;
    std::optional<BarItem> expected;
  } cases[] = {
      {R"({"kind":"mic","column":1})", BarItem{Kind::mic, 1}},
      {R"({"kind":"paste","column":-0.5,"extra":true})", BarItem{Kind::paste, -0.5}},
      {R"({"kind":"mic"})", std::nullopt},
      {R"({"column":1})", std::nullopt},
      {R"({"kind":"Mic","column":1})", std::nullopt},
      {R"({"kind":"mic","column":"1"})", std::nullopt},
      {R"({"kind":null,"column":1})", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.json);
    EXPECT_EQ(decodeJson<BarItem>(c.json), c.expected);
  }
}

// Both ends of the range belong to it, and infinities go to the nearer end, whereas NaN goes to
// the lowest.
TEST(PostureLayout, ScalesAreClampedToTheKeyScaleRange) {
  const struct {
    double scale;
    double expected;
  } cases[] = {{2.0, 1.25},  {0.5, 0.75},  {std::nan(""), 0.75}, {1.1, 1.1},
               {0.75, 0.75}, {1.25, 1.25}, {-INFINITY, 0.75},    {INFINITY, 1.25}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.scale);
    EXPECT_EQ(PostureLayout::clampedScale(c.scale), c.expected);
  }
}

TEST(PostureLayout, WidthScaleKeepsTheResolvedHeightScale) {
  PostureLayout layout{.keyScale = 1.1};
  EXPECT_FALSE(layout.isEmpty());
  EXPECT_EQ(layout.resolvedHeightScale(), 1.1);
  // The height followed the width at 1.1, so it has to be stored by itself once the width returns
  // to 1.
  layout.setWidthScale(1);
  EXPECT_EQ(layout, (PostureLayout{.keyHeightScale = 1.1}));
  EXPECT_EQ(layout.resolvedHeightScale(), 1.1);
  // Width and height agree again at 1.1, so the separate height scale is dropped.
  layout.setWidthScale(1.1);
  EXPECT_EQ(layout, (PostureLayout{.keyScale = 1.1}));
  layout.setWidthScale(1);
  // The step before left a stored height of 1.1; setting it to the default of 1 removes the last
  // field.
  layout.setHeightScale(1);
  EXPECT_TRUE(layout.isEmpty());
  EXPECT_EQ(layout.resolvedHeightScale(), 1);

  PostureLayout height{.keyScale = 1.1};
  height.setHeightScale(1.1);
  EXPECT_EQ(height, (PostureLayout{.keyScale = 1.1}));
  // A height that differs from the width is stored and leaves keyScale alone.
  height.setHeightScale(0.9);
  EXPECT_EQ(height, (PostureLayout{.keyScale = 1.1, .keyHeightScale = 0.9}));
  EXPECT_EQ(height.resolvedHeightScale(), 0.9);
  // An empty bar is a present choice of no buttons, not a missing one.
  EXPECT_FALSE((PostureLayout{.bar = std::vector<BarItem>{}}).isEmpty());
}

// The first argument tells whether the device is open and the second whether it is landscape,
// which makes no difference while closed.
TEST(BuilderPosture, FollowsTheFoldAndTheOrientation) {
  EXPECT_EQ(builderPosture(false, true), BuilderPosture::closed);
  EXPECT_EQ(builderPosture(false, false), BuilderPosture::closed);
  EXPECT_EQ(builderPosture(true, true), BuilderPosture::openLandscape);
  EXPECT_EQ(builderPosture(true, false), BuilderPosture::openPortrait);
  EXPECT_FALSE(isOpen(BuilderPosture::closed));
  EXPECT_TRUE(isOpen(BuilderPosture::openPortrait));
  EXPECT_TRUE(isOpen(BuilderPosture::openLandscape));
  EXPECT_EQ(fromRaw<BuilderPosture>("openPortrait"), BuilderPosture::openPortrait);
  // Raw names are case-sensitive.
  EXPECT_EQ(fromRaw<BuilderPosture>("Closed"), std::nullopt);
}

} // namespace
} // namespace tessel
