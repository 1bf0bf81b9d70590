/*
 * Decides which Qt platforms to try and words the reason for the log and for a failed start. A
 * platform the user names, by -platform or QT_QPA_PLATFORM, comes first in all three public
 * functions; the named displays count only after that. Nothing is stored between calls, and the
 * request holds string views, so the texts behind them must outlive each call.
 */
#include "Quillon/RelayApp/PlatformRequest.h"

namespace quillon {
namespace {

// Qt's names of its platforms.
constexpr std::string_view offscreenPlatform = "offscreen";
constexpr std::string_view x11Platform = "xcb";
constexpr std::string_view waylandPlatform = "wayland";

bool userNamesPlatform(const PlatformRequest& request) {
  return request.platformArgument || !request.qtPlatform.empty();
}

// "DISPLAY=:1", "WAYLAND_DISPLAY=wayland-0", or both, for the displays that are named.
std::string namedDisplays(const PlatformRequest& request) {
  std::string named;
  if (!request.display.empty()) {
    named.append("DISPLAY=").append(request.display);
  }
  if (!request.waylandDisplay.empty()) {
    named.append(named.empty() ? "" : ", ")
        .append("WAYLAND_DISPLAY=")
        .append(request.waylandDisplay);
  }
  return named;
}

} // namespace

std::string platformsToTry(const PlatformRequest& request) {
  if (userNamesPlatform(request)) {
    return {};
  }
  // A display that takes the connection and never answers would hold Qt's platform up for
  // good: each named display is asked first, and only one that answers goes to Qt.
  const bool x11 =
      !request.display.empty() && (!request.displayAnswers || request.displayAnswers());
  const bool wayland = !request.waylandDisplay.empty() &&
                       (!request.waylandDisplayAnswers || request.waylandDisplayAnswers());
  if (x11 && wayland) {
    return {};
  }
  std::string platforms;
  // Both answering has returned above, so at most one is true here. With only DISPLAY=:1
  // answering, "xcb;" is put in front and the result is "xcb;offscreen"; with neither, the list is
  // just "offscreen".
  if (x11 || wayland) {
    platforms.append(x11 ? x11Platform : waylandPlatform).append(";");
  }
  return platforms.append(offscreenPlatform);
}

std::string platformReason(const PlatformRequest& request, std::string_view platform) {
  if (request.platformArgument) {
    return "the command line names it (-platform)";
  }
  if (!request.qtPlatform.empty()) {
    return std::string("QT_QPA_PLATFORM=").append(request.qtPlatform).append(" names it");
  }
  const std::string named = namedDisplays(request);
  if (named.empty()) {
    return "no display is named (DISPLAY and WAYLAND_DISPLAY are unset)";
  }
  if (platform == offscreenPlatform) {
    return named + " does not answer";
  }
  // Compares the start of the name, so that a longer one such as "wayland-egl" matches its family
  // below as well.
  if (platform.starts_with(x11Platform) && !request.display.empty()) {
    return "DISPLAY=" + std::string(request.display) + " answers";
  }
  if (platform.starts_with(waylandPlatform) && !request.waylandDisplay.empty()) {
    return "WAYLAND_DISPLAY=" + std::string(request.waylandDisplay) + " answers";
  }
  // Reached when the platform belongs to neither named display: "vnc" with DISPLAY=:1 gives "Qt
  // chose it for DISPLAY=:1".
  return "Qt chose it for " + named;
}

std::string platformFailure(const PlatformRequest& request) {
  // An empty platform is enough for platformReason here: when the user names one, it returns from
  // one of its first two branches, before it looks at that argument. Otherwise DISPLAY=:3 gives
  // "chosen for DISPLAY=:3".
  const std::string why =
      userNamesPlatform(request)
          ? platformReason(request, {})
          : "chosen for " + (namedDisplays(request).empty() ? std::string("no display")
                                                            : namedDisplays(request));
  return "quillon: the platform for the app's windows did not start (" + why +
         "), so the app ends; QT_QPA_PLATFORM=offscreen runs it without windows";
}

} // namespace quillon
