#pragma once
// The AT-SPI adapters' tests against a real desktop: the private Xvfb + session bus of this
// test process, an AtspiAccessibility listening to it, and the fields window driven over its
// stdin. The adapter is created before the window starts, so that the window's toolkit knows
// from its start which events are listened to.

#include <QProcess>
#include <gtest/gtest.h>
#include <memory>
#include <string>

#include "Quillon/platform/linux/AtspiAccessibility.h"
#include "Quillon/testing/DesktopSession.h"
#include "Quillon/testing/Fakes.h"
#include "Quillon/testing/FieldsWindow.h"
#include "Quillon/testing/TlsClients.h"

namespace quillon::harness {

class AtspiDesktopTest : public testing::Test {
protected:
  void SetUp() override {
    DesktopSession& session = DesktopSession::shared();
    if (!session.available()) {
      GTEST_SKIP() << "no private desktop: " << session.whyNot();
    }
    fake::ensureCoreApplication();
    accessibility = std::make_unique<AtspiAccessibility>();
    ASSERT_TRUE(accessibility->connected()) << "the accessibility bus did not answer";
    window = startWindow();
  }

  // Starts a fields window and waits until it is the front application.
  std::unique_ptr<FieldsWindow> startWindow() {
    auto started = std::make_unique<FieldsWindow>(
        DesktopSession::shared().launch(QStringLiteral(QUILLON_FIELDS_WINDOW)));
    EXPECT_TRUE(started->waitUntilReady());
    const int process = started->processId();
    EXPECT_TRUE(fake::waitFor([&] { return accessibility->frontmostProcess() == process; }));
    return started;
  }

  // Focuses a field and waits until AT-SPI reports the focus on it.
  void focus(const std::string& field, const std::string& expectedRole) {
    ASSERT_EQ(window->command("focus " + field), "focused " + field);
    ASSERT_TRUE(fake::waitFor([&] {
      const auto element = accessibility->focusedElement();
      return element && element->role == expectedRole;
    })) << field;
  }

  std::unique_ptr<AtspiAccessibility> accessibility;
  std::unique_ptr<FieldsWindow> window;
};

} // namespace quillon::harness
