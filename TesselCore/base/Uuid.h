#pragma once
// A UUID as its 16 bytes, so that only well-formed identifiers reach a text.

#include <array>
#include <cstdint>
#include <string>

namespace tessel {

struct Uuid {
  std::array<std::uint8_t, 16> bytes{};

  // A random (version 4) UUID.
  static Uuid random();

  // The standard 36-character form in upper case, e.g. "E621E1F8-C36C-495A-93FC-0C247A3E6E5F".
  std::string text() const;

  bool operator==(const Uuid&) const = default;
};

} // namespace tessel
