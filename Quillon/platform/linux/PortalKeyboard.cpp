#include "Quillon/platform/linux/PortalKeyboard.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusReply>
#include <QDBusServiceWatcher>
#include <QObject>
#include <QRandomGenerator>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QVariant>
#include <QVariantMap>

#include <algorithm>
#include <cstdint>
#include <deque>
#include <limits>
#include <optional>
#include <utility>
#include <vector>

#include "Quillon/platform/linux/Keysyms.h"
#include "Quillon/platform/linux/PlatformLog.h"
#include "TesselCore/base/Utf16.h"

namespace quillon {
namespace {

using Clock = std::chrono::steady_clock;

constexpr QLatin1StringView portalService("org.freedesktop.portal.Desktop");
constexpr QLatin1StringView portalPath("/org/freedesktop/portal/desktop");
constexpr QLatin1StringView remoteDesktopInterface("org.freedesktop.portal.RemoteDesktop");
constexpr QLatin1StringView requestInterface("org.freedesktop.portal.Request");
constexpr QLatin1StringView sessionInterface("org.freedesktop.portal.Session");
constexpr QLatin1StringView requestPathPrefix("/org/freedesktop/portal/desktop/request/");
constexpr QLatin1StringView sessionPathPrefix("/org/freedesktop/portal/desktop/session/");
constexpr QLatin1StringView responseSignal("Response");
constexpr QLatin1StringView closedSignal("Closed");
constexpr QLatin1StringView closeMethod("Close");

// Device types, persist modes, response codes and key states of the portal's interface.
constexpr uint keyboardDevice = 1;
constexpr uint persistUntilRevoked = 2;
constexpr uint responseSuccess = 0;
constexpr uint responseCancelled = 1;
constexpr uint keyPressed = 1;
constexpr uint keyReleased = 0;

// The handle the portal gives an object that this client asked for with the token: the client's
// unique name without its ':' and with '_' for each '.', then the token. Knowing it before the
// call lets the client follow the object's signals before the portal can send any.
QString handleFor(QLatin1StringView prefix, const QDBusConnection& bus, const QString& token) {
  QString sender = bus.baseService();
  if (sender.startsWith(QLatin1Char(':'))) {
    sender.remove(0, 1);
  }
  sender.replace(QLatin1Char('.'), QLatin1Char('_'));
  return prefix + sender + QLatin1Char('/') + token;
}

// True when the portal is on the bus or the bus starts it on the first call.
bool portalReachable(const QDBusConnection& bus) {
  const QDBusConnectionInterface* daemon = bus.isConnected() ? bus.interface() : nullptr;
  if (daemon == nullptr) {
    return false;
  }
  if (const QDBusReply<bool> registered = daemon->isServiceRegistered(portalService);
      registered.isValid() && registered.value()) {
    return true;
  }
  const QDBusReply<QStringList> activatable = daemon->activatableServiceNames();
  return activatable.isValid() && activatable.value().contains(portalService);
}

// The session handle of CreateSession's response: a string, though it names an object.
QString sessionHandleOf(const QVariantMap& results) {
  const QVariant value = results.value(QStringLiteral("session_handle"));
  if (value.metaType() == QMetaType::fromType<QDBusObjectPath>()) {
    return value.value<QDBusObjectPath>().path();
  }
  return value.toString();
}

// Receives the portal's Request and Session signals, with the object that sent them.
class PortalSignalReceiver final : public QObject {
  Q_OBJECT

public:
  std::function<void(const QString& path, uint code, const QVariantMap& results)> onResponse;
  std::function<void(const QString& path)> onClosed;

public Q_SLOTS:
  void response(uint code, const QVariantMap& results, const QDBusMessage& message) const {
    onResponse(message.path(), code, results);
  }
  void closed(const QVariantMap&, const QDBusMessage& message) const { onClosed(message.path()); }
};

const char* responseSlot() {
  return SLOT(response(uint, QVariantMap, QDBusMessage));
}
const char* closedSlot() {
  return SLOT(closed(QVariantMap, QDBusMessage));
}

} // namespace

struct PortalKeyboard::State {
  enum class Session { notAsked, asking, started, ended };
  // The call whose Response is awaited while the session is being asked for.
  enum class Step { createSession, selectDevices, start };

  struct Job {
    std::uint64_t serial = 0;
    std::vector<unsigned long> keysyms;
    std::size_t next = 0;
    TypingDone done;
    // While the session is being asked for, the text waits until then.
    Clock::time_point waitUntil;
  };
  // The press and release of one key, sent together; the job goes on once both are answered.
  struct KeyInFlight {
    std::uint64_t job = 0;
    int awaited = 0;
    QString error;
  };

  QDBusConnection bus = QDBusConnection::sessionBus();
  LoadRestoreToken loadRestoreToken;
  StoreRestoreToken storeRestoreToken;
  KeysymCheck holdsKeysym;
  bool portalOnBus = false;
  // The session ended because the portal left the bus: asked for again when it returns.
  bool lostWithPortal = false;
  Session session = Session::notAsked;
  Step step = Step::createSession;
  unsigned tokensMade = 0;
  // The Request whose Response is awaited, and the session followed for its Closed signal.
  QString requestPath;
  QString sessionHandle;

  std::deque<Job> jobs;
  std::uint64_t jobsMade = 0;
  std::optional<KeyInFlight> keyInFlight;
  // The keys sent in the current run, and when the next run may begin.
  std::size_t keysInRun = 0;
  Clock::time_point runEndsAt;
  // The call-backs of the texts a step finished, called once it is over.
  std::vector<std::pair<TypingDone, bool>> finished;

  PortalSignalReceiver receiver;
  QDBusServiceWatcher portalWatcher;
  // Parent of the watchers of the calls under way, so that none outlives this state.
  QObject calls;
  QTimer stepTimer;
  QTimer waitTimer;

  State() : portalWatcher(portalService, bus, QDBusServiceWatcher::WatchForOwnerChange) {}

  // A token for one call: unique in this process and not guessable by another client.
  QString newToken() {
    return QStringLiteral("quillon%1_%2")
        .arg(++tokensMade)
        .arg(QRandomGenerator::system()->generate());
  }

  QDBusMessage portalCall(const QString& path, const QString& interface, const QString& method) {
    return QDBusMessage::createMethodCall(portalService, path, interface, method);
  }

  // Sends a call whose answer does not matter, without starting a portal that is not running.
  void sendWithoutStarting(QDBusMessage call) const {
    call.setAutoStartService(false);
    bus.send(call);
  }

  void awaitResponse(const QString& path) {
    stopAwaitingResponse();
    requestPath = path;
    bus.connect(portalService, path, requestInterface, responseSignal, &receiver, responseSlot());
  }

  void stopAwaitingResponse() {
    if (!requestPath.isEmpty()) {
      bus.disconnect(portalService, requestPath, requestInterface, responseSignal, &receiver,
                     responseSlot());
      requestPath.clear();
    }
  }

  void followSession(const QString& handle) {
    stopFollowingSession();
    sessionHandle = handle;
    bus.connect(portalService, handle, sessionInterface, closedSignal, &receiver, closedSlot());
  }

  void stopFollowingSession() {
    if (!sessionHandle.isEmpty()) {
      bus.disconnect(portalService, sessionHandle, sessionInterface, closedSignal, &receiver,
                     closedSlot());
      sessionHandle.clear();
    }
  }

  // Makes the next call of the request for a session. Its Response is followed before the call
  // goes out, at the handle the portal will give it.
  void ask(Step next) {
    step = next;
    const QString token = newToken();
    QVariantMap options{{QStringLiteral("handle_token"), token}};
    QDBusMessage call;
    switch (next) {
    case Step::createSession: {
      const QString sessionToken = newToken();
      options.insert(QStringLiteral("session_handle_token"), sessionToken);
      followSession(handleFor(sessionPathPrefix, bus, sessionToken));
      call = portalCall(portalPath, remoteDesktopInterface, QStringLiteral("CreateSession"));
      call << options;
      break;
    }
    case Step::selectDevices: {
      options.insert(QStringLiteral("types"), keyboardDevice);
      options.insert(QStringLiteral("persist_mode"), persistUntilRevoked);
      if (const std::string restoreToken = loadRestoreToken ? loadRestoreToken() : std::string();
          !restoreToken.empty()) {
        options.insert(QStringLiteral("restore_token"), QString::fromStdString(restoreToken));
      }
      call = portalCall(portalPath, remoteDesktopInterface, QStringLiteral("SelectDevices"));
      call << QVariant::fromValue(QDBusObjectPath(sessionHandle)) << options;
      break;
    }
    case Step::start:
      call = portalCall(portalPath, remoteDesktopInterface, QStringLiteral("Start"));
      call << QVariant::fromValue(QDBusObjectPath(sessionHandle)) << QString() << options;
      break;
    }
    const QString expected = handleFor(requestPathPrefix, bus, token);
    awaitResponse(expected);
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call), &calls);
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, watcher,
                     [this, watcher, expected] {
                       watcher->deleteLater();
                       if (requestPath != expected) {
                         return; // answered already, or the request ended meanwhile
                       }
                       const QDBusPendingReply<QDBusObjectPath> reply = *watcher;
                       if (reply.isError()) {
                         end(qUtf8Printable(reply.error().message()));
                       } else if (const QString handle = reply.value().path(); handle != expected) {
                         // A portal older than the predictable handles names its own.
                         awaitResponse(handle);
                       }
                     });
  }

  void onResponse(const QString& path, uint code, const QVariantMap& results) {
    if (path != requestPath || session != Session::asking) {
      return;
    }
    stopAwaitingResponse();
    if (code != responseSuccess) {
      end(code == responseCancelled ? "the user did not allow it" : "the portal ended the request");
      return;
    }
    switch (step) {
    case Step::createSession:
      if (const QString handle = sessionHandleOf(results); handle.isEmpty()) {
        end("the portal named no session");
        return;
      } else if (handle != sessionHandle) {
        followSession(handle);
      }
      ask(Step::selectDevices);
      return;
    case Step::selectDevices:
      ask(Step::start);
      return;
    case Step::start:
      if ((results.value(QStringLiteral("devices")).toUInt() & keyboardDevice) == 0) {
        end("the keyboard was not allowed");
        return;
      }
      // The token offered is spent once used: the new one, or none, replaces it.
      if (storeRestoreToken) {
        storeRestoreToken(results.value(QStringLiteral("restore_token")).toString().toStdString());
      }
      session = Session::started;
      qCInfo(platformLog, "Typing through the desktop portal: the remote desktop session started");
      schedule();
      return;
    }
  }

  void onSessionClosed(const QString& path) {
    if (path != sessionHandle) {
      return;
    }
    sessionHandle.clear(); // closed already: nothing to close
    end("the desktop closed the session");
  }

  void onPortalOwnerChanged(const QString& oldOwner, const QString& newOwner) {
    if (!oldOwner.isEmpty()) {
      portalOnBus = false;
      if (session == Session::asking || session == Session::started) {
        // Its sessions and requests went with it.
        requestPath.clear();
        sessionHandle.clear();
        end("the portal left the bus");
        lostWithPortal = true;
      }
    }
    if (!newOwner.isEmpty()) {
      portalOnBus = true;
      if (std::exchange(lostWithPortal, false)) {
        requestSession();
      }
    }
  }

  void requestSession() {
    if (session == Session::asking || session == Session::started) {
      return;
    }
    if (!portalOnBus) {
      portalOnBus = portalReachable(bus);
    }
    if (!portalOnBus) {
      qCInfo(platformLog, "No desktop portal on the session bus to type through");
      return;
    }
    session = Session::asking;
    lostWithPortal = false;
    ask(Step::createSession);
  }

  // Ends the session or the request for one; the texts waiting for it end untyped.
  void end(const char* reason) {
    qCWarning(platformLog, "No typing through the desktop portal: %s", reason);
    if (!requestPath.isEmpty()) {
      sendWithoutStarting(portalCall(requestPath, requestInterface, closeMethod));
    }
    stopAwaitingResponse();
    if (!sessionHandle.isEmpty()) {
      sendWithoutStarting(portalCall(sessionHandle, sessionInterface, closeMethod));
    }
    stopFollowingSession();
    session = Session::ended;
    schedule();
  }

  void schedule() { stepTimer.start(0); }

  // False when the check says that the compositor's layout lacks one of the keysyms: it would
  // drop that key, and the portal would still answer it with success.
  bool layoutHolds(const std::vector<unsigned long>& keysyms) const {
    if (!holdsKeysym) {
      return true;
    }
    for (const unsigned long keysym : keysyms) {
      if (const std::optional<bool> held = holdsKeysym(keysym); held && !*held) {
        qCWarning(platformLog,
                  "Not typed through the desktop portal: the keyboard layout has no key for "
                  "keysym 0x%lx",
                  keysym);
        return false;
      }
    }
    return true;
  }

  void finishFront(bool typed) {
    finished.emplace_back(std::move(jobs.front().done), typed);
    jobs.pop_front();
  }

  void wakeAt(Clock::time_point at) {
    const auto wait = std::chrono::ceil<std::chrono::milliseconds>(at - Clock::now());
    waitTimer.start(static_cast<int>(std::clamp<std::chrono::milliseconds::rep>(
        wait.count(), 0, std::numeric_limits<int>::max())));
  }

  // One step: ends the texts that cannot be typed, and sends the next key once the portal
  // answered the one before and the run it opens may begin.
  void runJobs() {
    while (!jobs.empty()) {
      Job& job = jobs.front();
      const Clock::time_point now = Clock::now();
      if (session != Session::started) {
        if (session == Session::asking && now < job.waitUntil) {
          wakeAt(job.waitUntil);
          return;
        }
        finishFront(false);
        continue;
      }
      if (keyInFlight) {
        return;
      }
      if (job.next == job.keysyms.size()) {
        finishFront(true);
        continue;
      }
      // Checked against the layout of the moment its first key is due: a text that could not
      // arrive whole sends nothing.
      if (job.next == 0 && !layoutHolds(job.keysyms)) {
        finishFront(false);
        continue;
      }
      if (keysInRun == keysPerRun) {
        if (now < runEndsAt) {
          wakeAt(runEndsAt);
          return;
        }
        keysInRun = 0;
      }
      if (keysInRun++ == 0) {
        runEndsAt = now + runInterval;
      }
      sendKey(job);
      return;
    }
  }

  void sendKey(const Job& job) {
    keyInFlight = KeyInFlight{job.serial, 2, {}};
    // Unicode keysyms reach 0x0110FFFF: they fit the interface's signed 32 bits.
    const int keysym = static_cast<int>(job.keysyms[job.next]);
    for (const uint keyState : {keyPressed, keyReleased}) {
      QDBusMessage call =
          portalCall(portalPath, remoteDesktopInterface, QStringLiteral("NotifyKeyboardKeysym"));
      call << QVariant::fromValue(QDBusObjectPath(sessionHandle)) << QVariantMap() << keysym
           << keyState;
      call.setAutoStartService(false);
      auto* watcher = new QDBusPendingCallWatcher(
          bus.asyncCall(call, static_cast<int>(keyReplyTimeout.count())), &calls);
      QObject::connect(watcher, &QDBusPendingCallWatcher::finished, watcher, [this, watcher] {
        watcher->deleteLater();
        onKeyReply(*watcher);
      });
    }
  }

  void onKeyReply(const QDBusPendingCall& reply) {
    if (!keyInFlight) {
      return;
    }
    if (reply.isError() && keyInFlight->error.isEmpty()) {
      keyInFlight->error = reply.error().message();
    }
    if (--keyInFlight->awaited > 0) {
      return;
    }
    const KeyInFlight key = *std::exchange(keyInFlight, std::nullopt);
    // The text may have ended meanwhile, with the session.
    if (!jobs.empty() && jobs.front().serial == key.job) {
      if (key.error.isEmpty()) {
        ++jobs.front().next;
      } else {
        qCWarning(platformLog, "The desktop portal refused a key: %s", qUtf8Printable(key.error));
        finishFront(false);
      }
    }
    schedule();
  }
};

PortalKeyboard::PortalKeyboard(LoadRestoreToken loadRestoreToken,
                               StoreRestoreToken storeRestoreToken, KeysymCheck holdsKeysym)
    : state_(std::make_unique<State>()) {
  State& state = *state_;
  state.loadRestoreToken = std::move(loadRestoreToken);
  state.storeRestoreToken = std::move(storeRestoreToken);
  state.holdsKeysym = std::move(holdsKeysym);
  state.portalOnBus = portalReachable(state.bus);
  state.receiver.onResponse = [&state](const QString& path, uint code, const QVariantMap& results) {
    state.onResponse(path, code, results);
  };
  state.receiver.onClosed = [&state](const QString& path) { state.onSessionClosed(path); };
  QObject::connect(&state.portalWatcher, &QDBusServiceWatcher::serviceOwnerChanged,
                   &state.portalWatcher,
                   [&state](const QString&, const QString& oldOwner, const QString& newOwner) {
                     state.onPortalOwnerChanged(oldOwner, newOwner);
                   });
  for (QTimer* timer : {&state.stepTimer, &state.waitTimer}) {
    timer->setSingleShot(true);
    QObject::connect(timer, &QTimer::timeout, [&state] {
      state.runJobs();
      // The call-backs last: one of them may queue the next text, or destroy this keyboard.
      for (auto& [done, typed] : std::exchange(state.finished, {})) {
        if (done) {
          done(typed);
        }
      }
    });
  }
}

PortalKeyboard::~PortalKeyboard() {
  State& state = *state_;
  state.stepTimer.stop();
  state.waitTimer.stop();
  state.jobs.clear();
  if (!state.requestPath.isEmpty()) {
    state.sendWithoutStarting(state.portalCall(state.requestPath, requestInterface, closeMethod));
  }
  if (!state.sessionHandle.isEmpty()) {
    state.sendWithoutStarting(state.portalCall(state.sessionHandle, sessionInterface, closeMethod));
  }
}

void PortalKeyboard::requestSession() {
  state_->requestSession();
}

bool PortalKeyboard::isStarted() const {
  return state_->session == State::Session::started;
}

bool PortalKeyboard::isConnected() const {
  return state_->portalOnBus && state_->session != State::Session::ended;
}

void PortalKeyboard::typeText(std::string_view utf8, TypingDone done) {
  State& state = *state_;
  state.jobs.push_back({++state.jobsMade, Keysyms::keysymsFor(tessel::toUtf16(utf8)), 0,
                        std::move(done), Clock::now() + startWait});
  // From the loop: the caller hears of the end only once this call has returned.
  state.schedule();
}

bool PortalKeyboard::pressKey(std::string_view name) {
  State& state = *state_;
  const std::optional<unsigned long> keysym = Keysyms::keysymForKeyName(name);
  if (!keysym || state.session != State::Session::started || !state.layoutHolds({*keysym})) {
    return false;
  }
  state.jobs.push_back({++state.jobsMade, {*keysym}, 0, {}, Clock::now()});
  state.schedule();
  return true;
}

} // namespace quillon

#include "PortalKeyboard.moc"
