#include "TesselCore/geometry/Preset.h"

namespace tessel {

std::string_view toRaw(Preset preset) {
  switch (preset) {
  case Preset::iphone18pro:
    return "iphone18pro";
  case Preset::oneHand:
    return "oneHand";
  case Preset::custom:
    return "custom";
  }
  return "custom";
}

template <> std::optional<Preset> fromRaw<Preset>(std::string_view raw) {
  for (const auto preset : allCases<Preset>()) {
    if (toRaw(preset) == raw) {
      return preset;
    }
  }
  return std::nullopt;
}

std::string_view title(Preset preset) {
  switch (preset) {
  case Preset::iphone18pro:
    return "iPhone 18 Pro風（暫定）";
  case Preset::oneHand:
    return "右手片手入力";
  case Preset::custom:
    return "カスタム";
  }
  return "カスタム";
}

std::optional<Preset> JsonValue<Preset>::read(const Json& json) {
  return json.is_string() ? fromRaw<Preset>(json.get_ref<const std::string&>()) : std::nullopt;
}

} // namespace tessel
