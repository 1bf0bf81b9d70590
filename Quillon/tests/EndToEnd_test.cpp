// The relay app end to end on a private X desktop (Xvfb, session bus, AT-SPI): the steps of
// RelayEndToEnd.h, once through accessibility and once through XTest typing. The user is the
// X server's own mouse, which XTest's devices do not stand in for.

#include <gtest/gtest.h>

#include "Quillon/testing/DesktopSession.h"
#include "Quillon/testing/fixtures/RelayEndToEnd.h"

namespace quillon {
namespace {

using harness::DesktopSession;
using harness::Route;

class X11Desktop final : public harness::EndToEndDesktop {
public:
  std::string whyNot() const override {
    return session_.available() ? std::string() : "no private desktop: " + session_.whyNot();
  }
  std::unique_ptr<QProcess> launch(const QString& program,
                                   const QStringList& arguments) const override {
    return session_.launch(program, arguments);
  }
  bool userActs() override { return session_.userActs(); }
  // XTest typing waits before it rebinds a keycode that a client may not have read yet.
  bool typingOutlastsAHello() const override { return true; }

private:
  DesktopSession& session_ = DesktopSession::shared();
};

class EndToEndTest : public harness::RelayEndToEndTest {
protected:
  harness::EndToEndDesktop& desktop() override { return desktop_; }

  X11Desktop desktop_;
};

TEST_P(EndToEndTest, EveryCharacterArrivesOnceAndReadinessFollowsTheDesktop) {
  everyCharacterArrivesOnceAndReadinessFollowsTheDesktop();
}

INSTANTIATE_TEST_SUITE_P(Routes, EndToEndTest, testing::Values(Route::accessibility, Route::typing),
                         [](const testing::TestParamInfo<Route>& info) {
                           return info.param == Route::accessibility ? "Accessibility"
                                                                     : "XTestTyping";
                         });

} // namespace
} // namespace quillon
