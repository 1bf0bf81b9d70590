#include "TesselCore/geometry/TwoHandsQwerty.h"

namespace tessel {

std::string_view toRaw(TwoHandsQwerty arrangement) {
  switch (arrangement) {
  case TwoHandsQwerty::each:
    return "each";
  case TwoHandsQwerty::split:
    return "split";
  case TwoHandsQwerty::wide:
    return "wide";
  }
  return "each";
}

template <> std::optional<TwoHandsQwerty> fromRaw<TwoHandsQwerty>(std::string_view raw) {
  for (const auto arrangement : allCases<TwoHandsQwerty>()) {
    if (toRaw(arrangement) == raw) {
      return arrangement;
    }
  }
  return std::nullopt;
}

std::optional<TwoHandsQwerty> JsonValue<TwoHandsQwerty>::read(const Json& json) {
  if (json.is_boolean()) {
    return json.get<bool>() ? TwoHandsQwerty::split : TwoHandsQwerty::each;
  }
  if (json.is_string()) {
    return fromRaw<TwoHandsQwerty>(json.get_ref<const std::string&>())
        .value_or(TwoHandsQwerty::each);
  }
  return std::nullopt;
}

} // namespace tessel
