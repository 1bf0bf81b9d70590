/*
 * Checks how text from a word-list file becomes rows ready for import. Fixture bytes are decoded
 * to UTF-8 and handed to parse, which works out the columns unless a mapping is given, then
 * returns rows with a word, a reading and either a reason to refuse them or none. Other tests call
 * the steps for splitting, separator scoring, header matching and row judging directly, so a
 * failure there points at one step. Judging depends on shared state: the words already in the book
 * and the keys seen earlier in the same file.
 */
#include "TesselCore/words/import/WordImport.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "TesselCore/base/Bytes.h"

namespace tessel {
namespace {

using WordImport::Mapping;
using WordImport::Reason;

std::string fixtureText(const std::string& name) {
  std::ifstream file(std::string(TESSEL_TESTDATA) + "/" + name, std::ios::binary);
  // The default-made iterator marks the end of the stream. A file that cannot be opened gives no
  // bytes, and these decode to an empty string, so a missing fixture shows up as missing rows and
  // not as the marker below.
  const Bytes bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
  return WordImport::decode(bytes).value_or("<undecodable>");
}

TEST(WordImport, FindsFormatAndColumnsOfEachFixture) {
  const struct {
    const char* file;
    // The first index is the word's column and the second the reading's. A header of 単語,よみ
    // therefore gives {0, 1}, and a file with no reading column has nullopt in second place.
    std::optional<Mapping> mapping;
    const char* format;
    std::size_t rows;
    const char* firstText;
  } cases[] = {
      {"msime.txt", Mapping{1, 0}, "Microsoft IME", 2, "東京タワー"},
      // Without the first line, the rows look like a Google export (parts of speech).
      {"msime-blank-first.txt", Mapping{1, 0}, "Google 日本語入力", 2, "東京タワー"},
      {"atok.txt", Mapping{1, 0}, "ATOK", 2, "新宿"},
      {"google.txt", Mapping{1, 0}, "Google 日本語入力", 3, "渋谷"},
      {"google-other-pos.txt", Mapping{1, 0}, "列の中身から", 3, "渋谷"},
      {"header-comma.csv", Mapping{0, 1}, "見出しあり", 2, "猫舌"},
      {"header-semicolon.csv", Mapping{0, 1}, "見出しあり", 2, "猫舌"},
      {"header-reading-only.csv", Mapping{1, 0}, "見出しあり", 2, "猫舌"},
      {"one-column.txt", Mapping{0, std::nullopt}, "列の中身から", 3, "猫舌"},
      {"hiragana-katakana.csv", Mapping{1, 0}, "列の中身から", 3, "ネコ"},
  };
  const WordBook book;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    // Passing no mapping makes parse find the columns itself, which is what this table tests.
    const auto result = WordImport::parse(fixtureText(c.file), std::nullopt, book);
    EXPECT_EQ(result.mapping, c.mapping);
    EXPECT_EQ(result.format, c.format);
    EXPECT_FALSE(result.needsModel);
    // ASSERT leaves the whole test at the first wrong count, so front() is not called on an empty
    // list, but later fixtures are then not tried.
    ASSERT_EQ(result.rows.size(), c.rows);
    EXPECT_EQ(result.rows.front().text, c.firstText);
  }
}

TEST(WordImport, QuotedCellKeepsItsSeparator) {
  const auto result = WordImport::parse(fixtureText("header-comma.csv"), std::nullopt, WordBook{});
  ASSERT_EQ(result.rows.size(), 2u);
  // The file is comma-separated, so this comma survives because its cell is quoted.
  EXPECT_EQ(result.rows[1].text, "犬,小屋");
  EXPECT_EQ(result.rows[1].reading, "いぬごや");
  // The sample is taken before the header is removed.
  EXPECT_EQ(result.sample.front(), "単語,よみ");
}

TEST(WordImport, NeedsModelWithoutColumns) {
  for (const char* file : {"comments-only.txt", "numbers.csv"}) {
    SCOPED_TRACE(file);
    const auto result = WordImport::parse(fixtureText(file), std::nullopt, WordBook{});
    EXPECT_TRUE(result.needsModel);
    EXPECT_TRUE(result.rows.empty());
    // A missing mapping, not a default of column 0, tells the caller that nothing was recognised.
    EXPECT_FALSE(result.mapping);
    EXPECT_EQ(result.format, "");
  }
  // The sample holds the raw lines even though no rows could be made from them.
  EXPECT_EQ(WordImport::parse(fixtureText("numbers.csv"), std::nullopt, WordBook{}).sample,
            (std::vector<std::string>{"1,2", "3,4"}));
}

TEST(WordImport, SplitsQuotesAndTrimsCells) {
  // Inside a quoted cell, a doubled quote stands for one quote character.
  EXPECT_EQ(WordImport::split("a,\"b\"\"c\",d", ","), (std::vector<std::string>{"a", "b\"c", "d"}));
  // Trimming covers the ideographic space U+3000 as well as space and tab. The empty middle cell
  // is kept, since dropping it would shift the column indexes after it.
  EXPECT_EQ(WordImport::split(" a ,,\u3000b\t", ","), (std::vector<std::string>{"a", "", "b"}));
  // Quotes that open in the middle of a cell are removed and the pieces joined.
  EXPECT_EQ(WordImport::split("x\"y\"z;w", ";"), (std::vector<std::string>{"xyz", "w"}));
  // With no separator the line is a single cell: the comma stays and just the ends are trimmed.
  EXPECT_EQ(WordImport::split("\t a,b \t", std::nullopt), (std::vector<std::string>{"a,b"}));
}

TEST(WordImport, ScoresSeparators) {
  const std::vector<std::string> commas{"a,b,c", "d,e,f", "g,h,i"};
  EXPECT_EQ(WordImport::score(",", commas), 36);
  EXPECT_EQ(WordImport::score("\t", commas), 0);
  EXPECT_EQ(WordImport::separator(commas), ",");
  // Equal scores: the tab wins.
  const std::vector<std::string> tie{"a\tb,c"};
  EXPECT_EQ(WordImport::separator(tie), "\t");
  // The first line decides whether a separator scores at all.
  EXPECT_EQ(WordImport::score(",", std::vector<std::string>{"ab", "a,b"}), 0);
  // No separator scores here, and the resulting nullopt is the value split takes to mean one cell
  // per line.
  EXPECT_EQ(WordImport::separator(std::vector<std::string>{"ab"}), std::nullopt);
}

TEST(WordImport, HeaderMatchesLowerCasePrefix) {
  const WordImport::Table table{{"メモ", "Reading", "読み（ひらがな）"}};
  EXPECT_EQ(WordImport::headerColumn(WordImport::readingHeaders, table), 1);
  EXPECT_EQ(WordImport::headerColumn(WordImport::wordHeaders, table), std::nullopt);
  // An empty table has no first row to match, so the lookup must give nothing instead of reading
  // it.
  EXPECT_EQ(WordImport::headerColumn(WordImport::wordHeaders, {}), std::nullopt);
}

TEST(WordImport, GivenMappingIsUsedAndHeaderDropped) {
  const auto text = fixtureText("header-comma.csv");
  // This is the reverse of the {0, 1} detected for the same file. The reading turning up as the
  // row's text below proves that the given mapping wins over the header.
  const Mapping given{1, 0};
  const auto result = WordImport::parse(text, given, WordBook{});
  EXPECT_EQ(result.mapping, given);
  EXPECT_EQ(result.format, "Apple Intelligence で見分けた");
  ASSERT_EQ(result.rows.size(), 2u);
  EXPECT_EQ(result.rows[0].text, "ねこじた");
}

TEST(WordImport, OutOfRangeMappingGivesEmptyCells) {
  // The line has columns 0 and 1, so these indexes are negative, at the integer limits or past the
  // end. The row is kept and marked empty, not dropped.
  for (const Mapping mapping : {Mapping{-1, -5}, Mapping{INT64_MAX, INT64_MIN}, Mapping{7, 9}}) {
    const auto result = WordImport::parse("ねこじた,猫舌\n", mapping, WordBook{});
    ASSERT_EQ(result.rows.size(), 1u);
    EXPECT_EQ(result.rows[0].text, "");
    EXPECT_EQ(result.rows[0].reading, "");
    EXPECT_EQ(result.rows[0].reason, Reason::empty);
  }
}

// Builds distinct rows, reading first: lines(2) gives "ねこ0,語0" and "ねこ1,語1". A header must bring
// its own line break, or it would merge with the first row.
std::string lines(std::size_t count, std::string_view header = "") {
  std::string text(header);
  for (std::size_t index = 0; index < count; ++index) {
    text += "ねこ" + std::to_string(index) + ",語" + std::to_string(index) + "\n";
  }
  return text;
}

TEST(WordImport, CutsAtMaxRows) {
  const Mapping mapping{1, 0};
  // The limit is 5000 rows without the header: 5000 rows plus a header fit whole, while 5001 rows
  // lose one and set the flag.
  const struct {
    std::string text;
    bool truncated;
  } cases[] = {
      {lines(6000), true},
      {lines(6000, "word,reading\n"), true},
      {lines(5000, "word,reading\n"), false},
      {lines(5001), true},
  };
  for (const auto& c : cases) {
    const auto result = WordImport::parse(c.text, mapping, WordBook{});
    EXPECT_EQ(result.rows.size(), 5000u);
    EXPECT_EQ(result.truncated, c.truncated);
    // Ids count from zero in file order, so the last kept row has 4999.
    EXPECT_EQ(result.rows.back().id, 4999);
  }
}

TEST(WordImport, JudgesRowsInOrder) {
  WordBook book;
  ASSERT_TRUE(book.add("猫舌", "ねこじた", Moment{}));
  ASSERT_TRUE(book.add("仮名", "かな", Moment{}));
  const std::string text = "ねこじた\t猫舌\n"   // registered
                           "ねこじた\t猫舌\n"   // registered again, not duplicate
                           "いぬ\t犬小屋\n"     // good
                           "いぬ\t犬小屋\n"     // duplicate
                           "いぬごや\t犬小屋\n" // good: another reading
                           "カ ナ\t仮名\n"      // registered after normalising
                           "ねこ\t猫\n"         // oneChar
                           "ねこ\tねこ\n"       // kanaOnly
                           "ねこ\tネコ\n"       // good
                           "ねこ\tねこ2\n"      // good
                           "ねこ\tねこ！\n"     // good
                           "よみ\t\n"           // empty word
                           "\t本\n";            // empty reading
  const auto result = WordImport::parse(text, Mapping{1, 0}, book);
  // One entry per line of the text; nullopt marks a row that can be imported. The order of the
  // checks shows in the second row, where registered wins over duplicate, and duplicates are
  // judged on word and reading together.
  const std::vector<std::optional<Reason>> expected{
      Reason::registered, Reason::registered, std::nullopt,     Reason::duplicate, std::nullopt,
      Reason::registered, Reason::oneChar,    Reason::kanaOnly, std::nullopt,      std::nullopt,
      std::nullopt,       Reason::empty,      Reason::empty};
  ASSERT_EQ(result.rows.size(), expected.size());
  for (std::size_t index = 0; index < expected.size(); ++index) {
    SCOPED_TRACE(index);
    EXPECT_EQ(result.rows[index].reason, expected[index]);
    EXPECT_EQ(result.rows[index].include, !expected[index]);
  }
  // The file has "カ ナ"; the space is removed and the katakana turned into hiragana before the book
  // is searched, which is why the row counts as registered.
  EXPECT_EQ(result.rows[5].reading, "かな");
  EXPECT_EQ(result.rows[11].reading, "よみ");
  EXPECT_FALSE(result.rows[11].readingGuessed);
}

TEST(WordImport, LengthLimits) {
  // Each 字 takes three bytes in UTF-8, so forty of them are 120 bytes. Accepting them shows that
  // the limit counts characters, and that 40 itself is still allowed.
  std::string forty;
  for (int index = 0; index < 40; ++index) {
    forty += "字";
  }
  std::string fortyReading;
  for (int index = 0; index < 40; ++index) {
    fortyReading += "じ";
  }
  const WordBook book;
  // Left empty so that no call below can answer duplicate.
  const WordImport::SeenKeys seen;
  EXPECT_EQ(WordImport::reason(forty, "よみ", seen, book), std::nullopt);
  EXPECT_EQ(WordImport::reason(forty + "字", "よみ", seen, book), Reason::tooLong);
  EXPECT_EQ(WordImport::reason("漢字", fortyReading, seen, book), std::nullopt);
  EXPECT_EQ(WordImport::reason("漢字", fortyReading + "じ", seen, book), Reason::tooLong);
}

TEST(WordImport, ReasonTexts) {
  EXPECT_EQ(WordImport::label(Reason::oneChar), "1 文字");
  EXPECT_FALSE(WordImport::locked(Reason::oneChar));
  EXPECT_FALSE(WordImport::locked(Reason::kanaOnly));
  EXPECT_TRUE(WordImport::locked(Reason::tooLong));
  EXPECT_EQ(WordImport::label(Reason::registered), "登録済み");
  EXPECT_EQ(fromRaw<Reason>("tooLong"), Reason::tooLong);
  // Raw names are matched with their case, so a different spelling gives nothing.
  EXPECT_EQ(fromRaw<Reason>("toolong"), std::nullopt);
}

TEST(WordImport, ReadingGuessedWithoutReadingColumn) {
  const auto result = WordImport::parse("Tessel\n", Mapping{0, std::nullopt}, WordBook{});
  ASSERT_EQ(result.rows.size(), 1u);
  EXPECT_EQ(result.rows[0].reading, "");
  // The flag says that the file supplied no reading, not that one was found: here the reading is
  // still blank, and that blank is what makes the reason empty.
  EXPECT_TRUE(result.rows[0].readingGuessed);
  EXPECT_EQ(result.rows[0].reason, Reason::empty);
}

TEST(WordImport, WordsTooLongToImportAreNotReadWithoutReadingColumn) {
  // A word over 40 characters is refused whatever its reading, so none is computed: a one-line
  // file of a megabyte would otherwise go through the tokenizer whole.
  std::string forty;
  for (int index = 0; index < 40; ++index) {
    forty += "か";
  }
  const std::string longLine(100'000, 'a');
  const auto result = WordImport::parse(forty + "\n" + forty + "か\n" + longLine + "\n",
                                        Mapping{0, std::nullopt}, WordBook{});
  ASSERT_EQ(result.rows.size(), 3u);
  EXPECT_EQ(result.rows[0].reading, forty);
  EXPECT_EQ(result.rows[0].reason, Reason::kanaOnly);
  // Row 1 is 41 kana and has a blank reading, yet it is reported as tooLong: the length check
  // comes before both kanaOnly and empty.
  for (const std::size_t index : {1, 2}) {
    SCOPED_TRACE(index);
    EXPECT_EQ(result.rows[index].reading, "");
    EXPECT_TRUE(result.rows[index].readingGuessed);
    EXPECT_EQ(result.rows[index].reason, Reason::tooLong);
    EXPECT_FALSE(result.rows[index].include);
  }
}

TEST(WordImport, RegisteredFollowsTheBookAsItChanges) {
  // The book's keys are kept between calls; every change of its words must show.
  WordBook book;
  ASSERT_TRUE(book.add("猫舌", "ねこじた", Moment{}));
  const WordImport::SeenKeys seen;
  const std::string file = "ねこじた\t猫舌\nいぬ\t犬小屋\n";
  // The book is captured by reference, so each call parses the same text against its current
  // words.
  auto reasons = [&] {
    const auto result = WordImport::parse(file, Mapping{1, 0}, book);
    std::vector<std::optional<Reason>> found;
    for (const auto& row : result.rows) {
      found.push_back(row.reason);
    }
    return found;
  };
  using Reasons = std::vector<std::optional<Reason>>;
  // This first call also gives the book a chance to keep its keys; without it, the changes below
  // would not test whether stale keys are replaced.
  EXPECT_EQ(reasons(), (Reasons{Reason::registered, std::nullopt}));

  ASSERT_TRUE(book.add("犬小屋", "いぬ", Moment{}));
  EXPECT_EQ(reasons(), (Reasons{Reason::registered, Reason::registered}));
  EXPECT_EQ(WordImport::reason("犬小屋", "いぬ", seen, book), Reason::registered);

  // The last word here is 猫舌, added first: the next line expects its row to become free while 犬小屋
  // stays registered. A check on the word count alone would miss this change.
  book.words.back().reading = "ねこ"; // changed in place, same number of words
  EXPECT_EQ(reasons(), (Reasons{std::nullopt, Reason::registered}));
  EXPECT_EQ(WordImport::reason("猫舌", "ねこじた", seen, book), std::nullopt);

  // Asking about a different, empty book must not answer from the first book's keys, and the next
  // line checks that the first book's answers are unharmed afterwards.
  EXPECT_EQ(WordImport::reason("猫舌", "ねこじた", seen, WordBook{}), std::nullopt);
  EXPECT_EQ(reasons(), (Reasons{std::nullopt, Reason::registered}));
}

} // namespace
} // namespace tessel
