#pragma once
// Whether a display that the environment names answers now: a connection is opened and closed
// again, as a toolkit would open it. For choosing where windows go before any toolkit tries,
// since Qt aborts when the one platform it picks cannot start.

#include <string>

namespace quillon {

// The X server that `display` names (":1", "host:10.0") takes a connection.
bool x11DisplayAnswers(const std::string& display);

// The Wayland compositor that `display` names ("wayland-0", or a socket's full path) takes a
// connection.
bool waylandDisplayAnswers(const std::string& display);

} // namespace quillon
