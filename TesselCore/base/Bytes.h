#pragma once
// Raw bytes: keys, file contents, binary preference values.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tessel {

using Bytes = std::vector<std::uint8_t>;

inline Bytes toBytes(std::string_view text) {
  return {text.begin(), text.end()};
}
inline std::string toString(const Bytes& bytes) {
  return {bytes.begin(), bytes.end()};
}

} // namespace tessel
