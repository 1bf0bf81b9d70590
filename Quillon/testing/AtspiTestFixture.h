#pragma once
// The AT-SPI adapters' tests against a real desktop: the private Xvfb + session bus of this
// test process, an AtspiAccessibility listening to it, and the fields window driven over its
// stdin. The adapter is created before the window starts, so that the window's toolkit knows
// from its start which events are listened to.

#include <QProcess>
#include <gtest/gtest.h>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "Quillon/platform/linux/AtspiAccessibility.h"
#include "Quillon/testing/DesktopSession.h"
#include "Quillon/testing/Fakes.h"
#include "Quillon/testing/TlsClients.h"

namespace quillon::harness {

// The fields window as a child process: commands in, one answer line each out.
class FieldsWindow {
public:
  static constexpr int quitTimeoutMs = 5000;

  explicit FieldsWindow(const DesktopSession& session)
      : process_(session.launch(QStringLiteral(QUILLON_FIELDS_WINDOW))) {
    QObject::connect(process_.get(), &QProcess::readyReadStandardOutput,
                     [this] { output_ += process_->readAllStandardOutput(); });
  }

  ~FieldsWindow() {
    if (process_->state() != QProcess::NotRunning) {
      quit();
    }
  }
  FieldsWindow(const FieldsWindow&) = delete;
  FieldsWindow& operator=(const FieldsWindow&) = delete;

  // Waits for "ready": shown, active, the line edit focused.
  bool waitUntilReady() { return nextLine().value_or("") == "ready"; }
  int processId() const { return static_cast<int>(process_->processId()); }

  // Sends one command and returns its answer (empty when none came).
  std::string command(const std::string& line) {
    process_->write(QByteArray::fromStdString(line + "\n"));
    return nextLine().value_or("");
  }

  // Asks the window to quit and waits until it has.
  bool quit() {
    process_->write("quit\n");
    return process_->waitForFinished(quitTimeoutMs);
  }

  // The fields' texts, carets and focus as the window itself sees them.
  nlohmann::json dump() { return nlohmann::json::parse(command("dump"), nullptr, false); }

private:
  std::optional<std::string> nextLine() {
    if (!fake::waitFor([this] { return output_.contains('\n'); })) {
      return std::nullopt;
    }
    const qsizetype end = output_.indexOf('\n');
    std::string line = output_.left(end).toStdString();
    output_.remove(0, end + 1);
    return line;
  }

  std::unique_ptr<QProcess> process_;
  QByteArray output_;
};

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
    auto started = std::make_unique<FieldsWindow>(DesktopSession::shared());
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
