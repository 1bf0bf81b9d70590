#pragma once
// The display order of one reading's candidates from the neural and the normal conversion
// engine: a trusted neural pick, a few neural alternatives for long readings, then the normal
// candidates with exact kanji words promoted and broken segmentations moved to the end. Every
// text occurs at most once. No state between calls.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "TesselCore/input/NeuralPick.h"

namespace tessel::CandidateOrder {

// A position in one of the two input lists.
struct Source {
  enum class List { neural, normal };
  List list = List::neural;
  std::size_t index = 0;

  static Source neural(std::size_t index) { return {List::neural, index}; }
  static Source normal(std::size_t index) { return {List::normal, index}; }
  bool operator==(const Source&) const = default;
};

// Exact kanji candidates promoted to the front of the normal part.
inline constexpr std::int64_t exactFirst = 2;
// Readings of this many characters or more get neural alternatives.
inline constexpr std::int64_t alternativesFrom = 6;
inline constexpr std::int64_t alternativesLimit = 2;

std::vector<Source> arrange(std::span<const NeuralPick::Item> neural,
                            std::span<const NeuralPick::Item> normal, std::string_view reading,
                            const KanaForms& kana);

// The reading itself and, unless a drawn-out word rules it out, its katakana form.
KanaForms kanaForms(std::string_view reading);

// At least `alternativesFrom` characters.
bool wantsAlternatives(std::string_view reading);

} // namespace tessel::CandidateOrder
