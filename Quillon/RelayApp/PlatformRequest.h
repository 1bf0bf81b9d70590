#pragma once
// Which of Qt's platforms the app's windows go to. The relay serves phones with or without a
// display, so where no display is named, or the named one does not answer (an ssh session whose
// forwarding has ended, a container that inherited DISPLAY, a display server that is stopped),
// the windows go to Qt's offscreen platform instead of Qt aborting for want of a platform, or
// waiting for good on a display that never answers. Qt tries a list of platforms in order
// (QT_QPA_PLATFORM="xcb;offscreen"); the user's own choice of platform is left alone, and where
// it cannot start the app ends with a line of its own (`platformFailure`).

#include <functional>
#include <string>
#include <string_view>

namespace quillon {

// What the platform depends on, as the program starts.
struct PlatformRequest {
  // QT_QPA_PLATFORM.
  std::string_view qtPlatform;
  // True when the command line names a platform (-platform).
  bool platformArgument = false;
  // DISPLAY and WAYLAND_DISPLAY.
  std::string_view display;
  std::string_view waylandDisplay;
  // Whether the named X11 and Wayland displays answer (within a bounded wait); asked only for a
  // display that is named, unless the user names a platform. Absent, a display counts as
  // answering.
  std::function<bool()> displayAnswers;
  std::function<bool()> waylandDisplayAnswers;
};

// The platforms for Qt to try, as QT_QPA_PLATFORM takes them: the named display's if it answers,
// then offscreen. Empty when Qt's own choice stands: the user names a platform, or both an X11
// and a Wayland display answer (which of them suits the desktop is Qt's to judge).
std::string platformsToTry(const PlatformRequest& request);

// Why the windows went to `platform` (Qt's name of the platform it took), for the log.
std::string platformReason(const PlatformRequest& request, std::string_view platform);

// The app's own line for a platform that Qt could not start, which ends the app.
std::string platformFailure(const PlatformRequest& request);

} // namespace quillon
