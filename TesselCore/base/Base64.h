#pragma once
// Base64 (standard alphabet, padded) and unpadded base64url, over OpenSSL.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "TesselCore/base/Bytes.h"

namespace tessel {

// Standard base64 with "=" padding.
std::string base64Encode(std::span<const std::uint8_t> bytes);

// Decodes standard padded base64; absent for any character outside the alphabet, a length
// that is not a multiple of 4, or misplaced padding.
std::optional<Bytes> base64Decode(std::string_view text);

// Base64url without padding: "+" becomes "-", "/" becomes "_", every "=" is dropped.
std::string base64UrlEncode(std::span<const std::uint8_t> bytes);

// Decodes base64url with or without its "=" padding (the standard alphabet's "+" and "/" are
// read too); absent when it does not decode.
std::optional<Bytes> base64UrlDecode(std::string_view text);

} // namespace tessel
