#pragma once
// Registered names heard as plain kana (「すらっく」, 「スラック」) rewritten into their written
// form ("Slack") without a language model: a run of up to five adjacent kana tokens whose
// joined reading is a registered reading, or (for katakana of five or more characters) one
// character away from exactly one registered word, becomes that word.

#include <cstddef>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "TesselCore/base/NameHint.h"

namespace tessel::VoiceNameFix {

// Windows are at most this many tokens long.
inline constexpr std::size_t maxWindow = 5;
// A hint's reading needs more than this many characters to enter the table.
inline constexpr std::size_t shortestReading = 2;
// A near match needs readings of at least this many characters.
inline constexpr std::size_t nearMatchLength = 5;

// The 13 built-in hints, built on first use.
const std::vector<NameHints::Hint>& builtIn();

// Reading → word for each hint with a reading of more than 2 characters and a non-empty word;
// the first hint for a reading wins.
std::map<std::string, std::string> table(std::span<const NameHints::Hint> hints);

struct Result {
  std::string text;
  int changes = 0; // the number of replaced stretches

  bool operator==(const Result&) const = default;
};

// The text with its kana stretches that read as a hint replaced: an exact pass, then a near
// pass over katakana only; longer windows first, then left to right. Tokens must be adjacent
// (a space or mark between them breaks a window). Returns the text unchanged with 0 changes when
// nothing matches, the table is empty or the tokenizer cannot start.
Result apply(std::string_view text, std::span<const NameHints::Hint> hints);

} // namespace tessel::VoiceNameFix
