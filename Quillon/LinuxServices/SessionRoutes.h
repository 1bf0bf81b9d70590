#pragma once
// Which desktop services the relay uses in a session: the kind of session, the sources of the
// user's idle time in the order they are tried, and the route that types text where the
// accessibility layer cannot set a field.

#include <span>
#include <string_view>

#include "TesselCore/base/RawEnum.h"

namespace quillon {

enum class SessionType { x11, wayland };

enum class IdleSource {
  // The compositor's idle protocol on the Wayland connection: ext-idle-notify-v1, else KDE's
  // org_kde_kwin_idle.
  compositorProtocol,
  // GNOME's org.gnome.Mutter.IdleMonitor on the session bus.
  mutterIdleMonitor,
  // org.freedesktop.ScreenSaver's GetSessionIdleTime on the session bus.
  freedesktopScreenSaver,
  // The X server's XScreenSaver and XInput2 (under Wayland, Xwayland's, which sees only X
  // clients' input if it answers at all).
  x11,
};

enum class TypingRoute {
  xtest,
  // The compositor's zwp_virtual_keyboard_manager_v1 (wlroots compositors such as sway).
  virtualKeyboard,
  // The desktop portal's RemoteDesktop session, with the user's consent.
  portal,
};

// The session's kind: what XDG_SESSION_TYPE says when it is "x11" or "wayland", else Wayland
// when WAYLAND_DISPLAY names a display, else X11 (also without any display, as the app always
// ran).
SessionType sessionType(std::string_view xdgSessionType, std::string_view waylandDisplay);

// The idle sources to try, best first; the last is X11's, taken when none before it answers.
std::span<const IdleSource> idleSourceOrder(SessionType session);

// X11 types through XTest; Wayland through the compositor's virtual keyboard where it offers
// one, else through the portal.
TypingRoute typingRoute(SessionType session, bool virtualKeyboardOffered);

} // namespace quillon

// The sessions by XDG_SESSION_TYPE's words; the idle sources and typing routes by their names
// in the log.
template <>
inline constexpr auto tessel::rawCases<quillon::SessionType> =
    tessel::rawTable<quillon::SessionType>({{quillon::SessionType::x11, "x11"},
                                            {quillon::SessionType::wayland, "wayland"}});
template <>
inline constexpr auto
    tessel::rawCases<quillon::IdleSource> = tessel::rawTable<quillon::IdleSource>({
        {quillon::IdleSource::compositorProtocol, "the compositor's idle protocol"},
        {quillon::IdleSource::mutterIdleMonitor, "org.gnome.Mutter.IdleMonitor"},
        {quillon::IdleSource::freedesktopScreenSaver, "org.freedesktop.ScreenSaver"},
        {quillon::IdleSource::x11, "XScreenSaver and XInput2"},
    });
template <>
inline constexpr auto
    tessel::rawCases<quillon::TypingRoute> = tessel::rawTable<quillon::TypingRoute>({
        {quillon::TypingRoute::xtest, "XTest"},
        {quillon::TypingRoute::virtualKeyboard, "zwp_virtual_keyboard_manager_v1"},
        {quillon::TypingRoute::portal, "org.freedesktop.portal.RemoteDesktop"},
    });
