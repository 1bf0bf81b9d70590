#pragma once
// A conversion candidate as the ordering rules see it (text, reading count, engine tokens), and
// the character classes and rules that the candidate order and the ranker share.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "TesselCore/input/ClauseToken.h"

namespace tessel {

// A view of one candidate; it must not outlive the candidate it looks at.
struct CandidateShape {
  std::string_view text;
  std::int64_t readingCount = 0;
  std::span<const ClauseToken> tokens;
};

namespace CandidateRules {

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

// Whether `candidate` is demoted against `top`; `wholeWord` is the flag of the list.
bool isDemoted(const CandidateShape& candidate, const CandidateShape& top, bool wholeWord);

// Whether `candidate` extends `top`: reading count n, one token covering more than n, and a
// text that continues the top's text with a kanji.
bool extendsTop(const CandidateShape& candidate, const CandidateShape& top,
                std::int64_t readingLength);

} // namespace CandidateRules
} // namespace tessel
