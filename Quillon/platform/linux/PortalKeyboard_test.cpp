// The desktop portal's typing route against a fake portal: a service on a connection of its own
// to the test's private session bus, so that every exchange really crosses the bus.

#include "Quillon/platform/linux/PortalKeyboard.h"

#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusError>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVirtualObject>
#include <QObject>
#include <QString>
#include <QTimer>
#include <QVariantMap>

#include <X11/keysym.h>

#include <algorithm>
#include <chrono>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "Quillon/platform/linux/Keysyms.h"
#include "Quillon/platform/linux/TypingQueue.h"
#include "Quillon/testing/DesktopSession.h"
#include "Quillon/testing/Fakes.h"
#include "Quillon/testing/LogCapture.h"
#include "Quillon/testing/TlsClients.h"
#include "Quillon/testing/fixtures/TypingChecks.h"

namespace quillon {
namespace {

// The bus name and object path at which desktop portals are found. The two paths after them are
// only prefixes: handle() builds the path of each request and session below them.
constexpr QLatin1StringView portalService("org.freedesktop.portal.Desktop");
constexpr QLatin1StringView portalPath("/org/freedesktop/portal/desktop");
constexpr QLatin1StringView requestsPath("/org/freedesktop/portal/desktop/request");
constexpr QLatin1StringView sessionsPath("/org/freedesktop/portal/desktop/session");

// Device types are bits of one mask, so a grant is tested with `&` and not by equality.
constexpr uint keyboardDevice = 1;
constexpr uint pointerDevice = 2;
// The first argument of a request's Response. Only `allowed` comes with results; the other two
// leave them empty.
constexpr uint allowed = 0;
constexpr uint cancelled = 1;
constexpr uint endedOtherwise = 2;

// A call of the request for a session, as the portal received it.
struct ReceivedCall {
  QString method;
  // Empty for CreateSession, which is called before there is a session to name.
  QString session;
  QVariantMap options;
};

// One NotifyKeyboardKeysym call: state 1 is a press and 0 a release. The comparison lets a test
// check the whole sequence, order included, against taps().
struct Key {
  int keysym;
  uint state;
  bool operator==(const Key&) const = default;
};

// A key tapped: pressed, then released.
std::vector<Key> taps(const std::vector<int>& keysyms) {
  // Two events for each keysym, in the order they must arrive: taps({'a', 'b'}) is a pressed, a
  // released, b pressed, b released. A count of `keys` is therefore twice the number of keys
  // typed.
  std::vector<Key> keys;
  for (const int keysym : keysyms) {
    keys.push_back({keysym, 1});
    keys.push_back({keysym, 0});
  }
  return keys;
}

// The portal's request and session objects: records the Close calls they get, as "interface
// path".
class FakePortalObjects final : public QDBusVirtualObject {
public:
  // In order of arrival and kept until a test clears it, so that a test can tell which object was
  // closed first and that nothing else was closed.
  std::vector<QString> closes;

  // Registered for whole subtrees, so one object answers for every request and session handle
  // without an object for each. Returning false leaves a message to Qt, which answers it with an
  // error.
  bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override {
    if (message.member() != QStringLiteral("Close")) {
      return false;
    }
    closes.push_back(message.interface() + QLatin1Char(' ') + message.path());
    // A virtual object gets no automatic reply: having returned true, it must have answered the
    // call itself.
    connection.send(message.createReply());
    return true;
  }
  QString introspect(const QString&) const override { return {}; }
};

// The RemoteDesktop portal as the tests play it. Each request's Response goes out before the
// call's reply, at the handle the client's tokens make, as a broadcast: a client that follows the
// Response only once the call returned, or elsewhere, never sees it.
class FakePortal final : public QObject, protected QDBusContext {
  Q_OBJECT
  Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.RemoteDesktop")

public:
  // What the user and the desktop answer.
  uint startResponse = allowed;
  // A mask without the keyboard's bit plays a user who allowed the session but not the keyboard.
  // Start then still answers `allowed`, and the client has to look at the devices itself.
  uint grantedDevices = keyboardDevice;
  // False: Start's dialog stays open until answerStart().
  bool answersStart = true;
  QString restoreTokenToHandOut = QStringLiteral("restore-2");
  // Keysyms answered with an error. They are still recorded in `keys`, so a test sees that the key
  // was sent and where the text stopped.
  std::set<int> refusedKeysyms;
  // Leaves the bus once this many key events came.
  std::optional<std::size_t> leaveAfterKeyEvents;

  // The calls that set up a session, three for each one that gets as far as Start. They add up
  // over the sessions of a test unless it clears them, so a second session ends at six.
  std::vector<ReceivedCall> calls;
  std::vector<Key> keys;
  FakePortalObjects objects;

  // Each test has a portal of its own but all use one connection name, so this one must let go of
  // the name before the next test joins.
  ~FakePortal() override { leave(); }

  // Goes on the bus, also again after leave(). The service name is taken last, so that a client
  // that sees the portal appear finds its objects already there. False as soon as one step fails.
  bool join() {
    const QString address = QString::fromStdString(harness::DesktopSession::shared().busAddress());
    connection_ = QDBusConnection::connectToBus(address, connectionName);
    joined_ = connection_.isConnected() &&
              connection_.registerObject(portalPath, this, QDBusConnection::ExportAllSlots) &&
              connection_.registerVirtualObject(requestsPath, &objects, QDBusConnection::SubPath) &&
              connection_.registerVirtualObject(sessionsPath, &objects, QDBusConnection::SubPath) &&
              connection_.registerService(portalService);
    return joined_;
  }

  void leave() {
    // Makes a second call harmless: a test may have made the portal leave before the destructor
    // calls this again.
    if (std::exchange(joined_, false)) {
      connection_.unregisterService(portalService);
      connection_.unregisterObject(portalPath);
      connection_.unregisterObject(requestsPath);
      connection_.unregisterObject(sessionsPath);
    }
    // Our own reference goes first, because Qt keeps a connection open while a QDBusConnection
    // still refers to it, even after disconnectFromBus.
    connection_ = QDBusConnection(QString());
    QDBusConnection::disconnectFromBus(connectionName);
    // The session ends with the portal: after a new join() keys are refused until a new Start is
    // allowed.
    started_ = false;
  }

  // Answers the request of the latest Start, so it may be called only once Start has come in.
  void answerStart(uint code) { respondToStart(code); }

  // The desktop ends the session (the user stopped it in the shell).
  void closeSession() {
    // Cleared before the signal goes out, so that a key still on its way from the client is
    // refused and not recorded as typed.
    started_ = false;
    QDBusMessage closed = QDBusMessage::createSignal(
        sessionHandle_, QStringLiteral("org.freedesktop.portal.Session"), QStringLiteral("Closed"));
    closed << QVariantMap();
    connection_.send(closed);
  }

  QString sessionHandle() const { return sessionHandle_; }
  QString startRequest() const { return startRequest_; }

public Q_SLOTS:
  QDBusObjectPath CreateSession(const QVariantMap& options) {
    calls.push_back({QStringLiteral("CreateSession"), {}, options});
    // The caller's unique bus name. It has to be stored before the first handle() below, which
    // builds the paths from it.
    client_ = message().service();
    sessionHandle_ = handle(sessionsPath, options.value("session_handle_token"));
    const QString request = handle(requestsPath, options.value("handle_token"));
    // Queued on the connection before this slot returns, and so ahead of the call's own reply. The
    // session's handle travels as a string here, not as an object path.
    respond(request, allowed, {{QStringLiteral("session_handle"), sessionHandle_}});
    return QDBusObjectPath(request);
  }

  QDBusObjectPath SelectDevices(const QDBusObjectPath& session, const QVariantMap& options) {
    calls.push_back({QStringLiteral("SelectDevices"), session.path(), options});
    const QString request = handle(requestsPath, options.value("handle_token"));
    respond(request, allowed, {});
    return QDBusObjectPath(request);
  }

  QDBusObjectPath Start(const QDBusObjectPath& session, const QString& parentWindow,
                        const QVariantMap& options) {
    calls.push_back({QStringLiteral("Start"), session.path(), options});
    parentWindow_ = parentWindow;
    // Kept beyond the call, because with answersStart false the Response is sent later by
    // answerStart(), to this same handle.
    startRequest_ = handle(requestsPath, options.value("handle_token"));
    // Without an answer the call still returns its handle, as a real portal does while its dialog
    // is open, and the client goes on waiting for the Response.
    if (answersStart) {
      respondToStart(startResponse);
    }
    return QDBusObjectPath(startRequest_);
  }

  void NotifyKeyboardKeysym(const QDBusObjectPath& session, const QVariantMap&, int keysym,
                            uint state) {
    // Refused keys of this kind are not recorded, so `keys` holds only what came in for the
    // session that was running at the time.
    if (!started_ || session.path() != sessionHandle_) {
      sendErrorReply(QDBusError::AccessDenied, QStringLiteral("Invalid session"));
      return;
    }
    keys.push_back({keysym, state});
    // Put off to the event loop, so that the connection is not taken down while this slot is still
    // handling a call from it.
    if (leaveAfterKeyEvents && keys.size() == *leaveAfterKeyEvents) {
      QTimer::singleShot(0, this, [this] { leave(); });
    }
    // Press and release carry the same keysym, so a refused key gives the client two errors for
    // one key.
    if (refusedKeysyms.contains(keysym)) {
      // Quoting the key, as a desktop's own words may.
      sendErrorReply(QDBusError::Failed,
                     QStringLiteral("No keycode found for keyval 0x%1").arg(keysym, 0, 16));
    }
  }

private:
  // The name under which Qt keeps this connection for the whole process. It sets the portal's
  // connection apart from the keyboard's own, and join() and leave() must use the same one.
  static constexpr const char* connectionName = "quillon-fake-portal";

  // The handle of the client's object of the kind: its unique name without ':' and with '_'
  // for '.', then its token.
  QString handle(const QString& kind, const QVariant& token) const {
    // For a client ":1.42" and a token "t7", a request's handle is
    // /org/freedesktop/portal/desktop/request/1_42/t7. The client can work out the same path
    // before it calls, and so can listen there in time.
    QString sender = client_.mid(1);
    sender.replace(QLatin1Char('.'), QLatin1Char('_'));
    return QStringLiteral("%1/%2/%3").arg(kind, sender, token.toString());
  }

  void respond(const QString& request, uint code, const QVariantMap& results) {
    QDBusMessage response = QDBusMessage::createSignal(
        request, QStringLiteral("org.freedesktop.portal.Request"), QStringLiteral("Response"));
    response << code << results;
    connection_.send(response);
  }

  void respondToStart(uint code) {
    // Set before the Response is sent, so that a key the client sends as soon as it hears the
    // answer is accepted. With the pointer alone granted, 2 & 1 is 0 and no key is.
    started_ = code == allowed && (grantedDevices & keyboardDevice) != 0;
    QVariantMap results;
    if (code == allowed) {
      results = {{QStringLiteral("devices"), grantedDevices},
                 {QStringLiteral("restore_token"), restoreTokenToHandOut}};
    }
    respond(startRequest_, code, results);
  }

  // Not connected to anything until join() replaces it.
  QDBusConnection connection_{QString()};
  bool joined_ = false;
  QString client_;
  QString sessionHandle_;
  QString startRequest_;
  QString parentWindow_;
  bool started_ = false;
};

// A keyboard whose restore token lives in `storedToken`, and the texts' outcomes.
class PortalKeyboardTest : public ::testing::Test {
protected:
  void SetUp() override {
    const harness::DesktopSession& desktop = harness::DesktopSession::shared();
    // Skips rather than fails where no private bus can be had, since nothing here can be tested
    // without one.
    if (!desktop.available()) {
      GTEST_SKIP() << "no private session bus: " << desktop.whyNot();
    }
    // Comes before join(), as D-Bus calls to the fake portal are delivered through the
    // application's event loop.
    fake::ensureCoreApplication();
    ASSERT_TRUE(portal.join());
  }

  // The callbacks work on the fixture's members, so a keyboard must not outlive its test. Counting
  // the stores shows one even when the token stored equals the old one.
  std::unique_ptr<PortalKeyboard> makeKeyboard(PortalKeyboard::KeysymCheck holdsKeysym = {}) {
    return std::make_unique<PortalKeyboard>([this] { return storedToken; },
                                            [this](const std::string& token) {
                                              storedToken = token;
                                              ++tokensStored;
                                            },
                                            std::move(holdsKeysym));
  }

  // Types the text and waits for its outcome.
  std::optional<bool> type(PortalKeyboard& keyboard, std::string_view text) {
    std::optional<bool> outcome;
    keyboard.typeText(text, [&outcome](bool typed) { outcome = typed; });
    // The result is not looked at: after a timeout the outcome stays empty, which equals neither
    // true nor false, so the caller's check fails.
    fake::waitFor([&] { return outcome.has_value(); });
    return outcome;
  }

  FakePortal portal;
  std::string storedToken;
  int tokensStored = 0;
};

// Runs the keyboard three times in turn, each in a scope of its own so that one is gone before the
// next begins, while `storedToken` lives on as the app's preferences would. The calls the portal
// recorded then show what each run offered.
TEST_F(PortalKeyboardTest, AsksForAKeyboardThatPersistsAndOffersTheRestoreTokenBack) {
  storedToken = "restore-1";
  {
    const auto keyboard = makeKeyboard();
    EXPECT_TRUE(keyboard->isConnected()) << "not asked for yet";
    keyboard->requestSession();
    ASSERT_TRUE(fake::waitFor([&] { return keyboard->isStarted(); }))
        << "every Response comes before its call's reply: the client must follow it before";
    EXPECT_TRUE(keyboard->isConnected());
  }
  ASSERT_EQ(portal.calls.size(), 3U);
  const ReceivedCall& create = portal.calls[0];
  const ReceivedCall& select = portal.calls[1];
  const ReceivedCall& start = portal.calls[2];
  EXPECT_EQ(create.method, "CreateSession");
  EXPECT_TRUE(create.options.contains("handle_token"));
  EXPECT_TRUE(create.options.contains("session_handle_token"));
  EXPECT_EQ(select.method, "SelectDevices");
  EXPECT_EQ(select.session, portal.sessionHandle());
  EXPECT_EQ(select.options.value("types"), QVariant(keyboardDevice));
  EXPECT_EQ(select.options.value("persist_mode"), QVariant(2U)) << "until revoked";
  EXPECT_EQ(select.options.value("restore_token"), QVariant(QStringLiteral("restore-1")));
  EXPECT_EQ(start.method, "Start");
  EXPECT_EQ(start.session, portal.sessionHandle());
  // Every request has a token of its own.
  const std::set<QString> requestTokens = {create.options.value("handle_token").toString(),
                                           select.options.value("handle_token").toString(),
                                           start.options.value("handle_token").toString()};
  // A set drops duplicates, so three entries mean three different tokens. Requests that shared one
  // would share a handle, and their Responses could not be told apart.
  EXPECT_EQ(requestTokens.size(), 3U);
  EXPECT_EQ(storedToken, "restore-2") << "the new token replaces the spent one";

  // The next run offers the token the last start handed out; without one, it offers none.
  portal.calls.clear();
  portal.restoreTokenToHandOut = "restore-3";
  {
    const auto keyboard = makeKeyboard();
    keyboard->requestSession();
    ASSERT_TRUE(fake::waitFor([&] { return keyboard->isStarted(); }));
  }
  ASSERT_EQ(portal.calls.size(), 3U);
  EXPECT_EQ(portal.calls[1].options.value("restore_token"), QVariant(QStringLiteral("restore-2")));
  EXPECT_EQ(storedToken, "restore-3");

  portal.calls.clear();
  // An empty token stands for none, and the option must then be left out, not sent empty.
  storedToken.clear();
  {
    const auto keyboard = makeKeyboard();
    keyboard->requestSession();
    ASSERT_TRUE(fake::waitFor([&] { return keyboard->isStarted(); }));
  }
  ASSERT_EQ(portal.calls.size(), 3U);
  EXPECT_FALSE(portal.calls[1].options.contains("restore_token"));
}

TEST_F(PortalKeyboardTest, TypesTextsAndKeysInOrderAsKeysymPressesAndReleases) {
  const auto keyboard = makeKeyboard();
  keyboard->requestSession();
  ASSERT_TRUE(fake::waitFor([&] { return keyboard->isStarted(); }));

  // Given at once, typed one after another: each text's keys after the keys given before it.
  std::vector<std::pair<int, bool>> outcomes;
  keyboard->typeText("aé", [&](bool typed) { outcomes.emplace_back(1, typed); });
  keyboard->typeText("日\r\n", [&](bool typed) { outcomes.emplace_back(2, typed); });
  // True only says that the key is queued; its place between the second and third text is checked
  // with the keys below.
  EXPECT_TRUE(keyboard->pressKey("delete"));
  keyboard->typeText("", [&](bool typed) { outcomes.emplace_back(3, typed); });
  keyboard->typeText("\x01z", [&](bool typed) { outcomes.emplace_back(4, typed); });
  EXPECT_TRUE(outcomes.empty()) << "never before typeText returns";
  ASSERT_TRUE(fake::waitFor([&] { return outcomes.size() == 4; }));
  EXPECT_EQ(outcomes,
            (std::vector<std::pair<int, bool>>{{1, true}, {2, true}, {3, true}, {4, true}}));
  // é is in Latin-1, so its keysym is its code, 0xE9; 日 is U+65E5 and gets 0x1000000 added. The
  // empty text adds no key and still ends as typed. Six keys in all, hence the 12 events counted
  // below.
  EXPECT_EQ(portal.keys, taps({'a', 0xE9, 0x1000000 + 0x65E5, XK_Return, XK_BackSpace, 'z'}))
      << "a line break is one Return; a control character has no key";

  EXPECT_FALSE(keyboard->pressKey("home"));
  EXPECT_EQ(portal.keys.size(), 12U) << "nothing sent for a name outside the six";

  // A long text goes in runs, with a pause after each.
  portal.keys.clear();
  const std::size_t runs = 3;
  const std::string text(TypingQueue::keysPerRun * runs, 'x');
  const auto began = std::chrono::steady_clock::now();
  EXPECT_EQ(type(*keyboard, text), true);
  // Three runs have two pauses between them, so only two intervals are certain to have passed when
  // the last key is answered.
  EXPECT_GE(std::chrono::steady_clock::now() - began, TypingQueue::runInterval * (runs - 1));
  EXPECT_EQ(portal.keys, taps(std::vector<int>(text.size(), 'x')));
}

TEST_F(PortalKeyboardTest, ARefusedKeyLeavesItsTextUntypedAndTheNextTextGoesOn) {
  portal.refusedKeysyms = {0x1000000 + 0x65E5};
  const auto keyboard = makeKeyboard();
  keyboard->requestSession();
  ASSERT_TRUE(fake::waitFor([&] { return keyboard->isStarted(); }));

  EXPECT_EQ(type(*keyboard, "a日b"), false);
  EXPECT_EQ(type(*keyboard, "c"), true);
  // 日 shows with both its events because press and release are sent together, before either is
  // answered. b never goes out, and c shows that the queue moves on after the failure.
  EXPECT_EQ(portal.keys, taps({'a', 0x1000000 + 0x65E5, 'c'}))
      << "the text stops at the refused key";
  EXPECT_TRUE(keyboard->isConnected());
}

TEST_F(PortalKeyboardTest, ATextWithAKeysymTheLayoutLacksSendsNothingAndTheNextGoesOn) {
  // The layout as the check tells it: no 日 and no BackSpace; é only in some of its layouts.
  const std::set<unsigned long> lacking = {0x1000000 + 0x65E5, XK_BackSpace};
  const unsigned long unknown = 0xE9;
  // Three answers are played: absent for é, false for the keysyms in `lacking`, true for the rest.
  // The check refers to the two locals above, which are declared before the keyboard and so
  // outlive it.
  const auto keyboard = makeKeyboard([&](unsigned long keysym) -> std::optional<bool> {
    if (keysym == unknown) {
      return std::nullopt;
    }
    return !lacking.contains(keysym);
  });
  keyboard->requestSession();
  ASSERT_TRUE(fake::waitFor([&] { return keyboard->isStarted(); }));

  // Given at once: the refused text sends none of its keys, not even those before 日, while the
  // texts around it are typed whole.
  std::vector<std::pair<int, bool>> outcomes;
  keyboard->typeText("ab", [&](bool typed) { outcomes.emplace_back(1, typed); });
  keyboard->typeText("c日d", [&](bool typed) { outcomes.emplace_back(2, typed); });
  keyboard->typeText("e", [&](bool typed) { outcomes.emplace_back(3, typed); });
  ASSERT_TRUE(fake::waitFor([&] { return outcomes.size() == 3; }));
  EXPECT_EQ(outcomes, (std::vector<std::pair<int, bool>>{{1, true}, {2, false}, {3, true}}));
  EXPECT_EQ(portal.keys, taps({'a', 'b', 'e'}));

  // What the check does not know goes as before.
  portal.keys.clear();
  EXPECT_EQ(type(*keyboard, "é"), true);
  EXPECT_EQ(portal.keys, taps({0xE9}));

  portal.keys.clear();
  // The delete key sends BackSpace, which this layout lacks, so the call says false at once.
  // Unlike a text, a named key is checked when it is given, not when its turn comes.
  EXPECT_FALSE(keyboard->pressKey("delete"));
  EXPECT_TRUE(keyboard->pressKey("return"));
  // pressKey reports no outcome, so the test waits for the two events of the one key.
  ASSERT_TRUE(fake::waitFor([&] { return portal.keys.size() == 2; }));
  EXPECT_EQ(portal.keys, taps({XK_Return}));
  EXPECT_TRUE(keyboard->isConnected());
}

// What a log line may not hold of a character: the character, its keysym or its code point, in
// hex or decimal.
std::vector<std::string> tracesOf(char32_t character) {
  // For 日 these are the character itself, "10065e5" and "65e5" in hex, and "16803301" and "26085"
  // in decimal, the keysym before the code point.
  const unsigned long keysym = Keysyms::keysymFor(character);
  const std::string utf8 = QString::fromUcs4(&character, 1).toStdString();
  return {utf8, QString::number(keysym, 16).toStdString(),
          QString::number(character, 16).toStdString(), std::to_string(keysym),
          std::to_string(static_cast<unsigned long>(character))};
}

TEST_F(PortalKeyboardTest, ItsLogSaysHowManyKeysFailedAndWhereButNeverWhich) {
  // The layout lacks 日 and 本 and BackSpace; the portal refuses あ.
  constexpr char32_t nichi = U'日';
  constexpr char32_t hon = U'本';
  constexpr char32_t hiraganaA = U'あ';
  const std::set<unsigned long> lacking = {Keysyms::keysymFor(nichi), Keysyms::keysymFor(hon),
                                           XK_BackSpace};
  // The check knows あ as held, so its text passes the layout check and fails only at the portal,
  // which covers the other way a text can end.
  portal.refusedKeysyms = {static_cast<int>(Keysyms::keysymFor(hiraganaA))};
  const auto keyboard = makeKeyboard(
      [&](unsigned long keysym) -> std::optional<bool> { return !lacking.contains(keysym); });
  keyboard->requestSession();
  ASSERT_TRUE(fake::waitFor([&] { return keyboard->isStarted(); }));

  harness::LogCapture log;
  EXPECT_EQ(type(*keyboard, "x日y"), false);
  EXPECT_EQ(type(*keyboard, "本日\nz"), false);
  EXPECT_EQ(type(*keyboard, "aあb"), false);
  EXPECT_FALSE(keyboard->pressKey("delete"));

  // Places are counted from 1 in the log: in "x日y" the missing key is at index 1 and is reported
  // as key 2. あ gives one line although both its events are refused, and only the error's name, as
  // the portal's message quotes the keysym.
  const std::vector<std::string> expected = {
      "A text of 3 keys not typed through the desktop portal: the keyboard layout has no key "
      "for 1 of them, the first being key 2",
      "A text of 4 keys not typed through the desktop portal: the keyboard layout has no key "
      "for 2 of them, the first being key 1",
      "The desktop portal refused a key: org.freedesktop.DBus.Error.Failed",
      "The delete key not pressed through the desktop portal: the keyboard layout has no key "
      "for it",
  };
  EXPECT_EQ(log.lines("quillon.platform"), expected);
  // Goes through the lines of every category, not just the platform's, and ignores case because
  // hex digits may be written either way.
  for (const harness::LogCapture::Line& line : log.lines()) {
    const QString text = QString::fromStdString(line.text);
    for (const char32_t character : {nichi, hon, hiraganaA}) {
      for (const std::string& trace : tracesOf(character)) {
        EXPECT_FALSE(text.contains(QString::fromStdString(trace), Qt::CaseInsensitive))
            << line.category << ": " << line.text;
      }
    }
  }
}

TEST_F(PortalKeyboardTest, ADoneCallBackMayDestroyTheKeyboard) {
  auto keyboard = makeKeyboard();
  keyboard->requestSession();
  ASSERT_TRUE(fake::waitFor([&] { return keyboard->isStarted(); }));
  // Ownership is handed over, so that the helper holds the only owner and can destroy the keyboard
  // from within the callback.
  harness::expectADoneCallBackMayDestroyTheKeyboard(std::move(keyboard));
  EXPECT_EQ(portal.keys, taps({'a'}));
}

TEST_F(PortalKeyboardTest, NothingIsTypedWithoutTheUsersConsent) {
  const struct {
    const char* name;
    uint response;
    uint devices;
  } cases[] = {
      {"cancelled", cancelled, keyboardDevice},
      {"ended otherwise", endedOtherwise, keyboardDevice},
      {"allowed the pointer only", allowed, pointerDevice},
  };
  // In the last case the Response itself says allowed, but the devices lack the keyboard; that
  // must count as a refusal too.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    portal.startResponse = c.response;
    portal.grantedDevices = c.devices;
    portal.keys.clear();
    storedToken = "restore-1";
    tokensStored = 0;
    const auto keyboard = makeKeyboard();
    keyboard->requestSession();
    // Waits on isConnected(), which turns false only when the refusal has come in. isStarted() is
    // false from the beginning and would tell nothing.
    ASSERT_TRUE(fake::waitFor([&] { return !keyboard->isConnected(); }));
    EXPECT_FALSE(keyboard->isStarted());
    EXPECT_EQ(type(*keyboard, "a"), false);
    EXPECT_FALSE(keyboard->pressKey("return"));
    EXPECT_TRUE(portal.keys.empty());
    EXPECT_EQ(tokensStored, 0);
    // The keyboard is still alive here, so it is the refusal that closes the session, not the
    // destructor. `closes` is not cleared between the cases, which is why only this session's
    // handle is counted.
    EXPECT_TRUE(fake::waitFor([&] {
      return std::ranges::count(portal.objects.closes,
                                "org.freedesktop.portal.Session " + portal.sessionHandle()) == 1;
    })) << "the session that will not be used is closed";
  }
}

TEST_F(PortalKeyboardTest, ClosesItsSessionOrItsOpenRequestWhenItGoes) {
  {
    const auto keyboard = makeKeyboard();
    keyboard->requestSession();
    ASSERT_TRUE(fake::waitFor([&] { return keyboard->isStarted(); }));
  }
  EXPECT_TRUE(fake::waitFor([&] {
    // Comparing the whole list also shows that no request was closed: those of a started session
    // have all been answered.
    return portal.objects.closes ==
           std::vector<QString>{"org.freedesktop.portal.Session " + portal.sessionHandle()};
  }));

  // Gone while the dialog is open: the dialog goes too.
  portal.objects.closes.clear();
  portal.answersStart = false;
  {
    const auto keyboard = makeKeyboard();
    keyboard->requestSession();
    // The first keyboard made three calls, so the sixth is the second one's Start, and its dialog
    // is open from then on.
    ASSERT_TRUE(fake::waitFor([&] { return portal.calls.size() == 6; }));
  }
  EXPECT_TRUE(fake::waitFor([&] {
    // The order counts as well: the open request is closed before the session it belongs to.
    return portal.objects.closes ==
           std::vector<QString>{"org.freedesktop.portal.Request " + portal.startRequest(),
                                "org.freedesktop.portal.Session " + portal.sessionHandle()};
  }));
}

TEST_F(PortalKeyboardTest, ATextWaitsBrieflyForConsentStillBeingAsked) {
  portal.answersStart = false;
  const auto keyboard = makeKeyboard();
  keyboard->requestSession();
  // The third call is Start, which stays unanswered, so the keyboard keeps asking.
  ASSERT_TRUE(fake::waitFor([&] { return portal.calls.size() == 3; }));

  // Nobody answers the dialog: the text gives up after the wait.
  EXPECT_EQ(type(*keyboard, "a"), false);
  EXPECT_TRUE(keyboard->isConnected()) << "still being asked";
  // A key does not wait for the session as a text does: it is turned down while the dialog is
  // open.
  EXPECT_FALSE(keyboard->pressKey("return"));

  // The answer comes within the wait (as for a restored session): the text is typed.
  std::optional<bool> outcome;
  keyboard->typeText("b", [&](bool typed) { outcome = typed; });
  // 100 ms, well inside the one second a text waits. The Start of the beginning is still open, so
  // this answers that same request and wakes the waiting text.
  QTimer::singleShot(PortalKeyboard::startWait / 10, [&] { portal.answerStart(allowed); });
  ASSERT_TRUE(fake::waitFor([&] { return outcome.has_value(); }));
  EXPECT_EQ(outcome, true);
  EXPECT_EQ(portal.keys, taps({'b'}));
}

TEST_F(PortalKeyboardTest, ASessionClosedByTheDesktopTypesNothingUntilAskedAgain) {
  const auto keyboard = makeKeyboard();
  keyboard->requestSession();
  ASSERT_TRUE(fake::waitFor([&] { return keyboard->isStarted(); }));

  portal.closeSession();
  // The Closed signal arrives through the event loop, so the test has to wait for it before it
  // types.
  ASSERT_TRUE(fake::waitFor([&] { return !keyboard->isConnected(); }));
  EXPECT_EQ(type(*keyboard, "a"), false);
  EXPECT_TRUE(portal.keys.empty());

  keyboard->requestSession();
  ASSERT_TRUE(fake::waitFor([&] { return keyboard->isStarted(); }));
  // Three calls for the first session and three for the second: asking again goes through every
  // step and does not reuse the closed session.
  EXPECT_EQ(portal.calls.size(), 6U);
  EXPECT_EQ(type(*keyboard, "b"), true);
  EXPECT_EQ(portal.keys, taps({'b'}));
}

TEST_F(PortalKeyboardTest, ThePortalLeavingEndsTheTextsAndItsReturnBringsTheSessionBack) {
  const auto keyboard = makeKeyboard();
  keyboard->requestSession();
  ASSERT_TRUE(fake::waitFor([&] { return keyboard->isStarted(); }));

  // It leaves in the middle of a text: that text and the one after it end untyped.
  portal.leaveAfterKeyEvents = 4;
  std::vector<bool> outcomes;
  keyboard->typeText("abcdefgh", [&](bool typed) { outcomes.push_back(typed); });
  keyboard->typeText("ij", [&](bool typed) { outcomes.push_back(typed); });
  ASSERT_TRUE(fake::waitFor([&] { return outcomes.size() == 2; }));
  // Four events are the presses and releases of a and b, so the first text is cut off after its
  // second key. The second text finds no session, and none being asked for, and fails without a
  // wait.
  EXPECT_EQ(outcomes, (std::vector<bool>{false, false}));
  EXPECT_FALSE(keyboard->isConnected());
  EXPECT_FALSE(keyboard->pressKey("return"));

  // Back on the bus: the session is asked for again, with the token the last start handed out.
  portal.leaveAfterKeyEvents.reset();
  portal.keys.clear();
  portal.calls.clear();
  ASSERT_TRUE(portal.join());
  // The test does not call requestSession() again: the keyboard must notice by itself that the
  // portal is back.
  ASSERT_TRUE(fake::waitFor([&] { return keyboard->isStarted(); }));
  ASSERT_EQ(portal.calls.size(), 3U);
  // The token was stored by the first start and outlasts the portal's absence, so the user need
  // not be asked again.
  EXPECT_EQ(portal.calls[1].options.value("restore_token"), QVariant(QStringLiteral("restore-2")));
  EXPECT_EQ(type(*keyboard, "k"), true);
  EXPECT_EQ(portal.keys, taps({'k'}));
}

} // namespace
} // namespace quillon

#include "PortalKeyboard_test.moc"
