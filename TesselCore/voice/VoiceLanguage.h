#pragma once
// The voice input language setting: follow the keyboard, or a fixed language.

#include <array>
#include <optional>
#include <string_view>

#include "TesselCore/base/Json.h"
#include "TesselCore/base/RawEnum.h"

namespace tessel {

enum class VoiceLanguage { follow, japanese, english };

// The raw value of each case, in declaration order.
template <>
inline constexpr auto rawCases<VoiceLanguage> = rawTable<VoiceLanguage>({
    {VoiceLanguage::follow, "follow"},
    {VoiceLanguage::japanese, "japanese"},
    {VoiceLanguage::english, "english"},
});

// The label shown to the user.
std::string_view title(VoiceLanguage language);

} // namespace tessel
