#pragma once
// The voice recognition model choice.

#include <array>
#include <optional>
#include <string_view>

#include "TesselCore/base/Json.h"
#include "TesselCore/base/RawEnum.h"

namespace tessel {

enum class VoiceModel { standard, precise };

// Every case, in declaration order.
template <> constexpr auto allCases<VoiceModel>() {
  return std::array{VoiceModel::standard, VoiceModel::precise};
}
// The raw text: the case name.
std::string_view toRaw(VoiceModel model);
// The case with that raw text; absent for any other text.
template <> std::optional<VoiceModel> fromRaw<VoiceModel>(std::string_view raw);

// JSON: the raw text; a text that names no case fails.
template <> struct JsonValue<VoiceModel> {
  static std::optional<VoiceModel> read(const Json& json);
  static Json write(VoiceModel model) { return toRaw(model); }
};

} // namespace tessel
