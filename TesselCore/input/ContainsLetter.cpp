/*
 * Decodes the text into Unicode scalars and stops at the first letter; empty text gives false.
 */
#include "TesselCore/input/ContainsLetter.h"

#include <algorithm>

#include "TesselCore/base/Scalars.h"

namespace tessel {

bool containsLetter(std::string_view text) {
  const auto all = scalars(text);
  return std::any_of(all.begin(), all.end(), [](char32_t scalar) { return isLetter(scalar); });
}

} // namespace tessel
