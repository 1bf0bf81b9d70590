#pragma once
// Lifts the katakana candidate of a hiragana reading to the third place of the list, where the
// user finds it without scrolling; the engine often offers it far down.

#include <cstddef>
#include <string_view>
#include <vector>

#include "TesselCore/input/ConversionCandidate.h"

namespace tessel::KatakanaSlot {

// The place, counted from 1, that the katakana candidate is lifted to.
inline constexpr std::size_t slot = 3;

// The list with the first candidate whose text is the reading's katakana moved to index
// slot - 1 when it stood further down; the others keep their order. Unchanged unless the
// reading has at least two characters, each hiragana or "ー".
std::vector<ConversionCandidate> place(std::vector<ConversionCandidate> candidates,
                                       std::string_view reading);

} // namespace tessel::KatakanaSlot
