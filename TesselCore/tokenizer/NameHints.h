#pragma once
// Spelling hints for names that the speech recogniser wrote as kana: the heard text is cut
// into words with readings, and stretches of up to four words heard mostly as kana are looked
// up by their joined reading in a name index.

#include "TesselCore/base/NameHint.h"
#include "TesselCore/tokenizer/NameIndex.h"

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tessel::NameHints {

// A lookup asks the index for at most this many words.
inline constexpr int lookupMax = 3;
// Least reading length, in characters, of a stretch that `pick(heard:…)` looks up.
inline constexpr int minReadingLength = 4;
// Stretches are at most this many tokens long.
inline constexpr std::size_t maxWindow = 4;

struct Token {
  std::string surface; // the token's text in the input
  std::string reading; // in hiragana, or empty when none is known

  bool operator==(const Token&) const = default;
};

// The words of the text with their readings, in text order, by JapaneseTokenizer's rule.
// Empty for an empty text and when the tokenizer cannot start.
std::vector<Token> tokens(std::string_view text);

// Hints for stretches of 4 down to 1 tokens (longer first, then left to right) whose readings
// all exist, are not yet used by an earlier stretch, join to at least `minReading` characters,
// and come more than half from tokens written wholly in kana. A stretch that the index knows
// marks its tokens used; its words become hints unless one of them already is the stretch as
// written. At most `limit` hints, no (reading, word) pair twice.
std::vector<Hint> pick(std::span<const Token> tokens, const NameIndex& index, int limit,
                       int minReading);

// pick(tokens(heard), index, limit, minReadingLength).
std::vector<Hint> pick(std::string_view heard, const NameIndex& index, int limit);

} // namespace tessel::NameHints
