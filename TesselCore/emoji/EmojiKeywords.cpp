/*
 * Parses the source text once, in the constructor, and answers queries by a linear scan over the
 * parsed rows. Keywords and queries go through the same folding, so the scan can start with a
 * plain byte search. The rows and their NFC keys are parallel vectors: both are appended together
 * and share one index.
 */
#include "TesselCore/emoji/EmojiKeywords.h"

#include <algorithm>

#include "TesselCore/base/Canonical.h"
#include "TesselCore/base/CaseMapping.h"
#include "TesselCore/base/KanaFold.h"
#include "TesselCore/base/Scalars.h"
#include "TesselCore/base/SplitText.h"

namespace tessel {
namespace {

constexpr char lineSeparator = '\n';
constexpr char fieldSeparator = '\t';
constexpr char keywordSeparator = '|';

} // namespace

EmojiKeywords::EmojiKeywords(std::string_view tsv) {
  for (const auto line : nonEmptyParts(tsv, lineSeparator)) {
    const auto tab = line.find(fieldSeparator);
    if (tab == std::string_view::npos || tab == 0 || tab + 1 == line.size()) {
      continue;
    }
    Row row{std::string(line.substr(0, tab)), {}};
    // A line such as an emoji, a tab and "|||" still becomes a row, with no words, so no query
    // finds it.
    for (const auto keyword : nonEmptyParts(line.substr(tab + 1), keywordSeparator)) {
      row.words.push_back(fold(keyword));
    }
    emojiKeys_.push_back(nfcKey(row.emoji));
    rows_.push_back(std::move(row));
  }
}

std::set<std::string> EmojiKeywords::search(std::string_view query) const {
  std::set<std::string> found;
  const std::string folded = fold(trimmedWhitespaceAndNewlines(query));
  if (folded.empty()) {
    return found;
  }
  std::set<std::string_view> foundKeys;
  for (std::size_t index = 0; index < rows_.size(); ++index) {
    // A byte match comes first; only then are the word's character boundaries worked out.
    const bool matches = std::ranges::any_of(rows_[index].words, [&](const std::string& word) {
      return word.find(folded) != std::string::npos && contains(word, folded);
    });
    // The views point into emojiKeys_, which a search leaves unchanged. When matching rows share a
    // key, the spelling in the first one is returned.
    if (matches && foundKeys.insert(emojiKeys_[index]).second) {
      found.insert(rows_[index].emoji);
    }
  }
  return found;
}

// NFC comes last because folding can leave a pair to compose: カ with U+3099 turns into か with
// U+3099, then into が.
std::string EmojiKeywords::fold(std::string_view text) {
  return nfcKey(katakanaToHiragana(lowercased(text)));
}

} // namespace tessel
