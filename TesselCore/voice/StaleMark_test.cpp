/*
 * Checks which context a StaleMark keeps, where it finds its place again in the host's context,
 * and which JSON it accepts. The offset table covers the direct match at the cursor, the search
 * through the joined context, and the cases that must give no place.
 */
#include "TesselCore/voice/StaleMark.h"

#include <gtest/gtest.h>

namespace tessel {
namespace {

using Text = std::optional<std::string_view>;

TEST(StaleMark, KeepsTwentyCharactersOfContextOnEachSide) {
  // Each side has 22 characters, so the two farthest from the mark go: "01" at the front of
  // `before`, "ij" at the end of `after`.
  const StaleMark mark("今日", "0123456789abcdefghij前後", "後前0123456789abcdefghij");
  EXPECT_EQ(mark.before, "23456789abcdefghij前後");
  EXPECT_EQ(mark.after, "後前0123456789abcdefgh");
  EXPECT_EQ(mark.text, "今日");
}

TEST(StaleMark, RestoreOffset) {
  const StaleMark hello("世界", "こんにちは", "です");
  // The kept sides form the pattern "はいです", with the mark's place after its third unit. In "はいです😀"
  // the cursor stands at unit 6, as the emoji takes two, so the offset is 3 - 6 = -3.
  const StaleMark split("すごい", "はいで", "す");
  const StaleMark edgeBefore("x", "", "です");
  const StaleMark tiny("x", "a", "");
  // "abcd" occurs twice in "abcdXabcd", and an ambiguous place must give no offset.
  const StaleMark pair("x", "ab", "cd");
  const StaleMark emptyField("テキスト", "", "");
  const StaleMark noText("", "こんにちは", "です");
  const struct {
    const char* name;
    const StaleMark& mark;
    Text before, after;
    bool sawMarked;
    std::optional<std::int64_t> offset;
  } cases[] = {
      {"context around the cursor as kept", hello, "こんにちは", "です", false, 0},
      {"shorter stretches at the cursor", hello, "ちは", "で", false, 0},
      {"longer stretches at the cursor", hello, "はい、こんにちは", "ですね", false, 0},
      {"found three units back, an emoji between", split, "はいです😀", std::nullopt, false, -3},
      {"found after the cursor", split, "", "はいです", false, 3},
      {"marked text already after the place", split, "はいですごい😀", std::nullopt, false,
       std::nullopt},
      {"context found twice", pair, "abcdXabcd", std::nullopt, false, std::nullopt},
      {"a side kept empty stood at the field's start", edgeBefore, "です", "x", false, -2},
      {"...so a match further in does not count", edgeBefore, "xです", "y", false, std::nullopt},
      {"context of one unit is too short to search", tiny, "ba", "x", false, std::nullopt},
      {"no context at all", hello, std::nullopt, std::nullopt, true, std::nullopt},
      {"context not found", hello, "さようなら", "", false, std::nullopt},
      {"empty marked text", noText, "こんにちは", "です", true, std::nullopt},
      {"empty field, empty again and seen", emptyField, std::nullopt, "", true, 0},
      {"empty field, not seen", emptyField, std::nullopt, std::nullopt, false, std::nullopt},
      {"empty field, no longer empty", emptyField, "x", std::nullopt, true, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.mark.restoreOffset(c.before, c.after, c.sawMarked), c.offset);
    // An absent offset compares unequal to 0, so shouldRestore must be false both for no place and
    // for a place away from the cursor.
    EXPECT_EQ(c.mark.shouldRestore(c.before, c.after, c.sawMarked), c.offset == 0);
  }
}

TEST(StaleMark, JsonNeedsAllThreeTexts) {
  const StaleMark mark("今日", "前", "後");
  EXPECT_EQ(decodeJson<StaleMark>(*encodeJson(mark)), mark);
  // A missing key, a null and a number must each fail the whole decode, not leave an empty string.
  EXPECT_EQ(decodeJson<StaleMark>(R"({"text":"t","before":"b"})"), std::nullopt);
  EXPECT_EQ(decodeJson<StaleMark>(R"({"text":"t","before":"b","after":null})"), std::nullopt);
  EXPECT_EQ(decodeJson<StaleMark>(R"({"text":"t","before":"b","after":1})"), std::nullopt);
}

} // namespace
} // namespace tessel
