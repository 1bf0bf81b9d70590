/*
 * Checks that the undo state is read strictly, as a whole or not at all, and that a full state
 * survives being written and read back. This contrasts with the look and theme inside it, which
 * accept damaged values.
 */
#include "TesselCore/look/GalleryState.h"

#include <gtest/gtest.h>

#include "TesselCore/testing/JsonPrinters.h"

namespace tessel {
namespace {

TEST(GalleryState, NeedsABaseAndFailsOnAnyUnreadableMember) {
  // An empty base object is enough, but null or an array is not. A failure deep inside also
  // counts: the number under "closed" spoils the posture layouts, then the base snapshot, then the
  // state.
  const struct {
    const char* json;
    std::optional<GalleryState> expected;
  } cases[] = {
      {R"({"base":{}})", GalleryState{}},
      {R"({"base":{"theme":{"style":"glass"}},"appliedID":"glow.yoichi"})",
       GalleryState{.base = {.theme = KeyTheme{.style = KeyStyle::glass}},
                    .appliedID = "glow.yoichi"}},
      {R"({"previous":{"look":{"key":"16.teal"}},"base":{},)"
       R"("appliedLayouts":{"closed":{"side":"left"}}})",
       GalleryState{.previous = GallerySnapshot{.look = KeyLook{.key = "16.teal"}},
                    .appliedLayouts = PostureLayouts{{"closed", {.side = PanelSide::left}}}}},
      {R"({})", std::nullopt},
      {R"({"base":null})", std::nullopt},
      {R"({"previous":{}})", std::nullopt},
      {R"({"base":[]})", std::nullopt},
      {R"({"base":{"postureLayouts":{"closed":1}}})", std::nullopt},
      {R"({"base":{},"previous":5})", std::nullopt},
      {R"({"base":{},"appliedLayouts":[]})", std::nullopt},
      {R"({"base":{},"appliedID":7})", std::nullopt},
      // The look and theme readers never fail, so snapshots keep what they can of them.
      {R"({"base":{"look":5,"theme":[]}})",
       GalleryState{.base = {.look = KeyLook{}, .theme = KeyTheme{}}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.json);
    EXPECT_EQ(decodeJson<GalleryState>(c.json), c.expected);
  }
}

TEST(GalleryState, WritesAndReadsBackEveryField) {
  const GallerySnapshot snapshot{
      .look = KeyLook{.enter = "17pro.deepblue", .text = KeyTextColor::white},
      .theme = KeyTheme{.style = KeyStyle::charcoal, .accent = "#ABCDEF"},
      .postureLayouts = PostureLayouts{{"openLandscape", {.keyScale = 1.2, .twoHands = true}}},
  };
  // previous and base hold different snapshots, so mixing up the two members in either direction
  // would be noticed.
  const GalleryState full{
      .previous = snapshot,
      .base = GallerySnapshot{.theme = KeyTheme{.palette = "nami", .draw = DrawStyle::edge}},
      .appliedLayouts = PostureLayouts{{"closed", {.fullWidth = true}}},
      .appliedID = "edge.nami",
  };
  const auto text = encodeJson(full);
  ASSERT_TRUE(text);
  EXPECT_EQ(decodeJson<GalleryState>(*text), full);
  // Shows the smallest stored form: base stays as an empty object and the absent members are left
  // out.
  EXPECT_EQ(encodeJson(GalleryState{}), R"({"base":{}})");
}

} // namespace
} // namespace tessel
