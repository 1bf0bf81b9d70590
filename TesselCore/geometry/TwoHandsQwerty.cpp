/*
 * Checks the JSON value's type before each access, since get and get_ref throw on a mismatched
 * type.
 */
#include "TesselCore/geometry/TwoHandsQwerty.h"

namespace tessel {

std::optional<TwoHandsQwerty> JsonValue<TwoHandsQwerty>::read(const Json& json) {
  if (json.is_boolean()) {
    return json.get<bool>() ? TwoHandsQwerty::split : TwoHandsQwerty::each;
  }
  if (json.is_string()) {
    return fromRaw<TwoHandsQwerty>(json.get_ref<const std::string&>())
        .value_or(*rawFallback<TwoHandsQwerty>.value);
  }
  return std::nullopt;
}

} // namespace tessel
