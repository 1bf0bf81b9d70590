#pragma once
// Numbers as fixed-point decimal text, the way "%.Nf" prints them, but independent of the
// process locale (the decimal separator is always ".").

#include <string>

namespace tessel {

// The value with `decimals` digits after the point (0 to 17; other counts are held to that
// range), rounded from its exact binary value; "nan", "inf" and "-inf" as printf writes them.
std::string fixedDecimal(double value, int decimals);

} // namespace tessel
