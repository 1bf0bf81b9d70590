#pragma once
// The sentence-level guard on the language model's tidy answer: the answer must keep the
// transcript's numbers (less those the speaker restated), negations, dates, Latin words and
// their order, and enough of every sentence. Beside it, two rescues for an answer that fails as
// a whole: putting the heard numbers back, and keeping the tidied form sentence by sentence.

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "TesselCore/voice/cleanup/TidyGuard.h"

namespace tessel::TidyGuard {

// Kana a new Latin word (アイフォン → iphone) may stand for.
inline constexpr std::size_t kanaPerLatinWord = 8;

// Accepts, rejects ("empty", "length", "digit", "repair-lost:" and the word, "digit-lost",
// "negation", "date", "latin", "latin-order", "sentence", "words", "dropped") or finds the
// answer equal to the transcript. Pure; never fails.
Verdict check2(std::string_view heard, std::string_view tidied);

// The normalised answer with each changed number replaced by the kept heard number of the same
// unit, in order; absent when nothing needed repair or a number cannot be placed.
std::optional<std::string> restoreNumbers(std::string_view heard, std::string_view tidied);

// The transcript sentence by sentence, each in its tidied form where that passes check2 (with
// its numbers restored if need be); absent unless at least one sentence took a tidied form.
std::optional<std::string> mergeBySentence(std::string_view heard, std::string_view tidied);

// The measures of check2.

// Whether the first list occurs in the second in order; an empty first list always does.
bool isSubsequence(const std::vector<std::string>& part, const std::vector<std::string>& whole);

// Negation markers (ない, ません, ずに…) once the phrases that hold one without negating
// (少な, すみません, かもしれな…) are deleted.
std::size_t negationCount(std::string_view text);

// The characters 不, 未, 非 and 無.
std::size_t negativeKanjiCount(std::string_view text);

// Each date word that occurs and its count; a longer word hides the shorter ones inside it
// (再来週 is not also 来週).
std::map<std::string, std::size_t> dateWordCounts(std::string_view text);

// The maximal runs of ASCII letters after folding to half width, lower-cased, in order.
std::vector<std::string> latinWords(std::string_view text);

// The normalised text without numbers, ASCII letters and ASCII digits.
std::string bareText(std::string_view text);

// The text cut after each sentence mark, 。！？!? (the mark stays; a line break does not cut, as
// `base/SentenceEnds.h` explains); a blank rest is dropped.
std::vector<std::string> sentences(std::string_view text);

} // namespace tessel::TidyGuard
