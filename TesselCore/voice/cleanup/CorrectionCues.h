#pragma once
// Spoken self-corrections (3時、あ違う、4時) for the tidy guard: the filler rules that strip what
// the tidy pass may rightly drop (hesitations, stutters, restatements), whether a transcript
// corrects itself, and the words after each correction cue that a tidied answer must keep.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "TesselCore/voice/cleanup/PatternCompiler.h"

namespace tessel::TidyGuard {

// The 9 filler rules in the order they apply.
const std::vector<PatternRule>& fillerRules();

// The text after each filler rule, in order, has replaced all its matches.
std::string applyFillerRules(std::string_view text);

// The correction cue with the separators after it.
const Pattern& correctionCuePattern();

// Whether the heard text holds a self-correction.
bool hasCorrectionCue(std::string_view text);

// The repaired word after each correction cue of the normalised, filler-stripped text, in
// text order.
std::vector<std::string> correctedWords(std::string_view text);

// The word after a cue that ends at UTF-16 offset `after` of the text: a model name such as
// A320 or iPhone15, else the first 3 characters (at least 2 are needed) unless they begin with a
// katakana or Latin letter; separators are ignored. Absent when there is none.
std::optional<std::string> repairedWord(std::size_t after, std::string_view text);

} // namespace tessel::TidyGuard
