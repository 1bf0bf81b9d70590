#pragma once
// Whether one candidate of the neural conversion engine is trusted enough to head the
// candidate order. No state between calls.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "TesselCore/input/CandidateShape.h"
#include "TesselCore/input/ClauseToken.h"

namespace tessel {

namespace NeuralPick {

// One candidate from either engine.
struct Item {
  std::string text;
  std::int64_t readingCount = 0; // reading characters the candidate converts
  std::vector<ClauseToken> tokens;

  bool operator==(const Item&) const = default;
};

// The index of the trusted candidate of `items`, or nothing. When `kana` holds several forms
// other than the reading, the katakana guard examines the first of them in canonical order.
std::optional<std::size_t> top(std::span<const Item> items, std::string_view reading,
                               const KanaForms& kana);

// The same over views, for callers that hold candidates of another record type.
std::optional<std::size_t> top(std::span<const CandidateShape> items, std::string_view reading,
                               const KanaForms& kana);

// Views of the items, in order.
std::vector<CandidateShape> shapes(std::span<const Item> items);

} // namespace NeuralPick
} // namespace tessel
