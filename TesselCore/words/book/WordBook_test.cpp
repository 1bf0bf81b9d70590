/*
 * Checks how the book stores and changes its lists: adding one word or a batch, undoing, updating,
 * removing, accepting, dismissing, comparing and saving as JSON. Words stand newest first, and a
 * word is a duplicate when its trimmed text and normalized reading match canonically. Many changes
 * also clean up candidates and pick counters, so the tests plant neighbours that must survive as
 * well as entries that must go. Lists are often set directly, which skips the trimming and
 * duplicate checks of add.
 */
#include "TesselCore/words/book/WordBook.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tessel {
namespace {

using Row = WordBook::Row;

// t0 lies before t1, so a word's added moment tells which call made it.
const Moment t0{1000};
const Moment t1{2000};

// A book of `count` words w<index>/よみ<index>, newest (index 0) first.
WordBook bookOf(std::size_t count) {
  WordBook book;
  for (std::size_t index = 0; index < count; ++index) {
    book.words.push_back({"w" + std::to_string(index), "よみ" + std::to_string(index), t0, {}});
  }
  return book;
}

WordBook::Candidate candidate(std::string text, std::string reading) {
  return {std::move(text), std::move(reading), WordBook::Source::voice, 1, t0};
}

// ヴ, ヵ and ヶ fold to hiragana while ヷ, half-width katakana and the long mark stay. White space of
// other kinds is cut at the ends only. Spaces alone give an empty reading, which add refuses.
TEST(WordBook, NormalizedReadingFoldsKatakanaTrimsAndDropsAsciiSpacesOnly) {
  const struct {
    std::string_view reading;
    std::string_view expected;
  } cases[] = {
      {" カ ナ ", "かな"},
      {"\u3000かな\n", "かな"},
      {"か\u3000な", "か\u3000な"}, // an inner ideographic space stays
      {"ｶﾅ", "ｶﾅ"},                 // half-width katakana stay
      {"ヴ", "ゔ"},
      {"ヵヶ", "ゕゖ"},
      {"ヷ", "ヷ"},
      {"ラーメン", "らーめん"},
      {"ABC", "ABC"},
      {"  ", ""},
  };
  for (const auto& item : cases) {
    EXPECT_EQ(WordBook::normalizedReading(item.reading), item.expected) << item.reading;
  }
}

TEST(WordBook, AddTrimsTextNormalisesReadingAndRefusesDuplicates) {
  WordBook book;
  // The text loses its outer ideographic spaces but keeps its katakana; only the reading is
  // folded.
  EXPECT_TRUE(book.add("\u3000カナ\u3000", " カ ナ ", t0));
  ASSERT_EQ(book.words.size(), 1u);
  EXPECT_EQ(book.words[0], (WordBook::Word{"カナ", "かな", t0, {}}));

  EXPECT_FALSE(book.add("カナ", "かな", t1));    // same pair
  EXPECT_FALSE(book.add("カナ", "カナ", t1));    // same reading once normalised
  EXPECT_FALSE(book.add("  ", "かな", t1));      // empty text
  EXPECT_FALSE(book.add("カナ", " \u3000", t1)); // empty reading
  EXPECT_TRUE(book.add("カナ", "かなー", t1));   // another reading: a second word, first
  ASSERT_EQ(book.words.size(), 2u);
  EXPECT_EQ(book.words[0].reading, "かなー");
  EXPECT_TRUE(book.has("カナ"));
  // has compares the text as given, without the trimming that add does.
  EXPECT_FALSE(book.has(" カナ"));
}

TEST(WordBook, AddComparesCanonically) {
  WordBook book;
  ASSERT_TRUE(book.add("が", "が", t0));
  // か followed by the combining mark U+3099 is canonically the same as が, so this is a duplicate.
  EXPECT_FALSE(book.add("か\u3099", "か\u3099", t1));
  EXPECT_TRUE(book.has("か\u3099"));
  EXPECT_EQ(book.words[0].text, "が"); // stored as first given
}

TEST(WordBook, AddAtTheLimitDropsTheOldestWord) {
  auto book = bookOf(WordBook::maxWords);
  EXPECT_TRUE(book.add("新語", "しんご", t1));
  ASSERT_EQ(book.words.size(), WordBook::maxWords);
  EXPECT_EQ(book.words.front().text, "新語");
  // The full book ended with w4999. The new word goes in at the front and pushes that one off the
  // end.
  EXPECT_EQ(book.words.back().text, "w4998");
}

TEST(WordBook, AddForgetsCandidatesAndPickCountersOfTheText) {
  WordBook book;
  book.candidates = {candidate("東京", "とうきょう"), candidate("東京", "ひがしきょう"),
                     candidate("大阪", "おおさか")};
  book.picks = {{"とうきょう\t東京", 2}, {"とうきょう\t東京都", 1}, {"ときょう\t東京", 1}};
  book.dismissed = {"ひがしきょう\t東京"};
  book.lastBatch = "b";
  EXPECT_TRUE(book.add("東京", "とうきょう", t0));
  // Both 東京 candidates go, as candidates are matched by text whatever their reading.
  ASSERT_EQ(book.candidates.size(), 1u);
  EXPECT_EQ(book.candidates[0].text, "大阪");
  // A counter goes when the whole text after the tab matches. 東京都 merely begins with 東京 and stays.
  EXPECT_EQ(book.picks, (WordBook::Picks{{"とうきょう\t東京都", 1}}));
  // A single add leaves the dismissed pairs and the name of the last batch as they were.
  EXPECT_EQ(book.dismissed.size(), 1u);
  EXPECT_EQ(book.lastBatch, "b");
}

TEST(WordBook, AddBatchIsAllOrNothing) {
  std::vector<Row> tenNew;
  for (int index = 0; index < 10; ++index) {
    tenNew.push_back({"新" + std::to_string(index), "しん"});
  }
  // Leaves room for five words.
  auto full = bookOf(4995);
  full.lastBatch = "before";
  const auto unchanged = full;
  // Ten new words do not fit in five places. The comparison with the copy shows that no row went
  // in and that lastBatch kept its value.
  EXPECT_FALSE(full.addBatch(tenNew, "b1", t1));
  EXPECT_EQ(full, unchanged);

  std::vector<Row> halfNew(tenNew.begin(), tenNew.begin() + 5);
  for (int index = 0; index < 5; ++index) {
    halfNew.push_back({"w" + std::to_string(index), "よみ" + std::to_string(index)});
  }
  // Ten rows again, but five are already in the book and need no room, so the other five fill it
  // exactly to the limit.
  EXPECT_TRUE(full.addBatch(halfNew, "b1", t1));
  EXPECT_EQ(full.words.size(), WordBook::maxWords);
  // A batch goes in front as a block and keeps its row order, so 新0 comes before 新4.
  EXPECT_EQ(full.words[0], (WordBook::Word{"新0", "しん", t1, "b1"}));
  EXPECT_EQ(full.words[4].text, "新4");
  EXPECT_EQ(full.lastBatch, "b1");
  EXPECT_EQ(full.count("b1"), 5u);
}

TEST(WordBook, AddBatchSkipsRepeatsAndEmptyRowsAndDropsCandidatesOfNewTexts) {
  WordBook book;
  book.candidates = {candidate("猫", "ねこ"), candidate("犬", "いぬ")};
  // The second row becomes the first one after trimming and folding, and the last two lack a text
  // or a reading. Skipped rows do not make the call fail.
  EXPECT_TRUE(
      book.addBatch({{"猫", "ねこ"}, {" 猫\u3000", " ネコ"}, {"", "から"}, {"空", ""}}, "b", t0));
  ASSERT_EQ(book.words.size(), 1u);
  ASSERT_EQ(book.candidates.size(), 1u);
  EXPECT_EQ(book.candidates[0].text, "犬");

  // Nothing new still names the batch.
  EXPECT_TRUE(book.addBatch({{"猫", "ねこ"}}, "again", t1));
  EXPECT_EQ(book.lastBatch, "again");
  EXPECT_EQ(book.words.size(), 1u);
}

TEST(WordBook, UndoBatchRemovesItsWordsEvenAfterUpdate) {
  WordBook book;
  ASSERT_TRUE(book.add("単独", "たんどく", t0));
  ASSERT_TRUE(book.addBatch({{"甲", "こう"}, {"乙", "おつ"}}, "b", t1));
  // The batch stands before 単独 in row order, so the first word is 甲. The update must keep its
  // added moment and batch name, or the undo below would miss it.
  ASSERT_TRUE(book.update(book.words[0], "丙", "へい"));
  EXPECT_EQ(book.words[0], (WordBook::Word{"丙", "へい", t1, "b"}));

  book.lastBatch = "other";
  // An unknown name removes nothing and leaves the name of another batch in place.
  EXPECT_EQ(book.undoBatch("unknown"), 0u);
  EXPECT_EQ(book.lastBatch, "other");
  book.lastBatch = "unknown";
  // Still removes nothing, but lastBatch is cleared because it names the batch being undone.
  EXPECT_EQ(book.undoBatch("unknown"), 0u);
  EXPECT_EQ(book.lastBatch, std::nullopt);

  book.lastBatch = "b";
  // Counts 丙 too, although neither its text nor its reading was in the batch.
  EXPECT_EQ(book.undoBatch("b"), 2u);
  EXPECT_EQ(book.lastBatch, std::nullopt);
  ASSERT_EQ(book.words.size(), 1u);
  EXPECT_EQ(book.words[0].text, "単独");
}

TEST(WordBook, UpdateChangesOneWordInPlace) {
  WordBook book;
  ASSERT_TRUE(book.add("二", "に", t0));
  ASSERT_TRUE(book.add("一", "いち", t1));
  book.candidates = {candidate("壱", "いち")};
  book.picks = {{"いち\t壱", 1}};
  // A copy, because update finds its word by value and the list entry itself changes further down.
  const auto first = book.words[0];

  // Trimming and folding lead back to the word's own pair, which does not count as a duplicate of
  // itself.
  EXPECT_TRUE(book.update(first, " 一", "イチ")); // its own pair: no change
  EXPECT_EQ(book.words[0], first);
  EXPECT_FALSE(book.update(first, "二", "に"));                    // another word's pair
  EXPECT_FALSE(book.update({"一", "いち", t0, {}}, "壱", "いち")); // added differs: not found
  EXPECT_FALSE(book.update(first, "", "いち"));

  // The word keeps its place and added moment. The candidate with the new text goes, while the
  // pick counter stays, unlike after add.
  EXPECT_TRUE(book.update(first, "壱", "いち"));
  EXPECT_EQ(book.words[0], (WordBook::Word{"壱", "いち", t1, {}}));
  EXPECT_TRUE(book.candidates.empty());
  EXPECT_EQ(book.picks.size(), 1u); // counters stay
}

TEST(WordBook, RemoveAcceptDismissAndClear) {
  WordBook book;
  ASSERT_TRUE(book.add("猫", "ねこ", t0));
  book.remove({"猫", "ねこ", t1, "any"}); // added and batch are not compared
  EXPECT_TRUE(book.words.empty());

  // Accepting a candidate that is already a word still removes it.
  ASSERT_TRUE(book.add("犬", "いぬ", t0));
  book.candidates = {candidate("犬", "いぬ"), candidate("鳥", "とり")};
  book.accept(book.candidates[0], t1);
  EXPECT_EQ(book.words.size(), 1u);
  ASSERT_EQ(book.candidates.size(), 1u);
  book.accept(book.candidates[0], t1);
  // An accepted candidate becomes a word with the moment passed to accept and no batch.
  EXPECT_EQ(book.words[0], (WordBook::Word{"鳥", "とり", t1, {}}));
  EXPECT_TRUE(book.candidates.empty());

  // Dismissing twice keeps the key once, at the front.
  const auto fish = candidate("魚", "さかな");
  book.candidates = {fish};
  book.picks = {{"さかな\t魚", 2}, {"さけ\t鮭", 1}};
  book.dismiss(fish);
  // The pair need not be a candidate: its key is recorded and its counter dropped all the same.
  book.dismiss(candidate("鮭", "さけ"));
  book.dismiss(fish);
  EXPECT_EQ(book.dismissed, (std::vector<std::string>{"さかな\t魚", "さけ\t鮭"}));
  EXPECT_TRUE(book.candidates.empty());
  EXPECT_TRUE(book.picks.empty());

  book.lastBatch = "b";
  book.candidates = {fish};
  // Also forgets the dismissed pairs, so they can be learned again. Words and the last batch are
  // left alone.
  book.clearCandidates();
  EXPECT_TRUE(book.candidates.empty());
  EXPECT_TRUE(book.dismissed.empty());
  EXPECT_EQ(book.words.size(), 2u);
  EXPECT_EQ(book.lastBatch, "b");
}

TEST(WordBook, DismissMatchesPairKeysCanonicallyAndKeepsAtMost500) {
  WordBook book;
  book.picks = {{"か\u3099\t学", 2}};
  book.dismissed = {"か\u3099\t学"};
  book.dismiss(candidate("学", "が"));
  EXPECT_TRUE(book.picks.empty());
  // The new key replaces its decomposed twin, so the list holds one entry in the latest spelling.
  EXPECT_EQ(book.dismissed, (std::vector<std::string>{"が\t学"}));

  // More keys than the list may hold. Each goes in at the front, so the earliest ones fall off the
  // back.
  for (int index = 0; index < 600; ++index) {
    book.dismiss(candidate("語" + std::to_string(index), "ご"));
  }
  ASSERT_EQ(book.dismissed.size(), WordBook::maxDismissed);
  EXPECT_EQ(book.dismissed.front(), "ご\t語599");
}

TEST(WordBook, EqualityIsCanonical) {
  WordBook a;
  a.words = {{"が", "が", t0, "バッチ"}};
  a.picks = {{"が\t学", 1}};
  a.dismissed = {"が\tが"};
  WordBook b;
  // ハ with the combining mark equals バ, so batch names are compared canonically too.
  b.words = {{"か\u3099", "か\u3099", t0, "ハ\u3099ッチ"}};
  b.picks = {{"か\u3099\t学", 1}};
  b.dismissed = {"か\u3099\tが"};
  EXPECT_EQ(a, b);
  // Counts are part of the comparison, even when the keys match.
  b.picks.begin()->second = 2;
  EXPECT_NE(a, b);
}

TEST(WordBook, JsonWritesOptionalMembersOnlyWhenPresent) {
  WordBook book;
  book.words = {{"甲", "こう", Moment{1.5}, {}}, {"乙", "おつ", t0, "b"}};
  book.candidates = {{"丙", "へい", WordBook::Source::shared, 4, t1}};
  book.picks = {{"へい\t丙", 2}};
  const auto json = JsonValue<WordBook>::write(book);
  EXPECT_FALSE(json.contains("lastBatch"));
  EXPECT_FALSE(json["words"][0].contains("batch"));
  EXPECT_EQ(json["words"][1]["batch"], "b");
  // A moment is written as a plain number, fractions included.
  EXPECT_EQ(json["words"][0]["added"], 1.5);
  EXPECT_EQ(json["candidates"][0]["source"], "shared");
  EXPECT_EQ(json["collectVoice"], true);
  // The number of members without lastBatch; a new member that is written every time changes it.
  EXPECT_EQ(json.size(), 6u);

  // With lastBatch set, and one word with a batch and one without, the round trip covers both
  // optional members.
  book.lastBatch = "b";
  const auto text = encodeJson(book);
  ASSERT_TRUE(text);
  EXPECT_EQ(decodeJson<WordBook>(*text), book);
}

// A member that cannot be read falls back to its default and leaves the others alone, but one bad
// entry empties its whole list or map. In the third row a null batch reads as absent, while the
// source "other" empties the candidates and the string "1" empties the picks.
TEST(WordBook, JsonReadsMemberByMember) {
  const struct {
    std::string_view json;
    std::size_t words, candidates, picks;
    bool collectVoice;
    std::optional<std::string> lastBatch;
  } cases[] = {
      {R"({})", 0, 0, 0, true, {}},
      // One word without "added" empties the words only.
      {R"({"words":[{"text":"a","reading":"あ","added":1},{"text":"b","reading":"い"}],
           "candidates":[{"text":"c","reading":"う","source":"typed","count":3,"last":2}],
           "picks":{"う\tc":3}})",
       0,
       1,
       1,
       true,
       {}},
      {R"({"words":[{"text":"a","reading":"あ","added":1,"batch":null}],
           "candidates":[{"text":"c","reading":"う","source":"other","count":3,"last":2}],
           "picks":{"x":"1"},"collectVoice":false,"lastBatch":"b"})",
       1, 0, 0, false, "b"},
      {R"({"words":{},"dismissed":[1],"collectVoice":"no","lastBatch":7})", 0, 0, 0, true, {}},
  };
  for (const auto& item : cases) {
    const auto book = decodeJson<WordBook>(item.json);
    ASSERT_TRUE(book) << item.json;
    EXPECT_EQ(book->words.size(), item.words) << item.json;
    EXPECT_EQ(book->candidates.size(), item.candidates) << item.json;
    EXPECT_EQ(book->picks.size(), item.picks) << item.json;
    EXPECT_EQ(book->collectVoice, item.collectVoice) << item.json;
    EXPECT_TRUE(book->dismissed.empty());
    EXPECT_EQ(book->lastBatch, item.lastBatch) << item.json;
  }
  // The outermost value must be an object; an array or text that is not JSON fails as a whole.
  EXPECT_FALSE(decodeJson<WordBook>("[]"));
  EXPECT_FALSE(decodeJson<WordBook>("hello"));
}

TEST(WordBook, LexiconEntriesFollowWordOrder) {
  WordBook book;
  ASSERT_TRUE(book.add("甲", "こう", t0));
  ASSERT_TRUE(book.add("乙", "おつ", t1));
  // The word added last comes first. An entry holds the reading before the text, the reverse of a
  // word.
  EXPECT_EQ(book.lexiconEntries(),
            (std::vector<UserLexicon::Entry>{{"おつ", "乙"}, {"こう", "甲"}}));
}

} // namespace
} // namespace tessel
