/*
 * Looks up a direction's flick text; an index outside the array gives nothing.
 */
#include "TesselCore/input/FlickKey.h"

namespace tessel {

std::optional<std::string> FlickKey::output(FlickDirection direction) const {
  const auto index = static_cast<std::size_t>(toRaw(direction));
  return index < flick.size() ? flick[index] : std::nullopt;
}

} // namespace tessel
