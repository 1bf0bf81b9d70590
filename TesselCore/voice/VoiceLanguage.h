#pragma once
// The voice input language setting: follow the keyboard, or a fixed language.

#include <array>
#include <optional>
#include <string_view>

#include "TesselCore/base/Json.h"
#include "TesselCore/base/RawEnum.h"

namespace tessel {

enum class VoiceLanguage { follow, japanese, english };

// Every case, in declaration order.
template <> constexpr auto allCases<VoiceLanguage>() {
  return std::array{VoiceLanguage::follow, VoiceLanguage::japanese, VoiceLanguage::english};
}
// The raw text: the case name.
std::string_view toRaw(VoiceLanguage language);
// The case with that raw text; absent for any other text.
template <> std::optional<VoiceLanguage> fromRaw<VoiceLanguage>(std::string_view raw);

// JSON: the raw text; a text that names no case fails.
template <> struct JsonValue<VoiceLanguage> {
  static std::optional<VoiceLanguage> read(const Json& json);
  static Json write(VoiceLanguage language) { return toRaw(language); }
};

} // namespace tessel
