/*
 * Pure decisions without state: the session kind, worked out first from two strings, is the input
 * that picks both the idle source order and the typing route.
 */
#include "Quillon/LinuxServices/SessionRoutes.h"

#include <array>

namespace quillon {

SessionType sessionType(std::string_view xdgSessionType, std::string_view waylandDisplay) {
  // Only an exact "x11" or "wayland" matches; "tty" with "wayland-0" falls through and gives
  // Wayland.
  if (const auto named = tessel::fromRaw<SessionType>(xdgSessionType)) {
    return *named;
  }
  return waylandDisplay.empty() ? SessionType::x11 : SessionType::wayland;
}

std::span<const IdleSource> idleSourceOrder(SessionType session) {
  // Static storage keeps the returned span valid after the call.
  static constexpr std::array x11Order{IdleSource::x11};
  static constexpr std::array waylandOrder{IdleSource::compositorProtocol,
                                           IdleSource::mutterIdleMonitor,
                                           IdleSource::freedesktopScreenSaver, IdleSource::x11};
  if (session == SessionType::wayland) {
    return waylandOrder;
  }
  return x11Order;
}

TypingRoute typingRoute(SessionType session, bool virtualKeyboardOffered) {
  if (session == SessionType::x11) {
    return TypingRoute::xtest;
  }
  return virtualKeyboardOffered ? TypingRoute::virtualKeyboard : TypingRoute::portal;
}

} // namespace quillon
