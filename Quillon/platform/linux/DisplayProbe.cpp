#include "Quillon/platform/linux/DisplayProbe.h"

#include <X11/Xlib.h>
#include <wayland-client.h>

namespace quillon {

bool x11DisplayAnswers(const std::string& display) {
  if (display.empty()) {
    return false;
  }
  Display* connection = XOpenDisplay(display.c_str());
  if (connection == nullptr) {
    return false;
  }
  XCloseDisplay(connection);
  return true;
}

bool waylandDisplayAnswers(const std::string& display) {
  if (display.empty()) {
    return false;
  }
  wl_display* connection = wl_display_connect(display.c_str());
  if (connection == nullptr) {
    return false;
  }
  wl_display_disconnect(connection);
  return true;
}

} // namespace quillon
