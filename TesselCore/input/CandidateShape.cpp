/*
 * Judges a candidate by its text, reading count and tokens: whether it is plain kana, a whole
 * word, demoted against the top candidate, or an extension of it. Class tests look at the first
 * scalar of a character, so a kana followed by a combining mark is judged by the kana. Cheap
 * scalar scans run first, and the text is split into characters only where a scan cannot settle
 * the answer. Texts compared with each other are brought to NFC first. No state is kept between
 * calls.
 */
#include "TesselCore/input/CandidateShape.h"

#include <algorithm>
#include <array>
#include <limits>
#include <string>

#include "TesselCore/base/Canonical.h"
#include "TesselCore/base/Graphemes.h"
#include "TesselCore/base/Scalars.h"

#include <unicode/utf8.h>

namespace tessel::CandidateRules {
namespace {

constexpr std::array<std::string_view, 8> sentenceEndings = {"ます",   "ました", "ません", "です",
                                                             "でした", "ない",   "た",     "だ"};
// U+30FC lies above the range of isKatakanaHead, which ends at U+30FA, so isWholeWordText has to
// accept it separately.
constexpr char32_t longVowelMark = U'ー';
// Both marks fall inside the range of isHiraganaHead. Unless startsCharacter refused them, カ
// followed by U+3099 would count as a hiragana character.
constexpr char32_t combiningVoicedMark = 0x3099;
constexpr char32_t combiningSemiVoicedMark = 0x309A;

std::size_t tokenCount(const CandidateShape& candidate) {
  return candidate.tokens.size();
}

// Calls `visit(scalar, before)` for each scalar of the text with the scalar before it (0 for
// the first) until it returns true; ill-formed bytes read as U+FFFD. No allocation.
template <typename Visit> bool anyScalar(std::string_view text, Visit visit) {
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
  const auto length = static_cast<std::int64_t>(text.size());
  std::int64_t offset = 0;
  char32_t before = 0;
  while (offset < length) {
    UChar32 next = 0;
    U8_NEXT(bytes, offset, length, next);
    const char32_t scalar = next < 0 ? U'\uFFFD' : static_cast<char32_t>(next);
    if (visit(scalar, before)) {
      return true;
    }
    before = scalar;
  }
  return false;
}

// True when a scalar certainly starts a character, judged by the one before it (0 at the
// start): no scalar below U+0600 or in U+3000..U+9FFF is a prepended mark, which alone could
// hold a following letter in its character, and a letter is never a combining mark itself.
bool startsCharacter(char32_t scalar, char32_t before) {
  if (scalar == combiningVoicedMark || scalar == combiningSemiVoicedMark) {
    return false;
  }
  return before < 0x0600 || (before >= 0x3000 && before <= 0x9FFF);
}

// Whether some character's first scalar passes the test. A scan of the scalars settles almost
// every text; only a passing scalar of unclear position asks for the characters.
template <typename Test> bool hasHeadWhere(std::string_view text, Test passes) {
  bool unclear = false;
  if (anyScalar(text, [&](char32_t scalar, char32_t before) {
        if (!passes(scalar)) {
          return false;
        }
        // Set before the position is judged: a certain start ends the scan with true, so the flag
        // matters only when passing scalars were found but none certainly began a character.
        unclear = true;
        return startsCharacter(scalar, before);
      })) {
    return true;
  }
  // Each head is also a scalar of the text, so when no scalar passed, no head can.
  if (!unclear) {
    return false;
  }
  const auto heads = characterHeads(text);
  return std::any_of(heads.begin(), heads.end(), passes);
}

// Segments only the last character. か followed by U+3099 is judged by か, and an empty text gives
// false.
bool lastHeadIsHiragana(std::string_view text) {
  const auto last = scalars(lastGraphemes(text, 1));
  return !last.empty() && isHiraganaHead(last.front());
}

} // namespace

std::vector<std::string> kanaKeys(const KanaForms& kana) {
  std::vector<std::string> keys;
  for (const std::string& form : kana) {
    keys.push_back(nfcKey(form));
  }
  return keys;
}

// Compares bytes, so a decomposed text would miss its key; the caller must normalize first.
bool isKanaForm(std::string_view nfcText, std::span<const std::string> kanaKeys) {
  return std::find(kanaKeys.begin(), kanaKeys.end(), nfcText) != kanaKeys.end();
}

bool isKanji(char32_t scalar) {
  return (scalar >= 0x4E00 && scalar <= 0x9FFF) || (scalar >= 0x3400 && scalar <= 0x4DBF);
}

bool isKanaOrKanji(char32_t scalar) {
  return (scalar >= 0x3041 && scalar <= 0x30FF) || isKanji(scalar);
}

bool isKatakanaHead(char32_t scalar) {
  return scalar >= 0x30A1 && scalar <= 0x30FA;
}

bool isHiraganaHead(char32_t scalar) {
  return scalar >= 0x3041 && scalar <= 0x309F;
}

bool containsKanji(std::string_view text) {
  return anyScalar(text, [](char32_t scalar, char32_t) { return isKanji(scalar); });
}

bool containsKanaOrKanji(std::string_view text) {
  return anyScalar(text, [](char32_t scalar, char32_t) { return isKanaOrKanji(scalar); });
}

std::vector<char32_t> characterHeads(std::string_view text) {
  std::vector<char32_t> heads;
  for (const std::string_view character : graphemes(text)) {
    const auto all = scalars(character);
    heads.push_back(all.empty() ? U'\uFFFD' : all.front());
  }
  return heads;
}

// Matches the whole word, not its end: です passes, also when written with a separate voiced mark,
// but 食べます does not. The storage must live as long as the key, which may point into it.
bool isSentenceEnding(std::string_view word) {
  std::string storage;
  const std::string_view key = nfcView(word, storage);
  return std::find(sentenceEndings.begin(), sentenceEndings.end(), key) != sentenceEndings.end();
}

std::int64_t coverage(std::span<const ClauseToken> tokens) {
  std::int64_t sum = 0;
  for (const ClauseToken& token : tokens) {
    if (__builtin_add_overflow(sum, token.rubyCount, &sum)) {
      return std::numeric_limits<std::int64_t>::max();
    }
  }
  return sum;
}

// テスト and データ pass, while a lone ア does not. The minimum of two also rejects an empty text, for
// which all_of alone would be true.
bool isWholeWordText(std::string_view text) {
  if (containsKanji(text)) {
    return true;
  }
  const auto heads = characterHeads(text);
  return heads.size() >= 2 && std::all_of(heads.begin(), heads.end(), [](char32_t head) {
           return isKatakanaHead(head) || head == longVowelMark;
         });
}

// The token count is tested before front(), which needs a token. The bound on the ruby count is
// the reverse of the one in extendsTop, so no candidate satisfies both for the same reading
// length.
bool isWholeWord(const CandidateShape& candidate, std::int64_t readingLength) {
  return candidate.readingCount == readingLength && tokenCount(candidate) == 1 &&
         candidate.tokens.front().rubyCount <= readingLength && isWholeWordText(candidate.text);
}

// The values follow the declaration order of the fields; the last three are all bool, so a swap
// would compile unnoticed.
DemotionTop DemotionTop::of(const CandidateShape& top) {
  return {top.tokens.size(), !top.text.empty(), lastHeadIsHiragana(top.text),
          hasHeadWhere(top.text, isKatakanaHead)};
}

// A multi-token candidate loses to a single-token top when the list has a whole word. The other
// two grounds need at least two tokens on both sides and a top with text.
bool isDemoted(const CandidateShape& candidate, const DemotionTop& top, bool wholeWord) {
  const std::size_t tokens = tokenCount(candidate);
  if (wholeWord && tokens >= 2 && top.tokenCount == 1) {
    return true;
  }
  if (tokens < 2 || top.tokenCount < 2 || !top.hasText) {
    return false;
  }
  if (top.endsWithHiragana) {
    const std::string_view lastWord = candidate.tokens.back().word;
    const auto lastScalars = scalars(lastWord);
    // With a top ending in は, a last word 葉 demotes the candidate but 晴れ does not, having two
    // characters. A single scalar needs no segmentation; a kanji with a variation selector is two
    // scalars but still one character.
    if (!lastScalars.empty() && isKanji(lastScalars.front()) &&
        (lastScalars.size() == 1 || graphemeCount(lastWord) == 1)) {
      return true;
    }
  }
  // Against a top without katakana, テストは is demoted for mixing both kana, while テスト alone is not.
  return !top.hasKatakana && hasHeadWhere(candidate.text, isKatakanaHead) &&
         hasHeadWhere(candidate.text, isHiraganaHead);
}

bool isDemoted(const CandidateShape& candidate, const CandidateShape& top, bool wholeWord) {
  return isDemoted(candidate, DemotionTop::of(top), wholeWord);
}

// For a reading of 3 with top 今日, a candidate 今日中 with reading count 3 and one token of ruby count
// 5 extends it, since 中 is a kanji. 今日は does not, and neither does 今日 itself, which leaves no
// rest.
bool extendsTop(const CandidateShape& candidate, const CandidateShape& top,
                std::int64_t readingLength) {
  if (candidate.readingCount != readingLength || tokenCount(candidate) != 1 ||
      candidate.tokens.front().rubyCount <= readingLength) {
    return false;
  }
  std::string textStorage;
  std::string topStorage;
  const std::string_view text = nfcView(candidate.text, textStorage);
  const std::string_view prefix = nfcView(top.text, topStorage);
  if (!hasNfcPrefix(text, prefix)) {
    return false;
  }
  // Both views are in NFC, so the byte length of the prefix is the right place to cut the text.
  const auto rest = scalars(text.substr(prefix.size()));
  return !rest.empty() && isKanji(rest.front());
}

} // namespace tessel::CandidateRules
