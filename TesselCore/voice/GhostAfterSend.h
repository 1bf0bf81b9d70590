#pragma once
// Marked text left behind after a chat app sent the field's content: the host shows nothing
// around the cursor, or nothing but the marked text, some time after the keyboard's own edit.
// Contexts are absent when the host gives none.

#include <optional>
#include <string_view>

namespace tessel::GhostAfterSend {

// Seconds after the keyboard's own edit during which the host's context may still be stale.
inline constexpr double ownEcho = 0.15;

// The host says the field has text yet shows nothing before or after the cursor: only the
// marked text is left. Needs marked text and more than `echo` seconds since the own edit.
bool onlyMarkedLeft(std::string_view marked, std::optional<std::string_view> before,
                    std::optional<std::string_view> after, bool hasText, double sinceOwnEdit,
                    double echo);

// The field holds nothing but the marked text (before the cursor, canonically equal; nothing
// after). Needs marked text and more than `echo` seconds since the own edit.
bool isGhost(std::string_view marked, std::optional<std::string_view> before,
             std::optional<std::string_view> after, double sinceOwnEdit, double echo);

} // namespace tessel::GhostAfterSend
