/*
 * Tells from the host's context and the time since the keyboard's own edit whether marked text was
 * left behind; neither check keeps any state.
 */
#include "TesselCore/voice/GhostAfterSend.h"

#include "TesselCore/base/Canonical.h"

namespace tessel::GhostAfterSend {

bool onlyMarkedLeft(std::string_view marked, std::optional<std::string_view> before,
                    std::optional<std::string_view> after, bool hasText, double sinceOwnEdit,
                    double echo) {
  return !marked.empty() && hasText && sinceOwnEdit > echo && before.value_or("").empty() &&
         after.value_or("").empty();
}

bool isGhost(std::string_view marked, std::optional<std::string_view> before,
             std::optional<std::string_view> after, double sinceOwnEdit, double echo) {
  // An absent before-text makes this false, while onlyMarkedLeft reads it as empty and may answer
  // true.
  return !marked.empty() && sinceOwnEdit > echo && before && canonicallyEqual(*before, marked) &&
         after.value_or("").empty();
}

} // namespace tessel::GhostAfterSend
