#pragma once
// One conversion candidate, as the conversion engine, the word sources and the composition pass
// it around. Never persisted. Counts of characters are grapheme clusters.

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

namespace tessel {

struct ConversionCandidate {
  // Marks a candidate made inside the library rather than taken from the engine's list.
  static constexpr std::int64_t notFromEngine = -1;

  // The only way to make one; producers set the flags and the full reading afterwards.
  ConversionCandidate(std::string text, std::int64_t readingCount, std::int64_t engineIndex)
      : text(std::move(text)), readingCount(readingCount), engineIndex(engineIndex) {}

  // Shown in the candidate bar and written on commit.
  std::string text;
  // How many characters at the start of the reading the candidate converts.
  std::int64_t readingCount;
  // The candidate completes more than was typed.
  bool isPrediction = false;
  // The candidate stands for the first clause of the reading only.
  bool isClause = false;
  // Position in the conversion engine's own list; notFromEngine for the library's own.
  std::int64_t engineIndex;
  // The reading of the whole text, when the producer knows it.
  std::optional<std::string> fullReading;

  // All six fields; an absent full reading equals only an absent one.
  bool operator==(const ConversionCandidate&) const = default;
};

} // namespace tessel
