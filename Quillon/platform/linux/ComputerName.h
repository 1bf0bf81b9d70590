#pragma once
// The name under which this computer is advertised and shown in the pairing URL.

#include <string>
#include <string_view>

namespace quillon {

// The name of a computer whose system gives none.
inline constexpr std::string_view fallbackComputerName = "Linux";

// The machine's host name, or the fallback name when the system gives none.
std::string computerName();

} // namespace quillon
