#include "TesselCore/geometry/PostureLayout.h"

#include <gtest/gtest.h>

#include "TesselCore/testing/JsonPrinters.h"

namespace tessel {
namespace {

using Kind = BarItem::Kind;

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
  ASSERT_TRUE(text);
  EXPECT_EQ(*text, R"({"bar":[{"column":2.25,"kind":"paste"}],"fullAlphabet":false,)"
                   R"("fullWidth":true,"keyHeightScale":0.95,"keyScale":1.1,"qwerty":"wide",)"
                   R"("side":"left","sideContent":"numbers","twoHands":true})");
  EXPECT_EQ(decodeJson<PostureLayout>(*text), full);
}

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

} // namespace
} // namespace tessel
