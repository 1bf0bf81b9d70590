#pragma once
// The relay app end to end, on whichever private desktop a test binary runs (Xvfb, or a headless
// Wayland compositor): the app binary with a window of two text fields, driven by openssl
// s_client holding the pre-shared key. Every character arrives once and in order,
// acknowledgements match their ids, what cannot be carried out gets no reply, and readiness
// follows focus, the user's input and the quiet-time limit. Run once through accessibility and
// once through the desktop's typing route (the fields then offer accessibility tools no way to
// set their text).

#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include "Quillon/platform/linux/AtspiStatus.h"
#include "Quillon/testing/Fakes.h"
#include "Quillon/testing/TlsClients.h"
#include "TesselCore/base/AtomicFile.h"

namespace quillon::harness {

enum class Route { accessibility, typing };

// What the steps need of a desktop.
class EndToEndDesktop {
public:
  virtual ~EndToEndDesktop() = default;
  // Why the desktop could not start, as a skip message; empty when it runs.
  virtual std::string whyNot() const = 0;
  virtual std::unique_ptr<QProcess> launch(const QString& program,
                                           const QStringList& arguments = {}) const = 0;
  // Input as the user makes it, which puts nothing into any field; false when it failed.
  virtual bool userActs() = 0;
  // Whether the typing route takes long enough over a long text for a hello to be answered
  // before it is done.
  virtual bool typingOutlastsAHello() const = 0;
};

// A child program whose output lines the test waits for.
class Child {
public:
  // How long the app and the window may take to start (generous: sanitizers, loaded machines).
  static constexpr int startTimeoutMs = 30'000;

  explicit Child(std::unique_ptr<QProcess> process) : process_(std::move(process)) {
    QObject::connect(process_.get(), &QProcess::readyReadStandardOutput,
                     [this] { output_ += process_->readAllStandardOutput(); });
    QObject::connect(process_.get(), &QProcess::readyReadStandardError,
                     [this] { errors_ += process_->readAllStandardError(); });
  }
  ~Child() {
    process_->kill();
    process_->waitForFinished();
  }
  Child(const Child&) = delete;
  Child& operator=(const Child&) = delete;

  void send(const QByteArray& line) { process_->write(line + "\n"); }
  bool waitForOutput(const QByteArray& text, int timeoutMs = fake::patientWaitMs) {
    return fake::waitFor([&] { return output_.contains(text); }, timeoutMs);
  }
  bool waitForError(const QRegularExpression& pattern, int timeoutMs = startTimeoutMs) {
    return fake::waitFor([&] { return pattern.match(QString::fromUtf8(errors_)).hasMatch(); },
                         timeoutMs);
  }
  QByteArray output() const { return output_; }
  QByteArray errors() const { return errors_; }
  void clearOutput() { output_.clear(); }

private:
  std::unique_ptr<QProcess> process_;
  QByteArray output_;
  QByteArray errors_;
};

// The fixture: a test binary derives from it with its desktop, and its test runs the steps.
class RelayEndToEndTest : public testing::TestWithParam<Route> {
protected:
  // Short enough to wait for in a test, long enough for each step to finish well inside it.
  static constexpr int idleLimitSeconds = 8;

  virtual EndToEndDesktop& desktop() = 0;

  void SetUp() override {
    fake::ensureCoreApplication();
    const std::string whyNot = desktop().whyNot();
    if (!whyNot.empty()) {
      GTEST_SKIP() << whyNot;
    }
    // The app trusts accessibility only while the desktop has it switched on.
    AtspiStatus status;
    status.requestTrust();
    ASSERT_TRUE(status.isTrusted());

    key_ = tessel::Bytes(32);
    for (std::size_t index = 0; index < key_.size(); ++index) {
      key_[index] = static_cast<std::uint8_t>(0xA0 + index);
    }
    ASSERT_TRUE(tessel::writeFileAtomically(
        std::filesystem::path(home_.path().toStdString()) / "data" / "Quillon" / "relay.key",
        std::string_view(reinterpret_cast<const char*>(key_.data()), key_.size())));

    QStringList windowArguments;
    if (GetParam() == Route::typing) {
      windowArguments << "--plain-accessibility";
    }
    window_ = std::make_unique<Child>(desktop().launch(QUILLON_FIELDS_WINDOW, windowArguments));
    ASSERT_TRUE(window_->waitForOutput("ready", Child::startTimeoutMs))
        << window_->errors().toStdString();

    qputenv("XDG_DATA_HOME", (home_.path() + "/data").toUtf8());
    qputenv("XDG_CONFIG_HOME", (home_.path() + "/config").toUtf8());
    qputenv("QUILLON_IDLE_LIMIT_SECONDS", QByteArray::number(idleLimitSeconds));
    // The app's own windows stay off the desktop, where they could take the focus; its
    // services find the desktop by its display variables.
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    qputenv("QT_QPA_PLATFORM", "offscreen");
    app_ = std::make_unique<Child>(desktop().launch(QUILLON_APP));
    qputenv("QT_QPA_PLATFORM", platform);
    const QRegularExpression listening("relay listening on port (\\d+)");
    ASSERT_TRUE(app_->waitForError(listening)) << app_->errors().toStdString();
    port_ = static_cast<std::uint16_t>(
        listening.match(QString::fromUtf8(app_->errors())).captured(1).toUInt());
  }

  // The fields' text as the window itself holds it.
  QJsonObject fields() {
    window_->clearOutput();
    window_->send("dump");
    EXPECT_TRUE(window_->waitForOutput("}\n"));
    const QByteArray line = window_->output().trimmed();
    return QJsonDocument::fromJson(line.mid(line.lastIndexOf('\n') + 1)).object();
  }

  void everyCharacterArrivesOnceAndReadinessFollowsTheDesktop();

  QTemporaryDir home_;
  tessel::Bytes key_;
  std::unique_ptr<Child> window_;
  std::unique_ptr<Child> app_;
  std::uint16_t port_ = 0;
};

inline void RelayEndToEndTest::everyCharacterArrivesOnceAndReadinessFollowsTheDesktop() {
  using fake::OpenSslClient;
  using fake::waitFor;
  const std::string stateTrue = R"({"k":"state","ready":true})";
  const std::string stateFalse = R"({"k":"state","ready":false})";
  const auto ack = [](int id) {
    return QByteArray::fromStdString("{\"id\":" + std::to_string(id) + ",\"k\":\"ack\"}");
  };

  ASSERT_TRUE(desktop().userActs()); // the user is at the computer

  OpenSslClient phone(port_, {key_});
  phone.sendLine(R"({"k":"hello","v":1})");
  ASSERT_TRUE(phone.waitForOutput(stateTrue))
      << phone.output().toStdString() << app_->errors().toStdString();

  phone.sendLine(R"({"k":"text","id":1,"text":"日本語の入力"})");
  ASSERT_TRUE(phone.waitForOutput(ack(1).toStdString()));
  phone.sendLine(R"({"k":"text","id":2,"text":"😀𠮷か\u3099x"})");
  ASSERT_TRUE(phone.waitForOutput(ack(2).toStdString()));
  phone.sendLine(R"({"k":"key","id":3,"text":"delete"})");
  ASSERT_TRUE(phone.waitForOutput(ack(3).toStdString()));
  phone.sendLine(R"({"k":"key","id":4,"text":"return"})");
  ASSERT_TRUE(phone.waitForOutput(ack(4).toStdString()));

  window_->send("focus area");
  ASSERT_TRUE(window_->waitForOutput("focused area"));
  phone.sendLine(R"({"k":"typed","id":5,"text":"二行目"})");
  ASSERT_TRUE(phone.waitForOutput(ack(5).toStdString()));

  // A second phone is served while a long text is put in: when it has to be typed, its hello is
  // answered before the text is done (where typing takes that long), and the text is
  // acknowledged once it is.
  OpenSslClient second(port_, {key_});
  second.sendLine(R"({"k":"hello","v":1})");
  ASSERT_TRUE(second.waitForOutput(stateTrue));
  const std::string longText = "The quick brown fox jumps over the lazy dog いろはにほへと";
  phone.sendLine(R"({"k":"text","id":20,"text":")" + longText + R"("})");
  const bool typed = GetParam() == Route::typing;
  if (typed) {
    ASSERT_TRUE(waitFor([&] { return fields()["area"].toString() != QStringLiteral("二行目"); }));
  }
  second.sendLine(R"({"k":"hello","v":1})");
  ASSERT_TRUE(waitFor([&] { return second.output().count(stateTrue.c_str()) >= 2; }));
  if (typed && desktop().typingOutlastsAHello()) {
    EXPECT_FALSE(phone.output().contains(ack(20)));
  }
  ASSERT_TRUE(phone.waitForOutput(ack(20).toStdString(), Child::startTimeoutMs));

  // A key without a name of the six gets no answer; the hello after it shows the order.
  phone.sendLine(R"({"k":"key","id":6,"text":"escape"})");
  phone.sendLine(R"({"k":"hello","v":1})");
  ASSERT_TRUE(waitFor([&] { return phone.output().count("\"state\"") >= 2; }));
  EXPECT_FALSE(phone.output().contains(ack(6)));

  const QJsonObject text = fields();
  EXPECT_EQ(text["line"].toString().toStdString(), "日本語の入力😀𠮷か\u3099");
  EXPECT_EQ(text["area"].toString().toStdString(), "二行目" + longText);

  // The user keeps at work in the window for longer than the limit: readiness holds, unbroken.
  const auto statesFalse = [&] { return phone.output().count(stateFalse.c_str()); };
  const auto activeSince = std::chrono::steady_clock::now();
  while (std::chrono::steady_clock::now() - activeSince <
         std::chrono::seconds(idleLimitSeconds + 2)) {
    ASSERT_TRUE(desktop().userActs());
    waitFor([] { return false; }, 250); // the app's loop and the phone's output meanwhile
    ASSERT_EQ(statesFalse(), 0) << app_->errors().toStdString();
  }

  // Quiet past the limit: readiness ends, and nothing sent now is carried out or answered.
  ASSERT_TRUE(waitFor([&] { return statesFalse() >= 1; }, (idleLimitSeconds + 10) * 1000));
  phone.sendLine(R"({"k":"text","id":7,"text":"lost"})");
  // The answer to a hello sent after it shows that the text has been handled.
  phone.sendLine(R"({"k":"hello","v":1})");
  ASSERT_TRUE(waitFor([&] { return statesFalse() >= 2; }));
  // The user comes back: ready again, unasked.
  const auto statesTrue = phone.output().count(stateTrue.c_str());
  ASSERT_TRUE(desktop().userActs());
  ASSERT_TRUE(waitFor([&] { return phone.output().count(stateTrue.c_str()) > statesTrue; }));
  EXPECT_FALSE(phone.output().contains(ack(7)));

  // No field has the focus: no answer.
  window_->send("focus button");
  ASSERT_TRUE(window_->waitForOutput("focused button"));
  phone.sendLine(R"({"k":"text","id":8,"text":"nowhere"})");
  phone.sendLine(R"({"k":"hello","v":1})");
  ASSERT_TRUE(waitFor([&] { return statesFalse() >= 4; })); // the focus change's, the hello's
  EXPECT_FALSE(phone.output().contains(ack(8)));
  EXPECT_EQ(fields()["area"].toString().toStdString(), "二行目" + longText);
}

} // namespace quillon::harness
