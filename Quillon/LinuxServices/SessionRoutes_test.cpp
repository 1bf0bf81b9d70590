/*
 * Checks the three routing functions with literal inputs and expected results, so that the
 * precedence of each rule is pinned down without a display or a bus.
 */
#include "Quillon/LinuxServices/SessionRoutes.h"

#include <string_view>
#include <vector>

#include <gtest/gtest.h>

namespace quillon {
namespace {

TEST(SessionRoutes, TellsTheSessionByXdgSessionTypeThenByTheWaylandDisplay) {
  struct Case {
    std::string_view xdgSessionType;
    std::string_view waylandDisplay;
    SessionType expected;
  };
  // A recognized type beats the display in the first four rows. The last row shows that case
  // counts: "Wayland" is not recognized, and with no display the answer is X11.
  const Case cases[] = {
      {"wayland", "wayland-0", SessionType::wayland},
      {"wayland", "", SessionType::wayland}, // the D-Bus sources need no Wayland connection
      {"x11", "", SessionType::x11},
      {"x11", "wayland-1", SessionType::x11}, // a nested compositor inside an X session
      {"", "wayland-0", SessionType::wayland},
      {"tty", "wayland-0", SessionType::wayland},
      {"tty", "", SessionType::x11},
      {"", "", SessionType::x11}, // no display at all: as the app always ran
      {"Wayland", "", SessionType::x11},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(sessionType(c.xdgSessionType, c.waylandDisplay), c.expected)
        << c.xdgSessionType << " / " << c.waylandDisplay;
  }
}

TEST(SessionRoutes, TriesTheCompositorFirstAndKeepsX11AsItWas) {
  // std::span has no operator==, so the sources are copied into a vector, whose comparison checks
  // both length and order.
  const auto order = [](SessionType session) {
    const auto sources = idleSourceOrder(session);
    return std::vector<IdleSource>(sources.begin(), sources.end());
  };
  EXPECT_EQ(order(SessionType::x11), std::vector<IdleSource>{IdleSource::x11});
  EXPECT_EQ(order(SessionType::wayland),
            (std::vector<IdleSource>{IdleSource::compositorProtocol, IdleSource::mutterIdleMonitor,
                                     IdleSource::freedesktopScreenSaver, IdleSource::x11}));
}

TEST(SessionRoutes, TypesThroughXTestOnX11AndThroughTheVirtualKeyboardOrThePortalOnWayland) {
  EXPECT_EQ(typingRoute(SessionType::x11, false), TypingRoute::xtest);
  // An offered virtual keyboard must make no difference on X11.
  EXPECT_EQ(typingRoute(SessionType::x11, true), TypingRoute::xtest);
  EXPECT_EQ(typingRoute(SessionType::wayland, true), TypingRoute::virtualKeyboard);
  EXPECT_EQ(typingRoute(SessionType::wayland, false), TypingRoute::portal);
}

} // namespace
} // namespace quillon
