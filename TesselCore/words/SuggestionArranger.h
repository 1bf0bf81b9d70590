#pragma once
// Merges set-phrase and emoji suggestions into a candidate list, and marks the candidate of the
// first clause for the host keyboard.

#include <cstddef>
#include <optional>
#include <vector>

#include "TesselCore/input/ClauseSplitter.h"
#include "TesselCore/input/ConversionCandidate.h"

namespace tessel::SuggestionArranger {

// Where the emoji block goes: after the first two candidates.
inline constexpr std::size_t emojiPosition = 2;

// The candidates without those whose text is an emoji's, as: the first candidate that is not a
// clause, the phrases, the clause candidates, the rest; repeated texts dropped (the first
// stays); then the emoji, as they are, at position 2 (at the end of a shorter list).
std::vector<ConversionCandidate> arrange(const std::vector<ConversionCandidate>& candidates,
                                         const std::vector<ConversionCandidate>& phrases,
                                         const std::vector<ConversionCandidate>& emoji);

// The list with the clause's candidate marked: the first candidate with the clause's text and
// reading count becomes a clause candidate, or, when there is none, a new clause candidate is
// appended. Unchanged without a clause.
std::vector<ConversionCandidate> marking(const std::optional<ClauseSplitter::Clause>& clause,
                                         std::vector<ConversionCandidate> candidates);

} // namespace tessel::SuggestionArranger
