#include "Quillon/platform/linux/AtspiStatus.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusReply>
#include <QDBusServiceWatcher>
#include <QDBusVariant>
#include <QObject>

namespace quillon {
namespace {

const QString launcherService = QStringLiteral("org.a11y.Bus");
const QString launcherPath = QStringLiteral("/org/a11y/bus");
const QString statusInterface = QStringLiteral("org.a11y.Status");
const QString propertiesInterface = QStringLiteral("org.freedesktop.DBus.Properties");
const QString enabledProperty = QStringLiteral("IsEnabled");

// Receives the launcher's D-Bus signals, which QtDBus delivers only to slots.
class StatusListener final : public QObject {
  Q_OBJECT
public:
  std::function<void()> onPropertiesChanged;

public slots:
  void propertiesChanged(const QString&, const QVariantMap&, const QStringList&) {
    if (onPropertiesChanged) {
      onPropertiesChanged();
    }
  }
};

} // namespace

struct AtspiStatus::State {
  StatusListener listener;
  QDBusServiceWatcher watcher;
  bool trusted = false;
  // Reads the state again and announces a change.
  std::function<void()> refresh;
};

namespace {

// A call to the launcher's properties. Plain messages, not an introspecting interface object:
// the launcher is started by D-Bus activation on the first message and may not run yet.
QDBusMessage propertiesCall(const QString& method) {
  return QDBusMessage::createMethodCall(launcherService, launcherPath, propertiesInterface, method);
}

// Reads the launcher's IsEnabled; false when the launcher does not answer.
bool readEnabled() {
  QDBusMessage get = propertiesCall(QStringLiteral("Get"));
  get << statusInterface << enabledProperty;
  const QDBusReply<QDBusVariant> reply =
      QDBusConnection::sessionBus().call(get, QDBus::Block, AtspiStatus::callTimeoutMs);
  return reply.isValid() && reply.value().variant().toBool();
}

} // namespace

AtspiStatus::AtspiStatus() : state_(std::make_unique<State>()) {
  state_->refresh = [this] {
    const bool trusted = readEnabled();
    if (trusted != state_->trusted) {
      state_->trusted = trusted;
      if (onChanged) {
        onChanged();
      }
    }
  };
  state_->listener.onPropertiesChanged = state_->refresh;
  QDBusConnection bus = QDBusConnection::sessionBus();
  if (bus.isConnected()) {
    bus.connect(launcherService, launcherPath, propertiesInterface,
                QStringLiteral("PropertiesChanged"), &state_->listener,
                SLOT(propertiesChanged(QString, QVariantMap, QStringList)));
    state_->watcher.setConnection(bus);
    state_->watcher.addWatchedService(launcherService);
    QObject::connect(&state_->watcher, &QDBusServiceWatcher::serviceOwnerChanged, &state_->listener,
                     [this] { state_->refresh(); });
  }
  state_->trusted = readEnabled();
}

AtspiStatus::~AtspiStatus() = default;

bool AtspiStatus::isTrusted() {
  return state_->trusted;
}

void AtspiStatus::requestTrust() {
  QDBusMessage set = propertiesCall(QStringLiteral("Set"));
  set << statusInterface << enabledProperty << QVariant::fromValue(QDBusVariant(true));
  QDBusConnection::sessionBus().call(set, QDBus::Block, callTimeoutMs);
  // Launchers that do not announce the change are read back at once.
  state_->refresh();
}

} // namespace quillon

#include "AtspiStatus.moc"
