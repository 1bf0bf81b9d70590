#include "TesselCore/input/CandidateShape.h"

#include <algorithm>
#include <array>
#include <limits>
#include <string>

#include "TesselCore/base/Canonical.h"
#include "TesselCore/base/Graphemes.h"
#include "TesselCore/base/Scalars.h"

namespace tessel::CandidateRules {
namespace {

constexpr std::array<std::string_view, 8> sentenceEndings = {"ます",   "ました", "ません", "です",
                                                             "でした", "ない",   "た",     "だ"};
constexpr char32_t longVowelMark = U'ー';

std::size_t tokenCount(const CandidateShape& candidate) {
  return candidate.tokens.size();
}

bool hasKatakanaHead(const std::vector<char32_t>& heads) {
  return std::any_of(heads.begin(), heads.end(), isKatakanaHead);
}

bool hasHiraganaHead(const std::vector<char32_t>& heads) {
  return std::any_of(heads.begin(), heads.end(), isHiraganaHead);
}

} // namespace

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
  const auto all = scalars(text);
  return std::any_of(all.begin(), all.end(), isKanji);
}

bool containsKanaOrKanji(std::string_view text) {
  const auto all = scalars(text);
  return std::any_of(all.begin(), all.end(), isKanaOrKanji);
}

std::vector<char32_t> characterHeads(std::string_view text) {
  std::vector<char32_t> heads;
  for (const std::string_view character : graphemes(text)) {
    const auto all = scalars(character);
    heads.push_back(all.empty() ? U'\uFFFD' : all.front());
  }
  return heads;
}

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

bool isWholeWordText(std::string_view text) {
  if (containsKanji(text)) {
    return true;
  }
  const auto heads = characterHeads(text);
  return heads.size() >= 2 && std::all_of(heads.begin(), heads.end(), [](char32_t head) {
           return isKatakanaHead(head) || head == longVowelMark;
         });
}

bool isWholeWord(const CandidateShape& candidate, std::int64_t readingLength) {
  return candidate.readingCount == readingLength && tokenCount(candidate) == 1 &&
         candidate.tokens.front().rubyCount <= readingLength && isWholeWordText(candidate.text);
}

bool isDemoted(const CandidateShape& candidate, const CandidateShape& top, bool wholeWord) {
  if (wholeWord && tokenCount(candidate) >= 2 && tokenCount(top) == 1) {
    return true;
  }
  if (tokenCount(candidate) < 2 || tokenCount(top) < 2 || top.text.empty()) {
    return false;
  }
  const auto topHeads = characterHeads(top.text);
  const auto lastWordHeads = characterHeads(candidate.tokens.back().word);
  if (lastWordHeads.size() == 1 && isKanji(lastWordHeads.front()) && !topHeads.empty() &&
      isHiraganaHead(topHeads.back())) {
    return true;
  }
  const auto heads = characterHeads(candidate.text);
  return hasKatakanaHead(heads) && !hasKatakanaHead(topHeads) && hasHiraganaHead(heads);
}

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
  const auto rest = scalars(text.substr(prefix.size()));
  return !rest.empty() && isKanji(rest.front());
}

} // namespace tessel::CandidateRules
