#pragma once
// Whether a chat app sent the field's content and then put it back: shortly after the keyboard
// set its marked text again, the whole field is exactly the marked text.

#include <optional>
#include <string_view>

namespace tessel::SentRestoreCheck {

// Seconds after re-marking within which a restore is recognised.
inline constexpr double window = 0.4;
// Seconds after the keyboard's own edit during which the host's context may still be stale.
inline constexpr double ownEcho = 0.15;

// True when marked text is present, sinceReMark < window, sinceOwnEdit > echo, and the text
// before the cursor followed by the text after it (absent counted as empty) is canonically
// equal to the marked text.
bool sentAndRestored(std::string_view marked, std::optional<std::string_view> before,
                     std::optional<std::string_view> after, double sinceReMark, double sinceOwnEdit,
                     double window, double echo);

} // namespace tessel::SentRestoreCheck
