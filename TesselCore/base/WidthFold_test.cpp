/*
 * Checks both width conversions against tables, then as inverses of each other, over the whole
 * ASCII range and from several threads at once. Expected values are exact strings, so a voiced
 * kana that splits into a base and a mark must come out in that order.
 */
#include "TesselCore/base/WidthFold.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace tessel {
namespace {

struct WidthCase {
  std::string_view from;
  std::string_view to;
};

TEST(WidthFold, ToHalfWidth) {
  const WidthCase cases[] = {
      {"ＡＢＣ１２３", "ABC123"},
      {"ａｂ\u3000ｃ", "ab c"},
      {"ガパヴ", "ｶﾞﾊﾟｳﾞ"},
      {"ヷ", "ﾜﾞ"},
      {"ァー・", "ｧｰ･"},
      {"「。、」", "｢｡､｣"},
      {"～＼￥", "~\\\u00A5"},  // the full-width yen sign narrows to U+00A5, not to a backslash
      {"がな漢字", "がな漢字"}, // hiragana and kanji have no half-width forms
      {"ｶﾞABC", "ｶﾞABC"},
      {"\xff", "\uFFFD"},
      {"", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.from));
    EXPECT_EQ(toHalfWidth(c.from), c.to);
  }
}

TEST(WidthFold, ToFullWidth) {
  // The half-width base and its sound mark must join into one character: "ｶﾞ" gives "ガ", not "カ"
  // and a separate mark.
  const WidthCase cases[] = {
      {"ABC123", "ＡＢＣ１２３"}, {"a b", "ａ\u3000ｂ"},
      {"~\\\"'", "～＼＂＇"},     {"ｶﾞﾊﾟｳﾞ", "ガパヴ"},
      {"ｶｧｰ･", "カァー・"},       {"｢｡､｣", "「。、」"},
      {"ガがＡ漢", "ガがＡ漢"},   {"", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.from));
    EXPECT_EQ(toFullWidth(c.from), c.to);
  }
}

TEST(WidthFold, RoundTripsKeyboardText) {
  // Each text keeps to a single width, since a mixed one would come back all in one form.
  const std::string_view fullWidth = "ＡＢＣ\u3000ガパ１２３ー「」";
  EXPECT_EQ(toFullWidth(toHalfWidth(fullWidth)), fullWidth);
  const std::string_view halfWidth = "ABC ｶﾞﾊﾟ123ｰ";
  EXPECT_EQ(toHalfWidth(toFullWidth(halfWidth)), halfWidth);
}

TEST(WidthFold, AsciiIsAlreadyHalfWidth) {
  // ASCII alone never reaches ICU; behind a full-width letter it does, and must come back as is.
  std::string ascii;
  // The string starts with a NUL, so a conversion that stopped there would lose everything after
  // it.
  for (int c = 0; c < 0x80; ++c) {
    ascii.push_back(static_cast<char>(c));
  }
  EXPECT_EQ(toHalfWidth(ascii), ascii);
  EXPECT_EQ(toHalfWidth("Ａ" + ascii), "A" + ascii);
}

TEST(WidthFold, ThreadsEachUseTheirOwnTransliterator) {
  // Each thread writes only its own element, and the vector is never resized, so the captured
  // references stay valid without a lock.
  std::vector<int> mismatches(4, 0);
  std::vector<std::thread> threads;
  threads.reserve(mismatches.size());
  for (auto& count : mismatches) {
    threads.emplace_back([&count] {
      for (int i = 0; i < 50; ++i) {
        count += toHalfWidth("ＡガＢ") != "AｶﾞB" ? 1 : 0;
        count += toFullWidth("AｶﾞB") != "ＡガＢ" ? 1 : 0;
      }
    });
  }
  // The counts may be read only after every thread has been joined.
  for (auto& thread : threads) {
    thread.join();
  }
  EXPECT_EQ(mismatches, std::vector<int>(4, 0));
}

} // namespace
} // namespace tessel
