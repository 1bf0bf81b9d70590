/*
 * Checks the choice of platform and its wording as plain functions of a PlatformRequest, without a
 * Qt application or a real display. Lambdas with fixed answers take the place of the display
 * probes. The choice and the reason are checked against tables of exact strings, while the failure
 * line is mostly searched for the parts that matter, so the words around them may change.
 */
#include "Quillon/RelayApp/PlatformRequest.h"

#include <gtest/gtest.h>

#include <string>

namespace quillon {
namespace {

TEST(PlatformRequest, OffscreenComesAfterTheNamedDisplaysPlatformUnlessTheUserChose) {
  const auto yes = [] { return true; };
  const auto no = [] { return false; };
  // Asking costs a connection: where the user chose, nobody asks.
  const auto never = [] {
    // ADD_FAILURE marks the test as failed and carries on, which a lambda that returns a value
    // needs; the fatal assertions return without a value.
    ADD_FAILURE() << "asked whether a display answers";
    return false;
  };
  struct Case {
    const char* what;
    PlatformRequest request;
    // Compared exactly, separator and order included, since Qt tries the list from left to right.
    std::string platforms;
  };
  // Fields that a case leaves out keep their defaults. The cases without callbacks therefore check
  // that a named display counts as answering when there is nothing to ask, which is why "both" and
  // "both answering" expect the same result.
  const Case cases[] = {
      {"no display", {}, "offscreen"},
      {"an X11 display", {.display = ":1"}, "xcb;offscreen"},
      {"a Wayland display", {.waylandDisplay = "wayland-0"}, "wayland;offscreen"},
      // Under a Wayland desktop with Xwayland, which suits the windows is Qt's judgement.
      {"both", {.display = ":1", .waylandDisplay = "wayland-0"}, ""},
      {"both answering",
       {.display = ":1",
        .waylandDisplay = "wayland-0",
        .displayAnswers = yes,
        .waylandDisplayAnswers = yes},
       ""},
      // An ssh login whose desktop has gone: neither answers.
      {"both gone",
       {.display = ":1",
        .waylandDisplay = "wayland-0",
        .displayAnswers = no,
        .waylandDisplayAnswers = no},
       "offscreen"},
      {"both named, X11 answering",
       {.display = ":1",
        .waylandDisplay = "wayland-0",
        .displayAnswers = yes,
        .waylandDisplayAnswers = no},
       "xcb;offscreen"},
      {"both named, Wayland answering",
       {.display = ":1",
        .waylandDisplay = "wayland-0",
        .displayAnswers = no,
        .waylandDisplayAnswers = yes},
       "wayland;offscreen"},
      // A display server that is stopped, or an ssh session's forwarding that has ended.
      {"an X11 display not answering", {.display = ":1", .displayAnswers = no}, "offscreen"},
      {"a Wayland display not answering",
       {.waylandDisplay = "wayland-0", .waylandDisplayAnswers = no},
       "offscreen"},
      {"an X11 display answering", {.display = ":1", .displayAnswers = yes}, "xcb;offscreen"},
      {"named platform, not asked",
       {.qtPlatform = "xcb",
        .display = ":1",
        .waylandDisplay = "wayland-0",
        .displayAnswers = never,
        .waylandDisplayAnswers = never},
       ""},
      {"QT_QPA_PLATFORM", {.qtPlatform = "xcb", .display = ":1"}, ""},
      {"QT_QPA_PLATFORM without a display", {.qtPlatform = "vnc"}, ""},
      {"-platform", {.platformArgument = true}, ""},
  };
  for (const Case& each : cases) {
    // The failure message would otherwise show just two strings, which several cases share, so the
    // case's name is added.
    EXPECT_EQ(platformsToTry(each.request), each.platforms) << each.what;
  }
}

TEST(PlatformRequest, TheReasonNamesWhatDecided) {
  struct Case {
    PlatformRequest request;
    // Stands for the platform that Qt reports it took. It is given by hand, so a request naming
    // both displays can be paired with "wayland" and with "xcb" to check that the reason names the
    // matching display alone.
    const char* platform;
    std::string reason;
  };
  // No case sets an answer callback, because platformReason does not ask: with a display named and
  // no choice by the user, "offscreen" alone leads to "does not answer".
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

TEST(PlatformRequest, APlatformThatDidNotStartIsSaidInTheAppsOwnWords) {
  const std::string named = platformFailure({.qtPlatform = "xcb"});
  EXPECT_TRUE(named.starts_with("quillon: the platform for the app's windows did not start"))
      << named;
  // The failure line carries platformReason's words for a platform the user named.
  EXPECT_NE(named.find("QT_QPA_PLATFORM=xcb names it"), std::string::npos) << named;
  EXPECT_NE(named.find("QT_QPA_PLATFORM=offscreen"), std::string::npos) << "what to do instead";
  EXPECT_NE(platformFailure({.platformArgument = true}).find("-platform"), std::string::npos);
  // No platform is named by the user here, so the display reaches the line through the "chosen
  // for" wording instead.
  EXPECT_NE(platformFailure({.display = ":3"}).find("DISPLAY=:3"), std::string::npos);
  EXPECT_EQ(platformFailure({.qtPlatform = "xcb"}).find('\n'), std::string::npos) << "one line";
}

} // namespace
} // namespace quillon
