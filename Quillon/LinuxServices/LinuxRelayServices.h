#pragma once
// The relay services of a Linux desktop: TLS-PSK listener, DNS-SD through avahi, rtnetlink
// path changes, logind wake, AT-SPI focus, trust and insertion, the relay key in its key file,
// and what the session offers for the user's idle time and for typing: on X11 the X server's
// (XScreenSaver, XInput2, XTest), under Wayland the compositor's or the desktop's services.

#include <QSettings>
#include <functional>

#include "Quillon/RelayModel/RelayModel.h"

namespace quillon {

// The preference that keeps the desktop portal's restore token, with which a later start gets
// its remote desktop session without asking the user again.
inline constexpr QLatin1StringView portalRestoreTokenKey("portal.restoreToken");

// Environment variable that shortens the quiet-time limit, in seconds (for end-to-end tests).
inline constexpr const char* idleLimitVariable = "QUILLON_IDLE_LIMIT_SECONDS";

// The services of this desktop, and whether it can type text now: false where neither the
// session's typing route nor any other exists, so that a field the accessibility layer cannot
// set takes no text.
struct LinuxRelayServices {
  RelayServices services;
  std::function<bool()> canType;
};

// The services of this desktop, chosen by what the session offers (the choice goes to the log);
// `settings` holds the legacy key preference and the portal's restore token and must outlive
// the services.
LinuxRelayServices makeLinuxRelayServices(QSettings& settings);

} // namespace quillon
