#pragma once
// The gate for one proposed mishearing fix: the first of a fixed sequence of tests that turns
// the edit away, as a reason code, or nothing when it may be applied. Texts compare by canonical
// equivalence and whole characters throughout, as does the search for an edit's span.

#include <array>
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "TesselCore/base/RawEnum.h"
#include "TesselCore/voice/cleanup/PatternCompiler.h"
#include "TesselCore/voice/cleanup/VoiceFix.h"

namespace tessel::VoiceFix {

// How far the replacement's reading may stray from the heard reading.
enum class Strictness { sameReading = 0, near = 1, loose = 2 };

inline constexpr std::size_t maxTo = 16; // the longest replacement, in characters

inline constexpr std::string_view counterCharacters =
    "時分秒日月年円人個本枚回台件歳才階番号週割倍度冊匹杯足着軒通点品名行曲錠粒頭羽部社校缶箱袋皿膳"
    "脚隻機両便泊周";
inline constexpr std::array<std::string_view, 7> negationForms{"ない", "なかっ", "なく", "ません",
                                                               "ませ", "ず",     "ぬ"};
inline constexpr std::string_view dateNeighbours = "曜日月週年時分秒";
// Longer forms before their shorter forms.
inline constexpr std::array<std::string_view, 10> fillerWords{
    "うーん", "うん", "えーっと", "えっと", "えー", "えと", "あのー", "あの", "まあ", "んー"};

// A kanji numeral run before a counter; built once, fatal if it does not compile.
const Pattern& kanjiNumeralCounterPattern();
// A plain verb ending followed by the prohibitive な.
inline constexpr std::u16string_view prohibitivePattern =
    u"[うくすつぬふむゆるぐずづぶぷ]な(?![いかくけさしたっ])";

// A run of bytes [start, end) of a text.
struct Span {
  std::size_t start = 0;
  std::size_t end = 0;

  bool overlaps(const Span& other) const { return start < other.end && other.start < end; }
  bool operator==(const Span&) const = default;
};

// The non-overlapping occurrences of `part` in `text`, searched from the start: runs of whole
// characters canonically equivalent to it, as byte ranges of the text as given; none for an
// empty part.
std::vector<Span> occurrences(std::string_view text, std::string_view part);

// The first reason to turn the edit away: "empty", "same", "long", "missing", "ambiguous",
// "punct", "digit", "negation", "date", "kana-tail", "filler", "letter", "sound" or
// "unreadable"; nothing when it may be applied. `from` and `to` are judged as given.
std::optional<std::string> reject(const Edit& edit, std::string_view heard,
                                  const std::set<std::string>& allowed, Strictness strictness);

// The text without the punctuation characters and spaces; the other characters as given.
std::string stripPunctuation(std::string_view text);
// Runs of numerals of 2 or more, or of 1 before a counter, concatenated, as given.
std::string numeralRuns(std::string_view text);
// Occurrences of the negative endings, summed over the forms.
std::size_t negationCount(std::string_view text);
// Whether the edit changes only a kana ending of a word that keeps a non-hiragana part.
bool isKanaTail(std::string_view from, std::string_view to);
// Whether the edit only drops a leading filler word.
bool isFillerDrop(std::string_view from, std::string_view to);
// ASCII and full-width Latin letters, in order.
std::string latinLetters(std::string_view text);
bool hasASCIILetter(std::string_view text);

} // namespace tessel::VoiceFix

namespace tessel {

template <>
inline constexpr auto
    rawCases<VoiceFix::Strictness> = rawTable<VoiceFix::Strictness, std::int64_t>({
        {VoiceFix::Strictness::sameReading, 0},
        {VoiceFix::Strictness::near, 1},
        {VoiceFix::Strictness::loose, 2},
    });

} // namespace tessel
