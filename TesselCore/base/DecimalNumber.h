#pragma once
// Decimal floating-point numbers written as text, independent of the process locale.

#include <optional>
#include <string_view>

namespace tessel {

// The value of a whole text such as "1.25", "+90", "-.5", "1e2", "inf" or "nan": an optional
// sign, then digits with an optional "." and exponent, or "inf", "infinity" or "nan" in any
// case. Absent for an empty text, any other character (blanks and suffixes such as "90%"
// included), hexadecimal digits, or a value that lies beyond the range of a double.
std::optional<double> parseDecimalNumber(std::string_view text);

} // namespace tessel
