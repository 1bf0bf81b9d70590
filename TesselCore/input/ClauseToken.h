#pragma once
// One word of the conversion engine's best segmentation of a reading.

#include <cstdint>
#include <string>

namespace tessel {

struct ClauseToken {
  // The token's surface text.
  std::string word;
  // How many characters of the reading the token covers.
  std::int64_t rubyCount = 0;
  // Part-of-speech connection ids at the token's left and right ends.
  std::int64_t lcid = 0;
  std::int64_t rcid = 0;
  // The engine's value for the token.
  float value = 0;

  bool operator==(const ClauseToken&) const = default;
};

} // namespace tessel
