/*
 * Makes random UUIDs and prints them, working on the 16 raw bytes; the version and variant bits
 * are stamped last, so they hold whichever random source filled the bytes.
 */
#include "TesselCore/base/Uuid.h"

#include <random>
#include <string_view>

#include <openssl/rand.h>

namespace tessel {

Uuid Uuid::random() {
  Uuid uuid;
  auto& bytes = uuid.bytes;
  if (RAND_bytes(bytes.data(), static_cast<int>(bytes.size())) != 1) {
    // Identifiers only have to differ from one another; any random source serves.
    std::random_device device;
    for (auto& byte : bytes) {
      byte = static_cast<std::uint8_t>(device());
    }
  }
  // For example, 0xE1 becomes 0x41: only the high half is replaced.
  bytes[6] = static_cast<std::uint8_t>((bytes[6] & 0x0F) | 0x40); // version 4
  bytes[8] = static_cast<std::uint8_t>((bytes[8] & 0x3F) | 0x80); // RFC 4122 variant
  return uuid;
}

std::string Uuid::text() const {
  static constexpr std::string_view digits = "0123456789ABCDEF";
  std::string text;
  text.reserve(36);
  for (std::size_t index = 0; index < bytes.size(); ++index) {
    // Hyphens before these bytes group the digits 8-4-4-4-12.
    if (index == 4 || index == 6 || index == 8 || index == 10) {
      text += '-';
    }
    text += digits[bytes[index] >> 4];
    text += digits[bytes[index] & 0x0F];
  }
  return text;
}

} // namespace tessel
