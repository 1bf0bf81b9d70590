#pragma once
// Which phone model the code runs on, from the simulator's model variable or the machine
// identifier of the operating system.

#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "TesselCore/geometry/ModelKind.h"

namespace tessel::ModelDetector {

// The model assumed when the identifier names none.
inline constexpr ModelKind fallback = ModelKind::iphone18Pro;
// The environment variable that names the simulated device's identifier.
inline constexpr std::string_view simulatorModelVariable = "SIMULATOR_MODEL_IDENTIFIER";

// Environment variables by name.
using Environment = std::map<std::string, std::string, std::less<>>;

// simulatorModelVariable's value when present and not empty; otherwise the machine field of
// uname(), as UTF-8 with invalid bytes replaced (empty when uname fails). On Linux the machine
// is the processor, such as "x86_64", which names no model: the fallback applies.
std::string currentIdentifier(const Environment& environment);

// The model whose identifiers hold exactly this one (case and punctuation included); the
// fallback when none does.
ModelKind kind(std::string_view identifier);

// kind(currentIdentifier()) of the process environment.
ModelKind current();

} // namespace tessel::ModelDetector
