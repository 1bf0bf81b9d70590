/*
 * Checks the report entry through tables of cases: which readings count as kana, where the entry
 * goes, how the label is inserted, how indexes map in both directions and what the URL carries.
 * The index cases run with slot 4 and again without a slot, where nothing may shift. Readings are
 * sent through url and back through reading, so the two are also tested against each other.
 */
#include "TesselCore/appstate/ReportEntry.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "TesselCore/base/Url.h"

namespace tessel {
namespace {

using Index = std::optional<std::int64_t>;

// U+3041 and U+30FF are the first and last accepted scalars, and U+3040 lies just below the range.
// Half-width kana sit in a different block and fail. A single space, Latin letter or malformed
// byte rejects a text that is otherwise kana.
TEST(ReportEntry, IsKanaCoversBothKanaBlocks) {
  const struct {
    std::string_view text;
    bool kana;
  } cases[] = {
      {"とうきょう", true}, {"トウキョウ", true}, {"ゝヽ・ー゛", true}, {"\u3041\u30FF", true},
      {"", false},          {"東京", false},      {"かa", false},       {"\u3040", false},
      {"ｶﾅ", false},        {"か な", false},     {"か\xff", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(ReportEntry::isKana(c.text), c.kana);
  }
}

// Each row without a slot breaks one condition and meets the others. The reading with U+3099 has
// three scalars, all inside the kana range, but the mark joins the character before it; that
// leaves two characters, below minReading.
TEST(ReportEntry, SlotNeedsWordsAKanaReadingAndTheSwitch) {
  const struct {
    std::int64_t words;
    std::string_view reading;
    bool enabled;
    Index slot;
  } cases[] = {
      {7, "とうきょう", true, 4},  {2, "とうきょう", true, 2},   {4, "トウキョウ", true, 4},
      {0, "とうきょう", true, {}}, {-1, "とうきょう", true, {}}, {7, "とう", true, {}},
      {7, "とう\u3099", true, {}}, // two characters
      {7, "とう京", true, {}},     {7, "とうa", true, {}},       {7, "とうきょう", false, {}},
      {1, "かなだ", true, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.reading) + " " + std::to_string(c.words));
    EXPECT_EQ(ReportEntry::slot(c.words, c.reading, c.enabled), c.slot);
  }
}

TEST(ReportEntry, DisplayInsertsTheLabelAtTheSlot) {
  const std::vector<std::string> texts = {"a", "b", "c", "d", "e"};
  using List = std::vector<std::string>;
  // Five texts allow the slots 0 to 5, and 5 appends the label. The values 6, -1 and the largest
  // integer lie outside and return the texts unchanged.
  EXPECT_EQ(ReportEntry::display(texts, 4, "!"), (List{"a", "b", "c", "d", "!", "e"}));
  EXPECT_EQ(ReportEntry::display(texts, 5, "!"), (List{"a", "b", "c", "d", "e", "!"}));
  EXPECT_EQ(ReportEntry::display(texts, 0, "!"), (List{"!", "a", "b", "c", "d", "e"}));
  EXPECT_EQ(ReportEntry::display(texts, 6, "!"), texts);
  EXPECT_EQ(ReportEntry::display(texts, -1, "!"), texts);
  EXPECT_EQ(ReportEntry::display(texts, std::nullopt, "!"), texts);
  EXPECT_EQ(ReportEntry::display(texts, std::numeric_limits<std::int64_t>::max(), "!"), texts);
  // Slot 0 is valid even for an empty list, so the label stands alone.
  EXPECT_EQ(ReportEntry::display({}, 0, "!"), List{"!"});
}

TEST(ReportEntry, IndexesAroundTheSlot) {
  const struct {
    std::int64_t shown;
    // Shown index 4 is the entry itself and has no word; from 5 on, the word is one less.
    Index word;
  } toWord[] = {{3, 3}, {4, std::nullopt}, {5, 4}, {0, 0}, {9, 8}};
  for (const auto& c : toWord) {
    EXPECT_EQ(ReportEntry::wordIndex(c.shown, 4), c.word) << c.shown;
    EXPECT_EQ(ReportEntry::wordIndex(c.shown, std::nullopt), c.shown);
  }
  const struct {
    Index word;
    // Word 4 moves to 5 to make room for the entry, while word 3 stays. An absent word stays
    // absent.
    Index shown;
  } toShown[] = {{3, 3}, {4, 5}, {0, 0}, {std::nullopt, std::nullopt}};
  for (const auto& c : toShown) {
    EXPECT_EQ(ReportEntry::shownIndex(c.word, 4), c.shown);
    EXPECT_EQ(ReportEntry::shownIndex(c.word, std::nullopt), c.word);
  }
  // Every word index survives the round trip through the shown list.
  for (std::int64_t word = 0; word < 8; ++word) {
    // A present word gives a present index, so the dereference holds. shownIndex steps over 4 here
    // (3 stays 3, 4 becomes 5), so wordIndex does not meet the entry.
    EXPECT_EQ(ReportEntry::wordIndex(*ReportEntry::shownIndex(word, 4), 4), word);
  }
  // Adding one to the largest value would overflow a signed integer, so the index is expected back
  // unchanged.
  constexpr auto top = std::numeric_limits<std::int64_t>::max();
  EXPECT_EQ(ReportEntry::shownIndex(top, 4), top);
}

TEST(ReportEntry, UrlCarriesTheFirst50CharactersOfTheReading) {
  // Each kana is three bytes in UTF-8 and each byte becomes one percent escape, so two kana give
  // six.
  EXPECT_EQ(ReportEntry::url("かな"), "tessel://report?reading=%E3%81%8B%E3%81%AA");
  std::string sixty;
  std::string fifty;
  // Both strings grow in the same loop, which makes fifty an exact prefix of sixty. The
  // alternating characters make a cut that starts one character off differ from it.
  for (int index = 0; index < 60; ++index) {
    const char* character = index % 2 == 0 ? "あ" : "カ";
    sixty += character;
    if (index < 50) {
      fifty += character;
    }
  }
  const auto url = ReportEntry::url(sixty);
  ASSERT_TRUE(url);
  EXPECT_EQ(ReportEntry::reading(*url), fifty);

  // These contain characters with a meaning of their own in a URL, so they come back intact only
  // if they are escaped on the way out. The empty reading must still give a URL, and the emoji,
  // several scalars joined into one character, must not be split.
  const std::string_view awkward[] = {"a&b=c", "100%", "+ ?#/", "", "👨‍👩‍👧"};
  for (const auto text : awkward) {
    SCOPED_TRACE(text);
    const auto encoded = ReportEntry::url(text);
    ASSERT_TRUE(encoded);
    EXPECT_EQ(ReportEntry::reading(*encoded), text);
  }
  // The byte 0xFF does not occur in UTF-8, so no URL is made.
  EXPECT_EQ(ReportEntry::url("か\xff"), std::nullopt);
}

// The rows with an absent reading have another host or scheme, differ in letter case or do not
// parse. The others are report URLs: no query, no value, another item or a bad percent escape
// gives an empty reading. Of two reading items the first wins, and path and fragment are ignored.
TEST(ReportEntry, ReadingFromOtherUrls) {
  const struct {
    std::string_view url;
    std::optional<std::string> reading;
  } cases[] = {
      {"tessel://voice?reading=abc", std::nullopt},
      {"other://report?reading=abc", std::nullopt},
      {"Tessel://report?reading=abc", std::nullopt},
      {"tessel://Report?reading=abc", std::nullopt},
      {"not a url", std::nullopt},
      {"", std::nullopt},
      {"tessel://report", ""},
      {"tessel://report?", ""},
      {"tessel://report?reading", ""},
      {"tessel://report?other=x", ""},
      {"tessel://report?reading=%zz", ""},
      {"tessel://report?x=1&reading=abc&reading=def", "abc"},
      {"tessel://report/path?reading=abc#frag", "abc"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.url);
    EXPECT_EQ(ReportEntry::reading(c.url), c.reading);
  }
}

} // namespace
} // namespace tessel
