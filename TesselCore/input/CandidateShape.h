#pragma once
// A conversion candidate as the ordering rules see it (text, reading count, engine tokens), and
// the character classes and rules that the candidate order and the ranker share.

#include <cstddef>
#include <cstdint>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "TesselCore/base/Canonical.h"
#include "TesselCore/input/ClauseToken.h"

namespace tessel {

// The forms of a reading that count as unconverted kana (canonically distinct texts).
using KanaForms = std::set<std::string, CanonicalLess>;

// A view of one candidate; it must not outlive the candidate it looks at.
struct CandidateShape {
  std::string_view text;
  std::int64_t readingCount = 0;
  std::span<const ClauseToken> tokens;
};

namespace CandidateRules {

// The NFC keys of the kana forms, for many membership tests in a row.
std::vector<std::string> kanaKeys(const KanaForms& kana);
// Whether a text already in NFC is one of the kana forms.
bool isKanaForm(std::string_view nfcText, std::span<const std::string> kanaKeys);

// U+4E00..U+9FFF and U+3400..U+4DBF.
bool isKanji(char32_t scalar);
// U+3041..U+30FF or a kanji.
bool isKanaOrKanji(char32_t scalar);
// Katakana and hiragana as the order tests them: by a character's first scalar.
bool isKatakanaHead(char32_t scalar);
bool isHiraganaHead(char32_t scalar);

bool containsKanji(std::string_view text);
bool containsKanaOrKanji(std::string_view text);

// The first scalar of each character of the text, in order: one per character.
std::vector<char32_t> characterHeads(std::string_view text);

// One of ます, ました, ません, です, でした, ない, た, だ.
bool isSentenceEnding(std::string_view word);

// The sum of the tokens' ruby counts; any overflow gives the largest integer, which is above
// every reading length.
std::int64_t coverage(std::span<const ClauseToken> tokens);

// Contains a kanji, or has at least 2 characters that are all katakana or "ー".
bool isWholeWordText(std::string_view text);

// Reading count n, exactly one token with a ruby count of at most n, and a whole-word text.
bool isWholeWord(const CandidateShape& candidate, std::int64_t readingLength);

// What the demotion rule asks of the top candidate, worked out once for many candidates.
struct DemotionTop {
  std::size_t tokenCount = 0;
  bool hasText = false;
  bool endsWithHiragana = false; // its last character
  bool hasKatakana = false;      // some character

  static DemotionTop of(const CandidateShape& top);
};

// Whether `candidate` is demoted against `top`; `wholeWord` is the flag of the list.
bool isDemoted(const CandidateShape& candidate, const DemotionTop& top, bool wholeWord);
bool isDemoted(const CandidateShape& candidate, const CandidateShape& top, bool wholeWord);

// Whether `candidate` extends `top`: reading count n, one token covering more than n, and a
// text that continues the top's text with a kanji.
bool extendsTop(const CandidateShape& candidate, const CandidateShape& top,
                std::int64_t readingLength);

} // namespace CandidateRules
} // namespace tessel
