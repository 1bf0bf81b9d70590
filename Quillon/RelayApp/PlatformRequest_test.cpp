#include "Quillon/RelayApp/PlatformRequest.h"

#include <gtest/gtest.h>

#include <string>

namespace quillon {
namespace {

TEST(PlatformRequest, OffscreenComesAfterTheNamedDisplaysPlatformUnlessTheUserChose) {
  struct Case {
    const char* what;
    PlatformRequest request;
    std::string platforms;
  };
  const Case cases[] = {
      {"no display", {}, "offscreen"},
      {"an X11 display", {.display = ":1"}, "xcb;offscreen"},
      {"a Wayland display", {.waylandDisplay = "wayland-0"}, "wayland;offscreen"},
      // Under a Wayland desktop with Xwayland, which suits the windows is Qt's judgement.
      {"both", {.display = ":1", .waylandDisplay = "wayland-0"}, ""},
      {"QT_QPA_PLATFORM", {.qtPlatform = "xcb", .display = ":1"}, ""},
      {"QT_QPA_PLATFORM without a display", {.qtPlatform = "vnc"}, ""},
      {"-platform", {.platformArgument = true}, ""},
  };
  for (const Case& each : cases) {
    EXPECT_EQ(platformsToTry(each.request), each.platforms) << each.what;
  }
}

TEST(PlatformRequest, TheReasonNamesWhatDecided) {
  struct Case {
    PlatformRequest request;
    const char* platform;
    std::string reason;
  };
  const Case cases[] = {
      {{}, "offscreen", "no display is named (DISPLAY and WAYLAND_DISPLAY are unset)"},
      {{.display = ":99"}, "offscreen", "DISPLAY=:99 does not answer"},
      {{.waylandDisplay = "gone"}, "offscreen", "WAYLAND_DISPLAY=gone does not answer"},
      {{.display = ":1"}, "xcb", "DISPLAY=:1 answers"},
      {{.display = ":1", .waylandDisplay = "wayland-0"},
       "wayland",
       "WAYLAND_DISPLAY=wayland-0 answers"},
      {{.display = ":1", .waylandDisplay = "wayland-0"}, "xcb", "DISPLAY=:1 answers"},
      {{.qtPlatform = "offscreen", .display = ":1"},
       "offscreen",
       "QT_QPA_PLATFORM=offscreen names it"},
      // Qt takes -platform over QT_QPA_PLATFORM.
      {{.qtPlatform = "xcb", .platformArgument = true},
       "vnc",
       "the command line names it (-platform)"},
  };
  for (const Case& each : cases) {
    EXPECT_EQ(platformReason(each.request, each.platform), each.reason) << each.platform;
  }
}

} // namespace
} // namespace quillon
