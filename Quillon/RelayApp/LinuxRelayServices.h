#pragma once
// The relay services of a Linux desktop: TLS-PSK listener, DNS-SD through avahi, rtnetlink
// path changes, logind wake, AT-SPI focus, trust and insertion, X11 idle time and XTest typing,
// and the relay key in its key file.

#include <QSettings>

#include "Quillon/RelayModel/RelayModel.h"

namespace quillon {

// Environment variable that shortens the quiet-time limit, in seconds (for end-to-end tests).
inline constexpr const char* idleLimitVariable = "QUILLON_IDLE_LIMIT_SECONDS";

// The services of this desktop; `settings` holds the legacy key preference and must outlive
// the relay model's construction.
RelayServices makeLinuxRelayServices(QSettings& settings);

} // namespace quillon
