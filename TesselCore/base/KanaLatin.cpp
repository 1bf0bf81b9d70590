/*
 * Runs the text through ICU's Hiragana-Latin transform, using the object that threadIcuObject
 * supplies.
 */
#include "TesselCore/base/KanaLatin.h"

#include "TesselCore/base/IcuText.h"

namespace tessel {

std::string hiraganaToLatin(std::string_view text) {
  return detail::transliterated(detail::threadIcuObject<detail::Transform<"Hiragana-Latin">>(),
                                text);
}

} // namespace tessel
