#pragma once
// Whether the host's context around the cursor is still what the keyboard saved earlier.

#include <optional>
#include <string_view>

namespace tessel::HostEcho {

// True when each side matches the saved one: equal, or both non-empty and one a shorter
// stretch of the other at the cursor (before: one ends with the other; after: one begins with
// the other). False when both before-texts are empty. Absent contexts count as empty.
bool unchanged(std::optional<std::string_view> before, std::optional<std::string_view> after,
               std::string_view savedBefore, std::string_view savedAfter);

} // namespace tessel::HostEcho
