#pragma once
// Adjusts the conversion engine's candidates for a reading with what the user's own typing
// taught (usage features): adds up to three learnt words the engine did not offer, moves the
// learnt word that best fits the text around the caret to the front, and adds completions of
// longer learnt readings as predictions.

#include <cstdint>
#include <string_view>
#include <vector>

#include "TesselCore/input/ConversionCandidate.h"
#include "TesselCore/input/UsageFeatures.h"

namespace tessel::ContextRanker {

// What the composition passes: a usage must score above it to move to the front.
inline constexpr double defaultThreshold = 0.12;
// Scores closer than this count as equal when the best usage is chosen.
inline constexpr double tie = 0.05;
// Learnt words and completions added to one list, together at most.
inline constexpr std::int64_t maxAdded = 3;
// Where learnt words go (or the end of a shorter list), and where completions go.
inline constexpr std::size_t learntWordSlot = 2;
inline constexpr std::size_t completionSlot = 1;

// The candidates for the reading, with `left` and `right` the text before and after the
// composition:
// 1. learnt words of the reading missing from the list, highest count first, go in at
//    learntWordSlot (so that a later one stands before an earlier one), at most maxAdded;
// 2. of the usages scoring above the threshold, the best (by score, scores within `tie` by
//    count, then by latest use) moves its whole-reading candidate to the front when the first
//    candidate covers the whole reading too;
// 3. for a reading of two or more characters, completions missing from the list go in at
//    completionSlot as predictions with their full reading, as many as the learnt words left
//    room for.
// An empty list for a reading the features do not know comes back as it is.
std::vector<ConversionCandidate> rank(std::vector<ConversionCandidate> candidates,
                                      std::string_view reading, std::string_view left,
                                      std::string_view right, const UsageFeatures& features,
                                      double threshold);

} // namespace tessel::ContextRanker
