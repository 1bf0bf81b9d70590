#pragma once
// The property every stored record's decoder must have: arbitrary bytes never crash it, and
// every record it accepts encodes and decodes back equal to itself.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "TesselCore/base/Json.h"

namespace tessel::fuzz {

template <class Record, class Decode, class Encode>
void checkDecodeRoundTrip(const std::uint8_t* data, std::size_t size, Decode decode,
                          Encode encode) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const auto record = decode(text);
  if (!record) {
    return;
  }
  const auto encoded = encode(*record);
  if (!encoded) {
    std::abort();
  }
  const auto decoded = decode(*encoded);
  if (!decoded || *decoded != *record) {
    std::abort();
  }
}

// The same through the record's JsonValue.
template <class Record> void checkJsonRoundTrip(const std::uint8_t* data, std::size_t size) {
  checkDecodeRoundTrip<Record>(
      data, size, [](std::string_view text) { return decodeJson<Record>(text); },
      [](const Record& record) { return encodeJson(record); });
}

} // namespace tessel::fuzz
