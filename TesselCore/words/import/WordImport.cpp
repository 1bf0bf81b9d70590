// Reading a decoded dictionary file: lines, cells, the format and columns, and the import
// rules applied to every row.

#include "TesselCore/words/import/WordImport.h"

#include <unicode/uchar.h>

#include <algorithm>
#include <utility>

#include "TesselCore/base/Canonical.h"
#include "TesselCore/base/CaseMapping.h"
#include "TesselCore/base/Graphemes.h"
#include "TesselCore/base/Scalars.h"
#include "TesselCore/words/book/KanaText.h"

namespace tessel::WordImport {
namespace {

// With a header above 5000 rows, all 5001 lines are kept, and dropping the header still leaves
// maxRows rows.
constexpr std::size_t keptBodyLines = maxRows + 1; // one more, to tell a cut file
constexpr std::size_t inspectedLines = 50;         // separator choice, Google test, content guess
constexpr std::int64_t lineWeight = 10;
constexpr double readingShare = 0.8;
constexpr double wordShare = 0.5;
constexpr std::string_view quote = "\"";
constexpr std::string_view longMark = "ー";

// White space of this import: Zs and the tab, without newlines.
std::string_view trimmedWhitespace(std::string_view text) {
  // Works on scalars but counts bytes, since the result is a view cut out of the argument and
  // valid only as long as that text.
  auto scalarsOfText = scalars(text);
  std::size_t front = 0;
  for (const char32_t scalar : scalarsOfText) {
    if (!isWhitespace(scalar)) {
      break;
    }
    front += fromScalar(scalar).size();
  }
  std::size_t back = 0;
  for (auto it = scalarsOfText.rbegin(); it != scalarsOfText.rend(); ++it) {
    // In an all-blank text the forward scan has already covered every byte; stopping here keeps
    // the same bytes from being counted twice.
    if (!isWhitespace(*it) || front + back >= text.size()) {
      break;
    }
    back += fromScalar(*it).size();
  }
  if (front + back >= text.size()) {
    return {};
  }
  return text.substr(front, text.size() - front - back);
}

// The long vowel mark lies in the Katakana block but is also used in hiragana readings, so it is
// accepted by name.
bool isHiraganaCharacter(std::string_view character) {
  return character == longMark || !hasNonHiraganaBlock(character);
}

// An empty text passes, as it does in isKanaText, so callers rule out empty cells first.
bool isHiraganaText(std::string_view text) {
  return std::ranges::all_of(graphemes(text), isHiraganaCharacter);
}

bool isKanaText(std::string_view text) {
  return isHiraganaText(text) || !hasNonKatakana(text);
}

// One character outside hiragana whose first scalar is alphabetic is enough, so "第1回" counts,
// while "123" or a purely hiragana cell does not.
bool isLetterCell(std::string_view cell) {
  return std::ranges::any_of(graphemes(cell), [](std::string_view character) {
    if (isHiraganaCharacter(character)) {
      return false;
    }
    const auto first = scalars(character);
    return !first.empty() &&
           u_hasBinaryProperty(static_cast<UChar32>(first.front()), UCHAR_ALPHABETIC) != 0;
  });
}

bool beginsWithAny(std::string_view text, std::span<const std::string_view> prefixes) {
  return std::ranges::any_of(prefixes,
                             [&](std::string_view prefix) { return hasPrefix(text, prefix); });
}

// A cell of the row, empty when the index falls outside it.
std::string_view cellAt(const std::vector<std::string>& row, std::int64_t index) {
  // Rows can be shorter than the widest one, and a given mapping can hold any number. An empty
  // word cell then makes judge answer Reason::empty instead of the import failing.
  if (index < 0 || static_cast<std::uint64_t>(index) >= row.size()) {
    return {};
  }
  return row[static_cast<std::size_t>(index)];
}

struct ColumnShares {
  double kana = 0;
  double letter = 0;
  double hiragana = 0;
};

// Shares are taken over the filled cells only: with 10 rows, 4 of them filled and 3 of those kana,
// the kana share is 0.75. A hiragana cell also counts as kana.
ColumnShares sharesOf(std::span<const std::vector<std::string>> rows, std::size_t column) {
  std::size_t filled = 0;
  std::size_t kana = 0;
  std::size_t letter = 0;
  std::size_t hiragana = 0;
  for (const auto& row : rows) {
    const auto cell = cellAt(row, static_cast<std::int64_t>(column));
    if (cell.empty()) {
      continue;
    }
    ++filled;
    const bool isHiragana = isHiraganaText(cell);
    hiragana += isHiragana ? 1 : 0;
    kana += (isHiragana || !hasNonKatakana(cell)) ? 1 : 0;
    letter += isLetterCell(cell) ? 1 : 0;
  }
  // A column without content gets zero shares, which keeps it below both thresholds and avoids
  // dividing by zero.
  if (filled == 0) {
    return {};
  }
  const auto total = static_cast<double>(filled);
  return {static_cast<double>(kana) / total, static_cast<double>(letter) / total,
          static_cast<double>(hiragana) / total};
}

// The lower-case forms of a header list, built once.
std::vector<std::string> lowercasedAll(std::span<const std::string_view> words) {
  std::vector<std::string> lowered;
  for (const auto word : words) {
    lowered.push_back(lowercased(word));
  }
  return lowered;
}

// The text with each CR and each CR LF as LF.
std::string withLineFeeds(std::string_view text) {
  std::string unified;
  unified.reserve(text.size());
  // Going byte by byte is sound in UTF-8, where CR and LF do not occur inside a longer sequence.
  // "a\r\nb\rc" becomes "a\nb\nc".
  for (std::size_t index = 0; index < text.size(); ++index) {
    if (text[index] == '\r') {
      unified.push_back('\n');
      if (index + 1 < text.size() && text[index + 1] == '\n') {
        ++index;
      }
    } else {
      unified.push_back(text[index]);
    }
  }
  return unified;
}

// The lines that hold rows: neither blank nor comments ('!' or '#' after white space).
struct BodyLines {
  // Counts past the kept lines too, which is how parse learns that rows were left out.
  std::size_t count = 0;
  std::vector<std::string> sample; // the first sampleLines
  std::vector<std::string> kept;   // the first keptBodyLines
};

// Trimming only decides whether a line counts; the line itself is stored untrimmed. A leading tab
// stands for an empty first cell, and removing it would shift the columns of that row.
BodyLines bodyLines(std::string_view text) {
  BodyLines lines;
  std::string_view rest = text;
  while (true) {
    const auto end = rest.find('\n');
    const auto line = rest.substr(0, end);
    const auto trimmed = trimmedWhitespace(line);
    if (!trimmed.empty() && !trimmed.starts_with('!') && !trimmed.starts_with('#')) {
      ++lines.count;
      if (lines.sample.size() < sampleLines) {
        lines.sample.emplace_back(line);
      }
      if (lines.kept.size() < keptBodyLines) {
        lines.kept.emplace_back(line);
      }
    }
    // The last line needs no line feed. After a final line feed one empty line remains, which the
    // blank test skips.
    if (end == std::string_view::npos) {
      return lines;
    }
    rest.remove_prefix(end + 1);
  }
}

// What parse needs before it judges rows. The table holds at most keptBodyLines rows while
// bodyLineCount covers the whole text, so a dropped header must lower both. The sample is taken
// earlier and still contains the header line.
struct FirstStage {
  Table table;
  std::size_t bodyLineCount = 0;
  std::optional<Mapping> mapping;
  std::string format;
  bool needsModel = false;
  std::vector<std::string> sample;

  // Drops the first row, a header.
  void dropHeader() {
    if (!table.empty()) {
      table.erase(table.begin());
      --bodyLineCount;
    }
  }
};

// The columns under a header line, which names the word column, the reading column or both: a
// reading column alone takes the word column from the contents when they agree.
void headedColumns(FirstStage& stage, std::optional<std::int64_t> wordHeader,
                   std::optional<std::int64_t> readingHeader) {
  // The header goes first, so that its own text does not count in the shares guessMapping
  // computes.
  stage.dropHeader();
  stage.format = headerFormat;
  // Without a reading header the mapping has no reading column, and parse computes each reading
  // from its word.
  if (wordHeader) {
    stage.mapping = Mapping{*wordHeader, readingHeader};
    return;
  }
  const auto guessed = guessMapping(stage.table);
  // A guess that puts the reading in another column contradicts the header, so its word column is
  // not used either.
  if (guessed && (!guessed->reading || guessed->reading == readingHeader)) {
    stage.mapping = Mapping{guessed->word, readingHeader};
  } else {
    stage.needsModel = true;
  }
}

// The format and the columns, the first that holds: the given columns (past a header line),
// the fixed columns of a format named on the first line, those a header names, the Google
// layout, a guess from the contents; else the columns need the model.
void chooseColumns(FirstStage& stage, std::string_view firstLine,
                   const std::optional<Mapping>& given) {
  if (given) {
    // The given columns stand whatever the header says; the test only keeps the header row from
    // being imported as a word.
    if (headerColumn(wordHeaders, stage.table) || headerColumn(readingHeaders, stage.table)) {
      stage.dropHeader();
    }
    stage.mapping = given;
    stage.format = modelFormat;
    return;
  }
  // These marker lines begin with '!', so bodyLines has left them out of the table and they must
  // be looked up in the raw first line. In both formats the reading is in column 0 and the word in
  // column 1.
  for (const auto& [prefix, format] :
       {std::pair{"!Microsoft IME", microsoftImeFormat}, std::pair{"!!ATOK", atokFormat}}) {
    if (hasPrefix(firstLine, prefix)) {
      stage.mapping = Mapping{1, 0};
      stage.format = format;
      return;
    }
  }
  const auto wordHeader = headerColumn(wordHeaders, stage.table);
  const auto readingHeader = headerColumn(readingHeaders, stage.table);
  if (wordHeader || readingHeader) {
    headedColumns(stage, wordHeader, readingHeader);
  } else if ((stage.mapping = googleMapping(stage.table))) {
    stage.format = googleFormat;
  } else if ((stage.mapping = guessMapping(stage.table))) {
    stage.format = contentFormat;
  } else {
    stage.needsModel = true;
  }
}

// One separator is chosen for the whole text and then applied to each kept line, so that column
// numbers mean the same in every row.
FirstStage firstStage(std::string_view text, const std::optional<Mapping>& given) {
  const std::string unified = withLineFeeds(text);
  BodyLines lines = bodyLines(unified);
  FirstStage stage;
  stage.bodyLineCount = lines.count;
  stage.sample = std::move(lines.sample);
  const auto chosen = separator(lines.kept);
  stage.table.reserve(lines.kept.size());
  for (const auto& line : lines.kept) {
    stage.table.push_back(split(line, chosen));
  }
  chooseColumns(stage, std::string_view(unified).substr(0, unified.find('\n')), given);
  return stage;
}

// The NFC pair keys of the book's words. Building them costs a normalisation per word, so each
// thread keeps the keys of the last book it judged against, with the words' texts and readings
// as they were, and builds them again only when those differ: a parse and the host's checks of
// single rows against an unchanged book then cost one comparison of the words.
const SeenKeys& registeredKeys(const WordBook& book) {
  struct Kept {
    std::vector<std::pair<std::string, std::string>> pairs; // reading and text of each word
    SeenKeys keys;
  };
  // Being per thread, the cache needs no lock. The returned reference holds the right keys only
  // until the same thread asks about a different book.
  thread_local Kept kept;
  // The comparison follows the order of the words, so a reordered book also rebuilds the keys.
  const bool unchanged =
      std::ranges::equal(kept.pairs, book.words, [](const auto& pair, const WordBook::Word& word) {
        return pair.first == word.reading && pair.second == word.text;
      });
  if (!unchanged) {
    kept.pairs.clear();
    kept.keys.clear();
    kept.pairs.reserve(book.words.size());
    kept.keys.reserve(book.words.size());
    for (const auto& word : book.words) {
      kept.pairs.emplace_back(word.reading, word.text);
      kept.keys.insert(nfcKey(WordBook::pairKey(word.reading, word.text)));
    }
  }
  return kept.keys;
}

// True when the text has more characters than an import accepts; looks at no more of it.
bool longerThanAccepted(std::string_view text) {
  return firstGraphemes(text, maxLength).size() < text.size();
}

// The first reason that holds wins, and the locked ones are tested before the two the user may
// override. A one-character word already in the book is therefore reported as registered and not
// as oneChar.
std::optional<Reason> judge(std::string_view text, std::string_view reading, const SeenKeys& seen,
                            const SeenKeys& registered) {
  if (text.empty() || reading.empty()) {
    return Reason::empty;
  }
  // Normalising lets が written as one scalar match が written as か plus a combining mark.
  const auto key = nfcKey(WordBook::pairKey(reading, text));
  if (registered.contains(key)) {
    return Reason::registered;
  }
  if (seen.contains(key)) {
    return Reason::duplicate;
  }
  // Lengths count graphemes, not bytes: 40 are accepted, 41 are not.
  const auto textLength = graphemeCount(text);
  if (textLength > maxLength || graphemeCount(reading) > maxLength) {
    return Reason::tooLong;
  }
  if (textLength == 1) {
    return Reason::oneChar;
  }
  // Only hiragana is tested, so a katakana word passes. A single "あ" has already left as oneChar.
  if (isHiraganaText(text)) {
    return Reason::kanaOnly;
  }
  return std::nullopt;
}

struct ReasonText {
  Reason reason;
  std::string_view label;
  bool locked;
};
constexpr std::array<ReasonText, 6> reasonTexts{{
    {Reason::registered, "登録済み", true},
    {Reason::duplicate, "ファイルの中で重なり", true},
    {Reason::empty, "言葉か読みが空", true},
    {Reason::tooLong, "長すぎる", true},
    {Reason::oneChar, "1 文字", false},
    {Reason::kanaOnly, "ひらがなだけ", false},
}};

// The table covers all six reasons. A reason added to the enum without an entry here would take
// the label and the lock of the first one.
const ReasonText& textOf(Reason reason) {
  for (const auto& entry : reasonTexts) {
    if (entry.reason == reason) {
      return entry;
    }
  }
  return reasonTexts.front();
}

} // namespace

std::string_view label(Reason reason) {
  return textOf(reason).label;
}

bool locked(Reason reason) {
  return textOf(reason).locked;
}

// For a comma over "a,b", "c,d" and "e" the counts are 1, 1 and 0: two lines match the first, so
// the score is 10 * 2 + 2 = 22.
std::int64_t score(std::string_view separatorText, std::span<const std::string> lines) {
  if (lines.empty()) {
    return 0;
  }
  std::int64_t firstCount = 0;
  std::int64_t total = 0;
  std::int64_t matching = 0;
  for (std::size_t index = 0; index < lines.size(); ++index) {
    std::int64_t count = 0;
    // The byte search spares lines without the separator the costly grapheme split. Counting whole
    // graphemes follows the same rule by which split finds separators.
    if (lines[index].find(separatorText) != std::string::npos) {
      count = std::ranges::count(graphemes(lines[index]), separatorText);
    }
    if (index == 0) {
      firstCount = count;
      if (firstCount == 0) {
        return 0;
      }
    }
    total += count;
    matching += count == firstCount ? 1 : 0;
  }
  return lineWeight * matching + total;
}

std::optional<std::string_view> separator(std::span<const std::string> lines) {
  const auto inspected = lines.first(std::min(lines.size(), inspectedLines));
  std::optional<std::string_view> best;
  std::int64_t bestScore = 0;
  for (const auto candidate : separators) {
    const auto candidateScore = score(candidate, inspected);
    // Strictly greater, so a tie stays with the earlier candidate and a score of 0 selects
    // nothing.
    if (candidateScore > bestScore) {
      best = candidate;
      bestScore = candidateScore;
    }
  }
  return best;
}

// Quotes switch a state in which separators are plain text: "a,""b""",c gives the cells a,"b" and
// c. A quote left open takes the rest of the line into its cell.
std::vector<std::string> split(std::string_view line,
                               std::optional<std::string_view> separatorText) {
  // Without a separator the line is one cell and its quotes stay in it.
  if (!separatorText) {
    return {std::string(trimmedWhitespace(line))};
  }
  std::vector<std::string> cells;
  std::string field;
  bool inQuotes = false;
  const auto characters = graphemes(line);
  for (std::size_t index = 0; index < characters.size(); ++index) {
    const auto character = characters[index];
    if (character == quote) {
      // Inside quotes a doubled quote is one literal quote; both characters are consumed so the
      // second does not end the quoted part.
      if (inQuotes && index + 1 < characters.size() && characters[index + 1] == quote) {
        field += quote;
        ++index;
      } else {
        inQuotes = !inQuotes;
      }
    } else if (!inQuotes && character == *separatorText) {
      cells.push_back(std::move(field));
      // A moved-from string has no guaranteed content, so it is emptied before the next cell.
      field.clear();
    } else {
      field += character;
    }
  }
  // No separator follows the last cell, so it is added here. Even an empty line gives one cell.
  cells.push_back(std::move(field));
  for (auto& cell : cells) {
    cell = std::string(trimmedWhitespace(cell));
  }
  return cells;
}

std::optional<std::int64_t> headerColumn(std::span<const std::string_view> headers,
                                         const Table& table) {
  if (table.empty()) {
    return std::nullopt;
  }
  const auto loweredHeaders = lowercasedAll(headers);
  const auto& row = table.front();
  // Cells are the outer loop, so the leftmost matching cell wins whatever the order of the
  // headers. Only the table's first row is looked at.
  for (std::size_t column = 0; column < row.size(); ++column) {
    const auto cell = lowercased(row[column]);
    for (const auto& header : loweredHeaders) {
      if (hasPrefix(cell, header)) {
        return static_cast<std::int64_t>(column);
      }
    }
  }
  return std::nullopt;
}

std::optional<Mapping> googleMapping(const Table& table) {
  if (table.empty()) {
    return std::nullopt;
  }
  const auto inspected = std::min(table.size(), inspectedLines);
  std::size_t candidates = 0;
  std::size_t hits = 0;
  for (std::size_t index = 0; index < inspected; ++index) {
    const auto& row = table[index];
    // Shorter rows have no part of speech to test and count neither for nor against the layout.
    if (row.size() < 3) {
      continue;
    }
    ++candidates;
    if (!row[0].empty() && isKanaText(row[0]) && beginsWithAny(row[2], partsOfSpeech)) {
      ++hits;
    }
  }
  // At least half of the inspected rows, rounded down, must have three cells: 25 of 50, or 2 of 5.
  // A single row must have them itself.
  const std::size_t needed = table.size() >= 2 ? inspected / 2 : 1;
  if (candidates < needed || candidates == 0) {
    return std::nullopt;
  }
  // The 80 % test in whole numbers: of 5 candidates, 4 hits pass with 40 >= 40 and 3 fail with 30.
  if (10 * hits >= 8 * candidates) {
    return Mapping{1, 0};
  }
  return std::nullopt;
}

std::optional<Mapping> guessMapping(const Table& table) {
  const auto rows = std::span(table).first(std::min(table.size(), inspectedLines));
  if (rows.empty()) {
    return std::nullopt;
  }
  std::size_t columnCount = 0;
  for (const auto& row : rows) {
    columnCount = std::max(columnCount, row.size());
  }
  // A plain word list: the only column is the word, whatever its cells contain.
  if (columnCount == 1) {
    return Mapping{0, std::nullopt};
  }
  std::vector<ColumnShares> shares;
  for (std::size_t column = 0; column < columnCount; ++column) {
    shares.push_back(sharesOf(rows, column));
  }
  std::vector<std::size_t> readingCandidates;
  for (std::size_t column = 0; column < columnCount; ++column) {
    if (shares[column].kana >= readingShare) {
      readingCandidates.push_back(column);
    }
  }
  std::optional<std::size_t> readingColumn;
  if (readingCandidates.size() == 1) {
    readingColumn = readingCandidates.front();
  } else if (readingCandidates.size() > 1) {
    // Several kana columns usually mean katakana words beside hiragana readings, so the hiragana
    // one is the reading. With none or several of those the choice is open and no guess is made.
    std::vector<std::size_t> hiraganaColumns;
    for (const auto column : readingCandidates) {
      if (shares[column].hiragana >= readingShare) {
        hiraganaColumns.push_back(column);
      }
    }
    if (hiraganaColumns.size() != 1) {
      return std::nullopt;
    }
    readingColumn = hiraganaColumns.front();
  }
  std::vector<std::size_t> wordCandidates;
  for (std::size_t column = 0; column < columnCount; ++column) {
    // An absent readingColumn is unequal to every index, so then no column is left out.
    if (column != readingColumn && shares[column].letter >= wordShare) {
      wordCandidates.push_back(column);
    }
  }
  // Several letter columns are accepted only when a reading column was found; otherwise nothing
  // supports choosing among them.
  if (wordCandidates.empty() || (wordCandidates.size() > 1 && !readingColumn)) {
    return std::nullopt;
  }
  std::size_t wordColumn = wordCandidates.front();
  for (const auto column : wordCandidates) {
    // Strictly greater, so the leftmost column wins a tie: shares 0.6, 0.9 and 0.9 select the
    // second.
    if (shares[column].letter > shares[wordColumn].letter) {
      wordColumn = column;
    }
  }
  Mapping mapping{static_cast<std::int64_t>(wordColumn), std::nullopt};
  if (readingColumn) {
    mapping.reading = static_cast<std::int64_t>(*readingColumn);
  }
  return mapping;
}

// Applies the same rules as parse to a single row. The caller keeps `seen` and adds keys to it,
// since nothing is inserted here.
std::optional<Reason> reason(std::string_view text, std::string_view reading, const SeenKeys& seen,
                             const WordBook& book) {
  return judge(text, reading, seen, registeredKeys(book));
}

Result parse(std::string_view text, const std::optional<Mapping>& mapping, const WordBook& book) {
  auto stage = firstStage(text, mapping);
  Result result;
  result.format = std::move(stage.format);
  result.sample = std::move(stage.sample);
  // Format and sample are already filled in, so the caller still has lines from which to find the
  // columns. A second call with a mapping does not end here.
  if (stage.needsModel || !stage.mapping) {
    result.needsModel = true;
    return result;
  }
  result.mapping = stage.mapping;
  const auto& columns = *stage.mapping;
  // The count no longer includes a dropped header, so a header above exactly 5000 rows is not
  // reported as truncated.
  result.truncated = stage.bodyLineCount > maxRows;
  const auto rowCount = std::min(stage.table.size(), maxRows);
  // Fetched once before the loop, so the book is not compared again for each row.
  const SeenKeys& registered = registeredKeys(book);
  SeenKeys seen;
  result.rows.reserve(rowCount);
  for (std::size_t index = 0; index < rowCount; ++index) {
    const auto& cells = stage.table[index];
    Row row;
    bool tooLongToRead = false;
    row.id = static_cast<std::int64_t>(index);
    row.text = std::string(cellAt(cells, columns.word));
    // With a reading column an empty cell is not filled in from the word, and readingGuessed stays
    // false.
    if (columns.reading) {
      row.reading = WordBook::normalizedReading(cellAt(cells, *columns.reading));
    } else if (!row.text.empty()) {
      // A word too long to import is refused whatever its reading, so it is not read: reading
      // a line of a megabyte would hold the import for nothing.
      tooLongToRead = longerThanAccepted(row.text);
      if (!tooLongToRead) {
        row.reading = WordBook::reading(row.text);
      }
      row.readingGuessed = true;
    }
    // An unread word has an empty reading, for which judge would answer Reason::empty, so tooLong
    // is set directly.
    row.reason = tooLongToRead ? Reason::tooLong : judge(row.text, row.reading, seen, registered);
    row.include = !row.reason;
    if (!row.text.empty()) {
      // Added after judging, or the row would be its own duplicate. Refused rows are added too, so
      // a second copy of a one-character word is reported as duplicate.
      seen.insert(nfcKey(WordBook::pairKey(row.reading, row.text)));
    }
    result.rows.push_back(std::move(row));
  }
  return result;
}

} // namespace tessel::WordImport
