#include "TesselCore/relay/TypingOp.h"

#include <gtest/gtest.h>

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
      // Canonically equal texts only move the caret.
      {"か\u3099", 1, "が", 0, {left}},
      // The typed text is the new text's own form.
      {"a", 1, "aか\u3099", 2, {text("か\u3099")}},
      // Out-of-range carets only change the moves.
      {"ab", 5, "ab", -1, {left, left, left, left, left, left}},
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
        // Test texts are ASCII, so a byte is a character.
        for (const char c : typed->text) {
          characters.insert(characters.begin() + caret++, std::string(1, c));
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
  const char* texts[] = {"", "a", "ab", "abc", "aXc", "a\nc", "abcabc", "ba", "cab"};
  for (const char* before : texts) {
    for (const char* after : texts) {
      const auto oldCount = static_cast<std::int64_t>(std::string_view(before).size());
      const auto newCount = static_cast<std::int64_t>(std::string_view(after).size());
      for (std::int64_t oldCaret = 0; oldCaret <= oldCount; ++oldCaret) {
        for (std::int64_t newCaret = 0; newCaret <= newCount; ++newCaret) {
          SCOPED_TRACE(testing::Message()
                       << before << "|" << oldCaret << " -> " << after << "|" << newCaret);
          Field field;
          for (const char c : std::string_view(before)) {
            field.characters.emplace_back(1, c);
          }
          field.caret = oldCaret;
          field.play(typingOps(before, oldCaret, after, newCaret));
          EXPECT_EQ(field.text(), after);
          EXPECT_EQ(field.caret, newCaret);
        }
      }
    }
  }
}

} // namespace
} // namespace tessel::MacRelay
