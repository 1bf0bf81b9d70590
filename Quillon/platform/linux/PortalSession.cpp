#include "Quillon/platform/linux/PortalSession.h"

#include <QDBusConnectionInterface>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusReply>
#include <QDBusServiceWatcher>
#include <QObject>
#include <QRandomGenerator>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

#include <utility>

#include "Quillon/platform/linux/PlatformLog.h"

namespace quillon {
namespace {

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

// Device types, persist modes and response codes of the portal's interface.
constexpr uint keyboardDevice = 1;
constexpr uint persistUntilRevoked = 2;
constexpr uint responseSuccess = 0;
constexpr uint responseCancelled = 1;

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

QDBusMessage portalCall(const QString& path, const QString& interface, const QString& method) {
  return QDBusMessage::createMethodCall(portalService, path, interface, method);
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

struct PortalSession::State {
  // The call whose Response is awaited while the session is being asked for.
  enum class Step { createSession, selectDevices, start };

  QDBusConnection bus;
  LoadRestoreToken loadRestoreToken;
  StoreRestoreToken storeRestoreToken;
  std::function<void()> onChange;
  bool portalOnBus = false;
  // The session ended because the portal left the bus: asked for again when it returns.
  bool lostWithPortal = false;
  Status status = Status::notAsked;
  Step step = Step::createSession;
  unsigned tokensMade = 0;
  // The Request whose Response is awaited, and the session followed for its Closed signal.
  QString requestPath;
  QString sessionHandle;

  PortalSignalReceiver receiver;
  QDBusServiceWatcher portalWatcher;
  // Parent of the watchers of the calls under way, so that none outlives this state.
  QObject calls;

  explicit State(QDBusConnection connection)
      : bus(std::move(connection)),
        portalWatcher(portalService, bus, QDBusServiceWatcher::WatchForOwnerChange) {}

  // A token for one call: unique in this process and not guessable by another client.
  QString newToken() {
    return QStringLiteral("quillon%1_%2")
        .arg(++tokensMade)
        .arg(QRandomGenerator::system()->generate());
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

  // Closes the open request and the session, where there are any.
  void close() {
    if (!requestPath.isEmpty()) {
      sendWithoutStarting(portalCall(requestPath, requestInterface, closeMethod));
    }
    stopAwaitingResponse();
    if (!sessionHandle.isEmpty()) {
      sendWithoutStarting(portalCall(sessionHandle, sessionInterface, closeMethod));
    }
    stopFollowingSession();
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
    if (path != requestPath || status != Status::asking) {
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
      status = Status::started;
      qCInfo(platformLog, "Typing through the desktop portal: the remote desktop session started");
      onChange();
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
      if (status == Status::asking || status == Status::started) {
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
        request();
      }
    }
  }

  void request() {
    if (status == Status::asking || status == Status::started) {
      return;
    }
    if (!portalOnBus) {
      portalOnBus = portalReachable(bus);
    }
    if (!portalOnBus) {
      qCInfo(platformLog, "No desktop portal on the session bus to type through");
      return;
    }
    status = Status::asking;
    lostWithPortal = false;
    ask(Step::createSession);
  }

  // Ends the session or the request for one.
  void end(const char* reason) {
    qCWarning(platformLog, "No typing through the desktop portal: %s", reason);
    close();
    status = Status::ended;
    onChange();
  }
};

PortalSession::PortalSession(QDBusConnection bus, LoadRestoreToken loadRestoreToken,
                             StoreRestoreToken storeRestoreToken, std::function<void()> onChange)
    : state_(std::make_unique<State>(std::move(bus))) {
  State& state = *state_;
  state.loadRestoreToken = std::move(loadRestoreToken);
  state.storeRestoreToken = std::move(storeRestoreToken);
  state.onChange = std::move(onChange);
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
}

PortalSession::~PortalSession() {
  state_->close();
}

void PortalSession::request() {
  state_->request();
}

PortalSession::Status PortalSession::status() const {
  return state_->status;
}

bool PortalSession::portalOnBus() const {
  return state_->portalOnBus;
}

QDBusMessage PortalSession::call(const QString& method) const {
  QDBusMessage message = portalCall(portalPath, remoteDesktopInterface, method);
  message << QVariant::fromValue(QDBusObjectPath(state_->sessionHandle));
  return message;
}

QDBusConnection PortalSession::bus() const {
  return state_->bus;
}

} // namespace quillon

#include "PortalSession.moc"
