#include "TesselCore/relay/TypingOp.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>

#include "TesselCore/base/Canonical.h"
#include "TesselCore/base/Graphemes.h"
#include "TesselCore/relay/Printers_test.h"

namespace tessel::MacRelay {
namespace {

TypingOp text(std::string value) {
  return {TypingOp::Text{std::move(value)}};
}
TypingOp key(std::string name) {
  return {TypingOp::Key{std::move(name)}};
}
const TypingOp left = key("left");
const TypingOp right = key("right");
const TypingOp del = key("delete");
const TypingOp ret = key("return");

TEST(TypingOps, TurnsEditsIntoKeysAndText) {
  const struct {
    const char* oldText;
    std::int64_t oldCaret;
    const char* newText;
    std::int64_t newCaret;
    std::vector<TypingOp> expected;
  } cases[] = {
      {"abc", 3, "abc", 1, {left, left}},
      {"abc", 1, "abc", 3, {right, right}},
      {"ab", 2, "abX", 3, {text("X")}},
      {"abc", 3, "ab", 2, {del}},
      {"hello", 5, "help", 4, {del, del, text("p")}},
      {"abc", 1, "aXbc", 2, {text("X")}},
      {"ab", 1, "a\nb", 2, {ret}},
      {"abc", 0, "abcX", 4, {right, right, right, del, del, del, text("abcX")}},
      {"", 0, "a\r\nb\nc\r", 6, {text("a"), ret, text("b"), ret, text("c\r")}},
      {"x", 1, "x\n\n", 3, {ret, ret}},
      {"abc", 3, "", 0, {del, del, del}},
      // Characters are grapheme clusters: one delete removes a whole flag or family.
      {"a🇯🇵", 2, "a", 1, {del}},
      {"👨‍👩‍👧b", 1, "b", 0, {del}},
      // The common suffix never reaches back past either caret.
      {"ab", 2, "b", 0, {del, del, text("b"), left}},
      {"b", 0, "ab", 2, {right, del, text("ab")}},
      // CR LF is one line break; a carriage return before it stays typed text.
      {"x👋🏽", 2, "x👋🏽\r\r\n🇯🇵\n", 6, {text("\r"), ret, text("🇯🇵"), ret}},
      // Canonically equal texts only move the caret.
      {"か\u3099", 1, "が", 0, {left}},
      // The typed text is the new text's own form.
      {"a", 1, "aか\u3099", 2, {text("か\u3099")}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << c.oldText << "|" << c.oldCaret << " -> " << c.newText << "|" << c.newCaret);
    EXPECT_EQ(typingOps(c.oldText, c.oldCaret, c.newText, c.newCaret), c.expected);
  }
}

TEST(TypingOps, LongTextsGiveOnlyTheEdit) {
  std::string before;
  for (int line = 0; line < 4000; ++line) {
    before += "今日は👋🏽 e\u0301\r\n"; // 7 characters
  }
  constexpr std::int64_t middle = 2000 * 7;
  constexpr std::int64_t count = 4000 * 7;
  const std::size_t middleByte = before.size() / 2;
  std::string typed = before;
  typed.insert(middleByte, "が\n");
  std::string erased = before;
  erased.erase(middleByte - 2, 2); // the CR LF before the middle

  EXPECT_EQ(typingOps(before, middle, typed, middle + 2), (std::vector<TypingOp>{text("が"), ret}));
  EXPECT_EQ(typingOps(before, middle, erased, middle - 1), std::vector<TypingOp>{del});
  EXPECT_EQ(typingOps(before, count, before + "!", count + 1), std::vector<TypingOp>{text("!")});
  EXPECT_EQ(typingOps(before + "!", count + 1, before, count), std::vector<TypingOp>{del});
}

// A field's caret never lies outside its text, so each caret is first brought into its text.
TEST(TypingOps, CaretsOutsideTheirTextAreBroughtIntoIt) {
  constexpr std::int64_t billion = 1'000'000'000;
  const struct {
    const char* oldText;
    std::int64_t oldCaret;
    const char* newText;
    std::int64_t newCaret;
    std::vector<TypingOp> expected;
  } cases[] = {
      {"ab", 5, "ab", -1, {left, left}},
      {"ab", INT64_MIN, "ab", INT64_MAX, {right, right}},
      {"ab", INT64_MAX, "ab", INT64_MIN, {left, left}},
      {"abc", billion, "abc", 0, {left, left, left}},
      {"", billion, "", -billion, {}},
      {"abc", billion, "ab", billion, {del}},
      {"ab", INT64_MIN, "abX", INT64_MAX, {right, right, del, del, text("abX")}},
      {"", INT64_MIN, "x", INT64_MIN, {text("x"), left}},
      {"abc", -5, "abXc", 3, {right, right, del, del, text("abX")}},
      {"ab", INT64_MAX, "abX", INT64_MIN, {del, del, text("abX"), left, left, left}},
      {"a🇯🇵", billion, "a🇯🇵!", billion, {text("!")}},
      {"か\u3099", INT64_MAX, "が", INT64_MAX, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << c.oldText << "|" << c.oldCaret << " -> " << c.newText << "|" << c.newCaret);
    EXPECT_EQ(typingOps(c.oldText, c.oldCaret, c.newText, c.newCaret), c.expected);
  }
}

// Plays operations against a simple field of characters to check the end state.
struct Field {
  std::vector<std::string> characters;
  std::int64_t caret;

  void play(const std::vector<TypingOp>& ops) {
    for (const auto& op : ops) {
      if (const auto* typed = std::get_if<TypingOp::Text>(&op.value)) {
        for (const auto character : graphemes(typed->text)) {
          characters.insert(characters.begin() + caret++, std::string(character));
        }
      } else {
        const auto& name = std::get<TypingOp::Key>(op.value).name;
        if (name == "left") {
          caret = std::max<std::int64_t>(0, caret - 1);
        } else if (name == "right") {
          caret = std::min<std::int64_t>(static_cast<std::int64_t>(characters.size()), caret + 1);
        } else if (name == "delete" && caret > 0) {
          characters.erase(characters.begin() + --caret);
        } else if (name == "return") {
          characters.insert(characters.begin() + caret++, "\n");
        }
      }
    }
  }
  std::string text() const {
    std::string joined;
    for (const auto& c : characters) {
      joined += c;
    }
    return joined;
  }
};

TEST(TypingOps, PlayedBackLeaveTheNewTextAndCaret) {
  // Clusters of several scalars, and が in both its composed and its decomposed form.
  const char* texts[] = {"",
                         "a",
                         "ab",
                         "abc",
                         "aXc",
                         "a\nc",
                         "abcabc",
                         "ba",
                         "cab",
                         "が",
                         "aが🇯🇵",
                         "か\u3099c",
                         "👋🏽\nか\u3099"};
  for (const char* before : texts) {
    for (const char* after : texts) {
      const auto oldCount = static_cast<std::int64_t>(graphemeCount(before));
      const auto newCount = static_cast<std::int64_t>(graphemeCount(after));
      // Carets up to two past either end: the field holds its caret inside the text.
      for (std::int64_t oldCaret = -2; oldCaret <= oldCount + 2; ++oldCaret) {
        for (std::int64_t newCaret = -2; newCaret <= newCount + 2; ++newCaret) {
          SCOPED_TRACE(testing::Message()
                       << before << "|" << oldCaret << " -> " << after << "|" << newCaret);
          Field field;
          for (const auto character : graphemes(before)) {
            field.characters.emplace_back(character);
          }
          field.caret = std::clamp<std::int64_t>(oldCaret, 0, oldCount);
          field.play(typingOps(before, oldCaret, after, newCaret));
          // Characters the edit keeps stay in the form the field had them in.
          EXPECT_TRUE(canonicallyEqual(field.text(), after)) << field.text();
          EXPECT_EQ(field.caret, std::clamp<std::int64_t>(newCaret, 0, newCount));
        }
      }
    }
  }
}

} // namespace
} // namespace tessel::MacRelay
