#pragma once
// The half-width katakana form of a hiragana reading, placed next to its katakana candidate.
// The conversion engine never offers it.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "TesselCore/input/ConversionCandidate.h"

namespace tessel::HalfwidthKana {

// Half-width katakana: wo U+FF66 to the semi-voiced mark U+FF9F (the long-vowel mark included).
inline constexpr char32_t firstHalfwidth = 0xFF66;
inline constexpr char32_t lastHalfwidth = 0xFF9F;

// The half-width katakana form of a reading of hiragana and long-vowel marks; nothing for an
// empty reading, one with anything else in it, one of long-vowel marks only, and one holding a
// kana without a half-width form (ゕ ゖ ゎ ゐ ゑ).
std::optional<std::string> form(std::string_view reading);

// The list with the half-width form added right after the first candidate that is the
// reading's katakana over the whole reading (at the end when there is none). Unchanged when
// the reading has no form, when the list already holds it or when the list is empty.
std::vector<ConversionCandidate> place(std::vector<ConversionCandidate> candidates,
                                       std::string_view reading);

} // namespace tessel::HalfwidthKana
