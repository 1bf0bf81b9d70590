#pragma once
// The next-kana estimate: which kana is likely to come next in the reading being composed,
// from the readings of the current conversion candidates, or at the start of a word from the
// counts of first kana. Every kana is reduced to its base form first (が counts as か, ゃ as
// や), because one flick key serves a base kana and its variants.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "TesselCore/input/NextKanaEstimate.h"
#include "TesselCore/input/StartTable.h"

namespace tessel::NextKana {

// The total of counts below which a start table gives no estimate.
inline constexpr std::int64_t minimumStarts = 100;

// The base form of a voiced, half-voiced or small kana (36 of them, ゔ included); any other
// character as it is given. Compared by canonical equivalence; a base form is in NFC.
std::string base(std::string_view character);

// The centre key of the kana table that the character's base form belongs to: each key's flick
// outputs (centre, left, up, right, down) and then its tap cycle, the first key winning. Nothing
// for a character that is on no key (kanji, katakana, Latin).
std::optional<int> key(std::string_view character);

namespace detail {
// key(of:) as an index, or -1 for none: for the walk over an estimate's characters on every
// touch, where an optional result would pass through memory.
int keyIndex(std::string_view character);
} // namespace detail

// From the readings of the current candidates, in candidate order: every new reading (repeats
// are skipped and take no position) gets the next position p from 1; one that extends the
// reading by a character on a kana key adds 1/p to that character's base form. The weights
// divided by their sum; nothing for an empty reading or when no candidate extends it.
std::optional<NextKanaEstimate> estimate(std::string_view reading,
                                         std::span<const std::string> candidateReadings);

// From the counts of first kana: each count above 0 divided by the total, under the first
// character of its text. Nothing below minimumStarts in all, when the total does not fit in 64
// bits, or when no count is above 0.
std::optional<NextKanaEstimate> estimate(const StartTable& start);

} // namespace tessel::NextKana
