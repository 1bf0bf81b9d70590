#pragma once
// The dictionary import: the bytes of another input method's user dictionary (or any word
// table) become text, the text becomes a table whose word and reading columns are found, and
// every row is judged against the import rules and the user's word book. Pure functions; the
// host app calls them and shows the rows for review before it registers the chosen ones.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "TesselCore/base/RawEnum.h"
#include "TesselCore/words/book/WordBook.h"

namespace tessel::WordImport {

// The word and reading columns of an imported file, counted from 0.
struct Mapping {
  std::int64_t word = 0;
  std::optional<std::int64_t> reading; // absent: each reading is computed from its word

  bool operator==(const Mapping&) const = default;
};

// Why a row is not proposed for import.
enum class Reason { registered, duplicate, empty, tooLong, oneChar, kanaOnly };

// The text shown to the user for the reason.
std::string_view label(Reason reason);
// True for the reasons that forbid importing the row at all.
bool locked(Reason reason);

struct Row {
  std::int64_t id = 0; // index in the table after a removed header row
  std::string text;
  std::string reading;
  bool include = true;
  std::optional<Reason> reason;
  bool readingGuessed = false;

  bool operator==(const Row&) const = default;
};

struct Result {
  std::vector<Row> rows;
  std::string format;
  std::optional<Mapping> mapping;
  bool truncated = false;
  bool needsModel = false; // no columns were found; rows is empty
  std::vector<std::string> sample;
};

// Pair keys of rows seen so far: NFC forms of WordBook::pairKey(reading, text).
using SeenKeys = std::unordered_set<std::string>;

inline constexpr std::size_t maxBytes = 1'000'000; // a limit for the caller; decode ignores it
inline constexpr std::size_t sampleLines = 20;
inline constexpr std::size_t maxRows = 5000;
inline constexpr std::size_t maxLength = 40;

// Format labels.
inline constexpr std::string_view microsoftImeFormat = "Microsoft IME";
inline constexpr std::string_view atokFormat = "ATOK";
inline constexpr std::string_view googleFormat = "Google 日本語入力";
inline constexpr std::string_view headerFormat = "見出しあり";
inline constexpr std::string_view contentFormat = "列の中身から";
inline constexpr std::string_view modelFormat = "Apple Intelligence で見分けた";

// Separator candidates in order of preference.
inline constexpr std::array<std::string_view, 3> separators{"\t", ",", ";"};
inline constexpr std::array<std::string_view, 10> wordHeaders{
    "単語", "語句", "言葉", "ことば", "word", "words", "phrase", "表記", "変換後", "候補"};
inline constexpr std::array<std::string_view, 11> readingHeaders{
    "よみ", "読み",    "ヨミ", "ふりがな", "フリガナ", "かな",
    "カナ", "reading", "yomi", "kana",     "shortcut"};
// Parts of speech that Google 日本語入力 writes into its third column.
inline constexpr std::array<std::string_view, 17> partsOfSpeech{
    "名詞",   "固有名詞", "人名",   "地名", "組織", "短縮よみ", "顔文字",         "記号",    "動詞",
    "形容詞", "副詞",     "感動詞", "姓",   "名",   "品詞なし", "サジェストのみ", "抑制単語"};

// The file's text: UTF-16 after its byte-order mark, UTF-8 after its mark, else UTF-8 or, when
// that fails, Shift-JIS (Windows code page 932). Absent when the bytes cannot be decoded.
std::optional<std::string> decode(std::span<const std::uint8_t> bytes);

// Reads the text as a table, finds its columns (or uses the given mapping) and judges every
// row against the book. Never fails: without columns, needsModel is set and rows stay empty.
Result parse(std::string_view text, const std::optional<Mapping>& mapping, const WordBook& book);

// The reason that excludes a row, or absent for a good row. `reading` is already normalised.
std::optional<Reason> reason(std::string_view text, std::string_view reading, const SeenKeys& seen,
                             const WordBook& book);

// Steps of parse, public for their tests.

using Table = std::vector<std::vector<std::string>>;

// The score of one separator over the lines: 10 per line with the first line's count of the
// separator, plus all counts; 0 when the first line has none.
std::int64_t score(std::string_view separator, std::span<const std::string> lines);
// The best-scoring separator over the first 50 lines; absent when every score is 0.
std::optional<std::string_view> separator(std::span<const std::string> lines);
// The cells of one line, honouring double quotes; one trimmed cell without a separator.
std::vector<std::string> split(std::string_view line, std::optional<std::string_view> separator);
// The first cell of the row that equals or begins with one of the headers, in lower case.
std::optional<std::int64_t> headerColumn(std::span<const std::string_view> headers,
                                         const Table& table);
// Word 1, reading 0 when at least 80 % of the rows look like a Google 日本語入力 export.
std::optional<Mapping> googleMapping(const Table& table);
// The columns guessed from the cells' kana and letter shares.
std::optional<Mapping> guessMapping(const Table& table);

} // namespace tessel::WordImport

namespace tessel {
template <>
inline constexpr auto rawCases<WordImport::Reason> = rawTable<WordImport::Reason>({
    {WordImport::Reason::registered, "registered"},
    {WordImport::Reason::duplicate, "duplicate"},
    {WordImport::Reason::empty, "empty"},
    {WordImport::Reason::tooLong, "tooLong"},
    {WordImport::Reason::oneChar, "oneChar"},
    {WordImport::Reason::kanaOnly, "kanaOnly"},
});
} // namespace tessel
