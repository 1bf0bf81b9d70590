#include "Quillon/platform/linux/LogindWakeSource.h"

#include <QDBusConnection>
#include <QDBusError>
#include <QObject>
#include <QString>
#include <QtGlobal>

#include "Quillon/platform/linux/PlatformLog.h"

namespace quillon {
namespace {

const QString logindService = QStringLiteral("org.freedesktop.login1");
const QString logindPath = QStringLiteral("/org/freedesktop/login1");
const QString logindManager = QStringLiteral("org.freedesktop.login1.Manager");
const QString prepareForSleep = QStringLiteral("PrepareForSleep");

// Receives PrepareForSleep on the main loop: true before the machine sleeps, false after it
// woke.
class SleepSignalReceiver final : public QObject {
  Q_OBJECT

public:
  explicit SleepSignalReceiver(std::function<void()> onWake) : onWake_(std::move(onWake)) {}

public Q_SLOTS:
  void prepareForSleep(bool goingToSleep) {
    if (goingToSleep || !onWake_) {
      return;
    }
    // A copy, so that the hook may destroy the wake source, and this receiver with it.
    const auto onWake = onWake_;
    onWake();
  }

private:
  std::function<void()> onWake_;
};

} // namespace

struct LogindWakeSource::State {
  std::unique_ptr<SleepSignalReceiver> receiver; // QtDBus drops the match when it is destroyed
};

LogindWakeSource::LogindWakeSource() : state_(std::make_unique<State>()) {}

LogindWakeSource::~LogindWakeSource() = default;

void LogindWakeSource::start(std::function<void()> onWake) {
  state_->receiver.reset();
  QDBusConnection bus = QDBusConnection::systemBus();
  if (!bus.isConnected()) {
    return; // no system bus, no wake
  }
  state_->receiver = std::make_unique<SleepSignalReceiver>(std::move(onWake));
  // Matched on logind's bus name, not on any sender: the bus then passes only signals from the
  // name's current owner (QtDBus follows the owner when logind restarts or starts later), so no
  // other client of the system bus can fake a wake. Without logind there is no owner and no
  // wake, which is what an absent logind means.
  if (!bus.connect(logindService, logindPath, logindManager, prepareForSleep,
                   state_->receiver.get(), SLOT(prepareForSleep(bool)))) {
    qCWarning(platformLog, "Cannot follow logind's PrepareForSleep: %s",
              qUtf8Printable(bus.lastError().message()));
    state_->receiver.reset();
  }
}

} // namespace quillon

#include "LogindWakeSource.moc"
