#pragma once
// The short vocabulary prompt handed to the precise recognition model.

#include <span>
#include <string>

namespace tessel::WhisperPrompt {

inline constexpr std::size_t maxChars = 120;

// The trimmed, distinct, non-empty words in order, joined with 「、」 and closed with 「。」,
// taken while they fit in `maxChars` characters (the first word that does not fit ends the
// walk); empty when no word is taken.
std::string text(std::span<const std::string> words);

} // namespace tessel::WhisperPrompt
