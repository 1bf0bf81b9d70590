// The relay app as a new user meets it, on the private X desktop with its own windows on the
// display: the first-run window, a phone that pairs, and a field that keeps the keyboard focus
// while the app's windows come and go. Beside it on the accessibility bus sits an application
// that never answers, which must cost the phones nothing. The app's log says what happened,
// never what a text says.

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusReply>
#include <QElapsedTimer>
#include <QRegularExpression>
#include <QSettings>
#include <QTemporaryDir>
#include <dbus/dbus.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "Quillon/platform/linux/AtspiStatus.h"
#include "Quillon/platform/linux/AtspiSupport.h"
#include "Quillon/testing/DesktopSession.h"
#include "Quillon/testing/FieldsWindow.h"
#include "Quillon/testing/TlsClients.h"
#include "Quillon/testing/fixtures/RelayEndToEnd.h"
#include "TesselCore/base/AtomicFile.h"

namespace quillon {
namespace {

using fake::waitFor;
using harness::Child;
using harness::DesktopSession;
using harness::FieldsWindow;

// How soon a phone's hello must be answered, however the accessibility bus behaves: one call's
// bound on an application that does not answer, and room for a loaded two-core machine under the
// sanitizers. The waits vary with the load and are printed.
constexpr qint64 answerWithinMs = atspi::callTimeout.count() + 1000;
constexpr int hellosInARow = 5;
// How long after the app says it listens the first phone connects.
constexpr int phoneArrivesAfterMs = 1000;
// Long enough for the first-run window's close, 0.8 s after a phone connects, and what follows.
constexpr int onboardingEndsWithinMs = 2500;

// An application on the accessibility bus that never answers: it joins the registry's desktop
// on a connection that nothing ever reads.
class SilentApplication {
public:
  static constexpr int embedTimeoutMs = 10'000;

  SilentApplication() {
    const QDBusMessage question = QDBusMessage::createMethodCall("org.a11y.Bus", "/org/a11y/bus",
                                                                 "org.a11y.Bus", "GetAddress");
    const QDBusReply<QString> address = QDBusConnection::sessionBus().call(question);
    if (!address.isValid()) {
      return;
    }
    DBusError error;
    dbus_error_init(&error);
    connection_ = dbus_connection_open_private(address.value().toUtf8().constData(), &error);
    if (connection_ != nullptr && dbus_bus_register(connection_, &error)) {
      embedded_ = embed(&error);
    }
    dbus_error_free(&error);
  }
  ~SilentApplication() {
    if (connection_ != nullptr) {
      dbus_connection_close(connection_);
      dbus_connection_unref(connection_);
    }
  }
  SilentApplication(const SilentApplication&) = delete;
  SilentApplication& operator=(const SilentApplication&) = delete;

  bool embedded() const { return embedded_; }

private:
  bool embed(DBusError* error) {
    static constexpr const char* root = "/org/a11y/atspi/accessible/root";
    DBusMessage* call = dbus_message_new_method_call("org.a11y.atspi.Registry", root,
                                                     "org.a11y.atspi.Socket", "Embed");
    const char* name = dbus_bus_get_unique_name(connection_);
    DBusMessageIter arguments;
    DBusMessageIter reference;
    dbus_message_iter_init_append(call, &arguments);
    dbus_message_iter_open_container(&arguments, DBUS_TYPE_STRUCT, nullptr, &reference);
    dbus_message_iter_append_basic(&reference, DBUS_TYPE_STRING, &name);
    dbus_message_iter_append_basic(&reference, DBUS_TYPE_OBJECT_PATH, &root);
    dbus_message_iter_close_container(&arguments, &reference);
    DBusMessage* reply =
        dbus_connection_send_with_reply_and_block(connection_, call, embedTimeoutMs, error);
    dbus_message_unref(call);
    if (reply == nullptr) {
      return false;
    }
    dbus_message_unref(reply);
    return true;
  }

  DBusConnection* connection_ = nullptr;
  bool embedded_ = false;
};

class FirstRunTest : public testing::Test {
protected:
  void SetUp() override {
    fake::ensureCoreApplication();
    if (!session_.available()) {
      GTEST_SKIP() << "no private desktop: " << session_.whyNot();
    }
    AtspiStatus status;
    status.requestTrust();
    ASSERT_TRUE(status.isTrusted());
    ASSERT_TRUE(silent_.embedded());

    key_ = tessel::Bytes(32, 0x5A);
    ASSERT_TRUE(tessel::writeFileAtomically(
        std::filesystem::path(home_.path().toStdString()) / "data" / "Quillon" / "relay.key",
        std::string_view(reinterpret_cast<const char*>(key_.data()), key_.size())));

    if (onboarded_) {
      QSettings settings(home_.path() + "/config/Lumbrett/Quillon.conf", QSettings::IniFormat);
      settings.setValue("onboarded", true);
      settings.sync();
    }

    window_ = std::make_unique<FieldsWindow>(session_.launch(QUILLON_FIELDS_WINDOW));
    ASSERT_TRUE(window_->waitUntilReady());

    // The app's windows go to the X display, and the app onto the accessibility bus.
    qputenv("XDG_DATA_HOME", (home_.path() + "/data").toUtf8());
    qputenv("XDG_CONFIG_HOME", (home_.path() + "/config").toUtf8());
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    qputenv("QT_QPA_PLATFORM", "xcb");
    app_ = std::make_unique<Child>(session_.launch(QUILLON_APP));
    qputenv("QT_QPA_PLATFORM", platform);
    const QRegularExpression listening("relay listening on port (\\d+)");
    ASSERT_TRUE(app_->waitForError(listening)) << app_->errors().toStdString();
    port_ = static_cast<std::uint16_t>(
        listening.match(QString::fromUtf8(app_->errors())).captured(1).toUInt());
  }

  // The field that has the keyboard focus in the fields window; empty when none has.
  std::string focusedField() { return window_->dump().value("focus", std::string()); }

  // The user acts at the computer, so that a focused field counts as ready.
  bool userActs() { return session_.userActs(); }

  // Sends hello and waits for the answer; the milliseconds it took, or -1 when none came.
  static qint64 timedHello(fake::OpenSslClient& phone) {
    const auto answers = phone.output().count("\"state\"");
    QElapsedTimer clock;
    clock.start();
    phone.sendLine(R"({"k":"hello","v":1})");
    if (!waitFor([&] { return phone.output().count("\"state\"") > answers; })) {
      return -1;
    }
    return clock.elapsed();
  }

  // Whether the app starts in a home where the user has been through the first run.
  bool onboarded_ = false;
  DesktopSession& session_ = DesktopSession::shared();
  SilentApplication silent_;
  QTemporaryDir home_;
  tessel::Bytes key_;
  std::unique_ptr<FieldsWindow> window_;
  std::unique_ptr<Child> app_;
  std::uint16_t port_ = 0;
};

TEST_F(FirstRunTest, PhonesAreAnsweredAtOnceBesideAnApplicationThatNeverAnswers) {
  waitFor([] { return false; }, phoneArrivesAfterMs);
  QElapsedTimer sinceConnecting;
  sinceConnecting.start();
  fake::OpenSslClient phone(port_, {key_});
  phone.sendLine(R"({"k":"hello","v":1})");
  ASSERT_TRUE(phone.waitForOutput(R"("k":"state")")) << app_->errors().toStdString();
  const qint64 firstMs = sinceConnecting.elapsed();
  EXPECT_LT(firstMs, answerWithinMs) << "the first hello, with the handshake";
  std::string waits;
  for (int hello = 0; hello < hellosInARow; ++hello) {
    const qint64 tookMs = timedHello(phone);
    ASSERT_GE(tookMs, 0) << app_->errors().toStdString();
    EXPECT_LT(tookMs, answerWithinMs) << "hello " << hello;
    waits += " " + std::to_string(tookMs);
    // Focus moves make the app look for the focused field again, across every application.
    ASSERT_EQ(window_->command(hello % 2 == 0 ? "focus area" : "focus line"),
              hello % 2 == 0 ? "focused area" : "focused line");
  }
  std::printf(
      "the first hello, with the handshake, answered after %lld ms; the next after (ms):%s\n",
      static_cast<long long>(firstMs), waits.c_str());
}

TEST_F(FirstRunTest, TheFieldKeepsTheFocusWhenTheFirstRunEndsAndTheLogSaysWhatHappened) {
  // The first-run window comes up in front: the user clicks back into the field.
  ASSERT_TRUE(waitFor([&] { return focusedField().empty(); })) << "the first-run window shows";
  ASSERT_EQ(window_->command("focus line"), "focused line");
  ASSERT_TRUE(waitFor([&] { return focusedField() == "line"; }));
  ASSERT_TRUE(userActs());

  fake::OpenSslClient phone(port_, {key_});
  const std::string stateTrue = R"({"k":"state","ready":true})";
  phone.sendLine(R"({"k":"hello","v":1})");
  ASSERT_TRUE(phone.waitForOutput(stateTrue)) << app_->errors().toStdString();
  phone.sendLine(R"({"k":"text","id":1,"text":"Zebra"})");
  ASSERT_TRUE(phone.waitForOutput(R"({"id":1,"k":"ack"})"));

  // The phone has paired: the first-run window closes and the panel comes forward.
  waitFor([] { return false; }, onboardingEndsWithinMs);
  EXPECT_EQ(focusedField(), "line");
  EXPECT_FALSE(phone.output().contains(R"({"k":"state","ready":false})"))
      << phone.output().toStdString();
  ASSERT_TRUE(userActs());
  phone.sendLine(R"({"k":"text","id":2,"text":" quokka sécond"})");
  ASSERT_TRUE(phone.waitForOutput(R"({"id":2,"k":"ack"})")) << app_->errors().toStdString();
  EXPECT_EQ(window_->dump().value("line", std::string()), "Zebra quokka sécond");

  // The log line is written before the answer, but comes through another pipe.
  EXPECT_TRUE(app_->waitForError(QRegularExpression(QRegularExpression::escape(
      "quillon.relay: text 2 (14 characters) typed through accessibility"))));
  const QString log = QString::fromUtf8(app_->errors());
  EXPECT_TRUE(
      log.contains(QRegularExpression("quillon.relay: phone connected from 127.0.0.1:\\d+")))
      << log.toStdString();
  EXPECT_TRUE(log.contains("quillon.relay: text 1 (5 characters) typed through accessibility"));
  for (const char* word : {"Zebra", "quokka", "sécond"}) {
    EXPECT_FALSE(log.contains(QString::fromUtf8(word))) << log.toStdString();
  }
}

// The user has been through the first run: at each start only the status window comes up (there
// is no tray on this desktop), and the field that has the focus as the app starts keeps it and is
// ready.
class OnboardedStartTest : public FirstRunTest {
protected:
  OnboardedStartTest() { onboarded_ = true; }
};

TEST_F(OnboardedStartTest, TheFieldFocusedAsTheAppStartsKeepsTheFocusAndIsReady) {
  ASSERT_TRUE(userActs());
  fake::OpenSslClient phone(port_, {key_});
  phone.sendLine(R"({"k":"hello","v":1})");
  ASSERT_TRUE(phone.waitForOutput(R"({"k":"state","ready":true})")) << app_->errors().toStdString();
  // The status window is up by now; a moment later the focus is still where the user left it.
  waitFor([] { return false; }, phoneArrivesAfterMs);
  EXPECT_EQ(focusedField(), "line");
  EXPECT_FALSE(phone.output().contains(R"("ready":false)")) << phone.output().toStdString();
  phone.sendLine(R"({"k":"text","id":1,"text":"kept"})");
  ASSERT_TRUE(phone.waitForOutput(R"({"id":1,"k":"ack"})")) << app_->errors().toStdString();
  EXPECT_EQ(window_->dump().value("line", std::string()), "kept");
}

} // namespace
} // namespace quillon
