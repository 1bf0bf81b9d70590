#pragma once
// The readiness rule: whether the focused element can take text now.

#include <array>
#include <optional>
#include <string_view>

namespace tessel::MacRelay {

// Longest quiet time, in seconds, for which a field still counts as ready.
inline constexpr double idleLimit = 120.0;

// Accessibility roles that take text even when their value is not reported settable.
inline constexpr std::array<std::string_view, 4> editableRoles = {"AXTextField", "AXTextArea",
                                                                  "AXComboBox", "AXSearchField"};

// Ready when trusted, a role is present, the quiet time is below the limit (NaN is not), and
// the value is settable or the role is editable. The limit is `idleLimit` except in tests of
// the desktop app, which shorten it.
bool isReady(std::optional<std::string_view> role, bool valueSettable, double idle, bool trusted,
             double limit = idleLimit);

} // namespace tessel::MacRelay
