#pragma once
// The phone models the keyboard knows; the raw name also keys a model's remembered body colour.

#include <array>
#include <optional>
#include <string_view>

#include "TesselCore/base/Json.h"
#include "TesselCore/base/RawEnum.h"

namespace tessel {

enum class ModelKind { duo, iphone17, iphone17Pro, iphone18, iphone18Pro, iphoneAir };

// The raw value of each case, in declaration order; JSON reads only these, case-sensitively.
template <>
inline constexpr auto rawCases<ModelKind> = rawTable<ModelKind>({
    {ModelKind::duo, "duo"},
    {ModelKind::iphone17, "iphone17"},
    {ModelKind::iphone17Pro, "iphone17Pro"},
    {ModelKind::iphone18, "iphone18"},
    {ModelKind::iphone18Pro, "iphone18Pro"},
    {ModelKind::iphoneAir, "iphoneAir"},
});

} // namespace tessel
