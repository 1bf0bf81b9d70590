#include "TesselCore/base/WidthFold.h"

#include "TesselCore/base/IcuText.h"

namespace tessel {

std::string toHalfWidth(std::string_view text) {
  // ASCII is already half-width: nothing in it has a narrower form.
  if (isAscii(text)) {
    return std::string(text);
  }
  return detail::transliterated(detail::threadIcuObject<detail::Transform<"Fullwidth-Halfwidth">>(),
                                text);
}

std::string toFullWidth(std::string_view text) {
  return detail::transliterated(detail::threadIcuObject<detail::Transform<"Halfwidth-Fullwidth">>(),
                                text);
}

} // namespace tessel
