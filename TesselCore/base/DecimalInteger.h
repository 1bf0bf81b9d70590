#pragma once
// Decimal integers written as text: an optional sign and digits, within 64 bits.

#include <cstdint>
#include <optional>
#include <string_view>

namespace tessel {

// The value of "+5", "-12" or "007"; absent for an empty text, a sign without digits, any other
// character (spaces and suffixes such as "12MB" included) or a value outside the 64-bit range.
std::optional<std::int64_t> parseDecimalInteger(std::string_view text);

} // namespace tessel
