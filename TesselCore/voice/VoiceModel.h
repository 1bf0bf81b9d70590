#pragma once
// The voice recognition model choice.

#include <array>
#include <optional>
#include <string_view>

#include "TesselCore/base/Json.h"
#include "TesselCore/base/RawEnum.h"

namespace tessel {

enum class VoiceModel { standard, precise };

// The raw value of each case, in declaration order.
template <>
inline constexpr auto rawCases<VoiceModel> = rawTable<VoiceModel>({
    {VoiceModel::standard, "standard"},
    {VoiceModel::precise, "precise"},
});

} // namespace tessel
