#pragma once
// Long inputs for tests: a piece of text written out a number of times.

#include <cstddef>
#include <string>
#include <string_view>

namespace tessel::test {

// `piece` `times` times over.
inline std::string repeated(std::string_view piece, std::size_t times) {
  std::string text;
  text.reserve(piece.size() * times);
  for (std::size_t index = 0; index < times; ++index) {
    text += piece;
  }
  return text;
}

} // namespace tessel::test
