#include "TesselCore/input/ClauseSplitter.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "TesselCore/base/Canonical.h"
#include "TesselCore/base/Graphemes.h"
#include "TesselCore/base/Scalars.h"

namespace tessel::ClauseSplitter {
namespace {

constexpr std::array<std::string_view, 8> particles = {"は", "が", "を", "に",
                                                       "で", "と", "も", "へ"};

bool isParticle(std::string_view character) {
  const auto key = nfcKey(character);
  return std::find(particles.begin(), particles.end(), key) != particles.end();
}

// CJK Unified Ideographs and Extension A.
bool startsWithIdeograph(std::string_view word) {
  const auto wordScalars = scalars(word);
  if (wordScalars.empty()) {
    return false;
  }
  const char32_t first = wordScalars.front();
  return (first >= 0x4E00 && first <= 0x9FFF) || (first >= 0x3400 && first <= 0x4DBF);
}

} // namespace

std::optional<Clause> firstClause(std::span<const ClauseToken> tokens) {
  // The reading length counts every token, those with empty words too.
  std::int64_t readingLength = 0;
  for (const auto& token : tokens) {
    if (__builtin_add_overflow(readingLength, token.rubyCount, &readingLength)) {
      return std::nullopt;
    }
  }
  Clause clause;
  std::size_t index = 0;
  while (true) {
    while (index < tokens.size() && tokens[index].word.empty()) {
      ++index;
    }
    if (index == tokens.size()) {
      return std::nullopt;
    }
    const auto& token = tokens[index];
    const auto characters = graphemes(token.word);

    // A particle at the start of a later compound token belongs to the clause before it.
    if (index > 0 && token.lcid != token.rcid && characters.size() >= 2 &&
        isParticle(characters.front())) {
      clause.text += characters.front();
      // readingCount stays below readingLength between tokens, so this cannot overflow.
      if (clause.readingCount + 1 < readingLength) {
        ++clause.readingCount;
        return clause;
      }
      return std::nullopt;
    }

    clause.text += token.word;
    std::int64_t covered = 0;
    if (__builtin_add_overflow(clause.readingCount, token.rubyCount, &covered) ||
        covered >= readingLength) {
      return std::nullopt; // the clause would be the whole reading
    }
    clause.readingCount = covered;

    // A particle at the end of a token followed by a word that begins with a kanji.
    const bool endsInParticle =
        isParticle(characters.back()) && (index > 0 || characters.size() >= 2);
    if (endsInParticle && index + 1 < tokens.size() && !tokens[index + 1].word.empty() &&
        startsWithIdeograph(tokens[index + 1].word)) {
      return clause;
    }
    ++index;
  }
}

} // namespace tessel::ClauseSplitter
