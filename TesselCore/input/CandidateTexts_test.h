#pragma once
// Candidate lists written as their texts, for tests of the list rules.

#include <cstdint>
#include <string>
#include <vector>

#include "TesselCore/input/ConversionCandidate.h"

namespace tessel::testing_candidates {

using Texts = std::vector<std::string>;

// Engine candidates with the given texts, each covering readingCount characters, numbered as
// the engine numbers its list.
inline std::vector<ConversionCandidate> engineList(const Texts& texts, std::int64_t readingCount) {
  std::vector<ConversionCandidate> list;
  for (const auto& text : texts) {
    list.emplace_back(text, readingCount, static_cast<std::int64_t>(list.size()));
  }
  return list;
}

inline Texts textsOf(const std::vector<ConversionCandidate>& list) {
  Texts texts;
  for (const auto& candidate : list) {
    texts.push_back(candidate.text);
  }
  return texts;
}

} // namespace tessel::testing_candidates
