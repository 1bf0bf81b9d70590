#pragma once
// A theme colour: a colour with an opacity, stored in themes as a colour text "RRGGBB" or
// "RRGGBBAA" with an optional leading "#".

#include <optional>
#include <string_view>

#include "TesselCore/look/LookRGB.h"

namespace tessel {

struct ThemeColor {
  LookRGB rgb;
  double alpha = 1; // 0 transparent to 1 opaque

  // The colour of a colour text: after trimming blanks (space separators and tabs, not line
  // breaks) and one leading "#", exactly 6 or 8 hexadecimal digits; absent for any other text.
  static std::optional<ThemeColor> fromHex(std::string_view text);

  bool operator==(const ThemeColor&) const = default;
};

} // namespace tessel
