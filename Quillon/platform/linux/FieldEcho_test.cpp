#include "Quillon/platform/linux/FieldEcho.h"

#include <gtest/gtest.h>

namespace quillon {
namespace {

TEST(FieldEcho, ConfirmsKeysByPlaceAndContentHoweverTheReportsAreCut) {
  // "日本語😀あい" typed at offset 5: keys 0..5; the emoji is one scalar but two UTF-16 units.
  const struct {
    const char* what;
    std::vector<std::pair<std::size_t, std::string>> reports;
    std::size_t handled;
    std::optional<std::size_t> wrongKey;
  } cases[] = {
      {"nothing reported", {}, 0, std::nullopt},
      {"one key a report", {{5, "日"}, {6, "本"}}, 2, std::nullopt},
      {"several keys in one report", {{5, "日本語"}}, 3, std::nullopt},
      {"a later report vouches for the keys before it", {{7, "語😀"}}, 4, std::nullopt},
      {"offsets in scalars past the emoji", {{5, "日本語😀"}, {9, "あい"}}, 6, std::nullopt},
      {"offsets in UTF-16 units past the emoji", {{5, "日本語😀"}, {10, "あい"}}, 6, std::nullopt},
      {"someone else's insertion before the text", {{0, "x"}, {4, "日"}}, 0, std::nullopt},
      {"past the text", {{11, "x"}}, 0, std::nullopt},
      {"a report that runs past the text's end is not the keys' alone",
       {{9, "あいう"}},
       0,
       std::nullopt},
      {"another character in the next key's place confirms nothing",
       {{5, "日本"}, {7, "本"}},
       2,
       2},
      {"another character further on is someone else's", {{5, "日"}, {8, "x"}}, 1, std::nullopt},
      {"a merged report with another character confirms none of it", {{5, "日x語"}}, 0, 1},
      {"an empty report", {{5, ""}}, 0, std::nullopt},
  };
  for (const auto& testCase : cases) {
    SCOPED_TRACE(testCase.what);
    FieldEcho echo("日本語😀あい", 5);
    EXPECT_EQ(echo.size(), 6u);
    for (const auto& [offset, text] : testCase.reports) {
      echo.inserted(offset, text);
    }
    EXPECT_EQ(echo.handled(), testCase.handled);
    EXPECT_EQ(echo.wrongKey(), testCase.wrongKey);
  }
}

TEST(FieldEcho, AKeyShownAsAnotherCharacterIsHandledOnlyWhenItIsItsKeycodesPreviousOne) {
  // "github" typed at 0; each case says which key's keycode carried 'x' before.
  const struct {
    const char* what;
    std::optional<std::size_t> keyAfterX;
    std::vector<std::pair<std::size_t, std::string>> reports;
    std::size_t handled;
    std::optional<std::size_t> wrongKey;
  } cases[] = {
      // A browser's address bar completes "g" at the caret before the next key arrives.
      {"a completion at the caret", std::nullopt, {{0, "g"}, {1, "mail.com"}}, 1, 1},
      {"the key's own character after a completion",
       std::nullopt,
       {{0, "g"}, {1, "mail.com"}, {1, "i"}},
       2,
       1},
      {"the keycode's previous character", 1, {{0, "g"}, {1, "x"}}, 2, 1},
      {"the previous character inside a merged report", 2, {{0, "gixh"}}, 4, 2},
      {"another character inside a merged report", std::nullopt, {{0, "gixh"}}, 0, 2},
      // The field fills in the rest of a suggestion that the text is the start of.
      {"a completion that goes on past the text",
       std::nullopt,
       {{0, "g"}, {1, "ithub.com"}},
       1,
       std::nullopt},
      {"the keys' own reports after such a completion",
       std::nullopt,
       {{0, "g"}, {1, "ithub.com"}, {1, "ith"}},
       4,
       std::nullopt},
      {"another key's previous character", 3, {{0, "gi"}, {2, "x"}}, 2, 2},
  };
  for (const auto& testCase : cases) {
    SCOPED_TRACE(testCase.what);
    FieldEcho echo("github", 0);
    if (testCase.keyAfterX) {
      echo.previousBinding(*testCase.keyAfterX, U'x');
    }
    for (const auto& [offset, text] : testCase.reports) {
      echo.inserted(offset, text);
    }
    EXPECT_EQ(echo.handled(), testCase.handled);
    EXPECT_EQ(echo.wrongKey(), testCase.wrongKey);
  }
}

// A text typed at `start`, after the field reported these insertions, then showed these places.
FieldEcho fed(std::string_view typed, std::size_t start,
              const std::vector<std::pair<std::size_t, std::string>>& reports,
              const std::vector<std::size_t>& places) {
  FieldEcho echo(typed, start);
  for (const auto& [offset, text] : reports) {
    echo.inserted(offset, text);
  }
  for (const std::size_t place : places) {
    echo.placed(place);
  }
  return echo;
}

TEST(FieldEcho, TheFieldsPlaceConfirmsTheKeysBeforeItWhereTheReportsShowNone) {
  // "日本語😀あい" typed at offset 5, into fields whose reports do not show the keys: a password
  // field reports bullets, and a field that completes inline reports the completion (or
  // nothing) and selects it after the keys. Offsets end at 11 in scalars, at 12 in UTF-16 units.
  const struct {
    const char* what;
    std::vector<std::pair<std::size_t, std::string>> reports;
    std::vector<std::size_t> places;
    std::size_t handled;
  } cases[] = {
      {"bullets reported, the caret after two keys", {{5, "••"}}, {7}, 2},
      {"the caret at the text's start", {}, {5}, 0},
      {"the caret before the text or past it", {}, {3, 13}, 0},
      {"a selected completion starts after the first key", {{5, "日本語の"}}, {6}, 1},
      // 9 is inside the emoji in UTF-16 units.
      {"past the emoji in scalars", {}, {9}, 4},
      // 10 is past あ in scalars, past the emoji in UTF-16 units: only the emoji is sure.
      {"where the two counts differ, the fewer keys", {}, {10}, 4},
      {"the end in UTF-16 units", {}, {12}, 6},
      {"a place further back takes nothing back", {}, {11, 7}, 5},
  };
  for (const auto& testCase : cases) {
    SCOPED_TRACE(testCase.what);
    const FieldEcho echo = fed("日本語😀あい", 5, testCase.reports, testCase.places);
    EXPECT_EQ(echo.handled(), testCase.handled);
  }
}

TEST(FieldEcho, APlaceAfterTheKeysHandledTellsNothingNew) {
  FieldEcho echo("ab😀c", 3);
  EXPECT_TRUE(echo.placeKnown(3));
  EXPECT_FALSE(echo.placeKnown(4));
  echo.inserted(3, "ab😀");
  EXPECT_EQ(echo.handled(), 3u);
  EXPECT_TRUE(echo.placeKnown(6));  // in scalars
  EXPECT_TRUE(echo.placeKnown(7));  // in UTF-16 units
  EXPECT_FALSE(echo.placeKnown(5)); // where the emoji went: a place further back
}

TEST(FieldEcho, ShowsEveryKeyOnlyWhereTheReportsShowedTheTextInPlace) {
  // "abc" typed at 2.
  const struct {
    const char* what;
    std::vector<std::pair<std::size_t, std::string>> reports;
    std::vector<std::size_t> places;
    bool showsEveryKey;
  } cases[] = {
      {"every key reported", {{2, "a"}, {3, "bc"}}, {}, true},
      {"the last key vouches for those before it", {{4, "c"}}, {}, true},
      {"the last key not reported", {{2, "ab"}}, {}, false},
      {"the caret past the text, nothing reported", {}, {5}, false},
      {"bullets reported", {{2, "•••"}}, {5}, false},
      {"another character in a key's place first", {{2, "a"}, {3, "x"}, {3, "bc"}}, {}, false},
  };
  for (const auto& testCase : cases) {
    SCOPED_TRACE(testCase.what);
    const FieldEcho echo = fed("abc", 2, testCase.reports, testCase.places);
    EXPECT_EQ(echo.showsEveryKey(), testCase.showsEveryKey);
  }
}

TEST(FieldEcho, AReportOfAnEarlierKeyTakesNothingBack) {
  FieldEcho echo("abcabc", 0);
  echo.inserted(3, "abc");
  echo.inserted(0, "a");
  EXPECT_EQ(echo.handled(), 6u);
  EXPECT_EQ(echo.wrongKey(), std::nullopt);
}

} // namespace
} // namespace quillon
