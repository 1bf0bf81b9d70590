/*
 * Turns heard text into spelling hints. The text is cut into tokens with readings, and windows of
 * neighbouring tokens slide over them, longest first; a window that passes the tests has its
 * joined reading looked up in the index. A used flag per token, shared by all window lengths, lets
 * a match shut out every later window that overlaps it.
 */
#include "TesselCore/tokenizer/NameHints.h"

#include "TesselCore/base/Canonical.h"
#include "TesselCore/base/Graphemes.h"
#include "TesselCore/tokenizer/JapaneseTokenizer.h"

#include <algorithm>

namespace tessel::NameHints {
namespace {

// What the window tests need of a token, worked out once.
struct TokenFacts {
  std::size_t readingLength = 0; // characters
  bool kanaWritten = false;      // surface not empty and wholly kana
};

bool holdsHint(const std::vector<Hint>& hints, std::string_view reading, std::string_view word) {
  return std::any_of(hints.begin(), hints.end(), [&](const Hint& hint) {
    // Both halves must match, so one reading may still bring several different words.
    return canonicallyEqual(hint.reading, reading) && canonicallyEqual(hint.word, word);
  });
}

} // namespace

std::vector<Token> tokens(std::string_view text) {
  std::vector<Token> out;
  auto found = JapaneseTokenizer::tokenize(text);
  if (!found) {
    return out;
  }
  out.reserve(found->size());
  for (auto& token : *found) {
    out.push_back({std::move(token.surface), std::move(token.reading)});
  }
  return out;
}

std::vector<Hint> pick(std::span<const Token> tokens, const NameIndex& index, int limit,
                       int minReading) {
  std::vector<Hint> hints;
  if (limit < 1) {
    return hints;
  }
  const auto hintLimit = static_cast<std::size_t>(limit);
  std::vector<TokenFacts> facts;
  facts.reserve(tokens.size());
  for (const Token& token : tokens) {
    facts.push_back({graphemeCount(token.reading), JapaneseTokenizer::isKanaText(token.surface)});
  }
  std::vector<bool> used(tokens.size(), false);

  // The length is unsigned, so the loop has to stop at 1; with no tokens it starts at 0 and never
  // runs.
  for (std::size_t length = std::min(maxWindow, tokens.size()); length >= 1; --length) {
    for (std::size_t start = 0; start + length <= tokens.size(); ++start) {
      if (hints.size() >= hintLimit) {
        return hints; // nothing later can change the answer
      }
      const auto window = tokens.subspan(start, length);
      bool blocked = false;
      std::size_t kanaReadingLength = 0;
      for (std::size_t i = start; i < start + length; ++i) {
        blocked = blocked || used[i] || tokens[i].reading.empty();
        kanaReadingLength += facts[i].kanaWritten ? facts[i].readingLength : 0;
      }
      if (blocked) {
        continue;
      }
      std::string reading;
      std::string surface;
      for (const Token& token : window) {
        reading += token.reading;
        surface += token.surface;
      }
      const std::size_t readingLength = graphemeCount(reading);
      // The sign is tested before the cast: -1 would turn into a huge size and reject every
      // window.
      if (minReading > 0 && readingLength < static_cast<std::size_t>(minReading)) {
        continue;
      }
      // The kana-written tokens must carry more than half of the reading.
      if (readingLength >= 2 * kanaReadingLength) {
        // Exactly half falls here too: 山 (やま) with なし gives 4 characters, 2 of them from kana, and
        // 4 >= 2 * 2.
        continue;
      }
      const std::vector<std::string> words = index.words(reading, lookupMax);
      if (words.empty()) {
        continue;
      }
      // Marked before the test on the written form, so that a stretch already spelled right also
      // keeps shorter windows from hinting at its parts.
      std::fill(used.begin() + static_cast<std::ptrdiff_t>(start),
                used.begin() + static_cast<std::ptrdiff_t>(start + length), true);
      // A stretch already written as one of the index's words needs no hint.
      if (std::any_of(words.begin(), words.end(),
                      [&](const std::string& word) { return canonicallyEqual(word, surface); })) {
        continue;
      }
      for (const std::string& word : words) {
        // The limit is tested per word as well, since one lookup can bring more words than there
        // is room for.
        if (hints.size() < hintLimit && !holdsHint(hints, reading, word)) {
          hints.push_back({reading, word});
        }
      }
    }
  }
  return hints;
}

std::vector<Hint> pick(std::string_view heard, const NameIndex& index, int limit) {
  // The vector needs a name here: the span passed on only points into it.
  const std::vector<Token> heardTokens = tokens(heard);
  return pick(heardTokens, index, limit, minReadingLength);
}

} // namespace tessel::NameHints
