#pragma once
// Cuts the first clause off the engine's segmentation of a reading, so that the candidates for
// that clause can be told apart from those for the whole reading.

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "TesselCore/input/ClauseToken.h"

namespace tessel::ClauseSplitter {

struct Clause {
  std::string text;
  // How many reading characters the clause covers; always less than the whole reading.
  std::int64_t readingCount = 0;

  bool operator==(const Clause&) const = default;
};

// The clause up to the first particle that is followed by a word beginning with a kanji, or up
// to a particle that begins a compound token; nothing when the tokens do not split before the
// end of the reading, when every word is empty, or when the reading counts overflow.
std::optional<Clause> firstClause(std::span<const ClauseToken> tokens);

} // namespace tessel::ClauseSplitter
