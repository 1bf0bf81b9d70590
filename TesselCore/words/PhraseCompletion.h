#pragma once
// A completion offered for the reading typed so far: the whole reading and the text for it.

#include <string>

namespace tessel {

struct PhraseCompletion {
  std::string reading;
  std::string text;

  bool operator==(const PhraseCompletion&) const = default;
};

} // namespace tessel
