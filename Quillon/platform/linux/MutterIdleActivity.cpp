#include "Quillon/platform/linux/MutterIdleActivity.h"

#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusServiceWatcher>
#include <QObject>
#include <optional>

#include "Quillon/platform/linux/DBusIdleTime.h"
#include "Quillon/platform/linux/PlatformLog.h"

namespace quillon {
namespace {

constexpr QLatin1StringView monitorService("org.gnome.Mutter.IdleMonitor");
constexpr QLatin1StringView monitorPath("/org/gnome/Mutter/IdleMonitor/Core");
constexpr QLatin1StringView monitorInterface("org.gnome.Mutter.IdleMonitor");

constexpr DBusIdleQuery idleQuery{monitorService, monitorPath, monitorInterface,
                                  QLatin1StringView("GetIdletime")};

constexpr double millisecondsPerSecond = 1000.0;

QDBusMessage monitorCall(QLatin1StringView method) {
  return QDBusMessage::createMethodCall(monitorService, monitorPath, monitorInterface, method);
}

// The watches of one monitor: at most one user-active watch at a time, placed while a monitor
// is installed and the service has an owner.
class WatchKeeper final : public QObject {
  Q_OBJECT

public:
  explicit WatchKeeper(QDBusConnection bus) : bus_(std::move(bus)) {
    if (!bus_.isConnected()) {
      return;
    }
    // Matched on the service's name: the bus passes only the signals of its current owner.
    if (!bus_.connect(monitorService, monitorPath, monitorInterface, QStringLiteral("WatchFired"),
                      this, SLOT(watchFired(uint)))) {
      qCWarning(platformLog, "Cannot follow GNOME's idle monitor: %s",
                qUtf8Printable(bus_.lastError().message()));
    }
    ownerWatcher_.setConnection(bus_);
    ownerWatcher_.addWatchedService(monitorService);
    ownerWatcher_.setWatchMode(QDBusServiceWatcher::WatchForOwnerChange);
    connect(&ownerWatcher_, &QDBusServiceWatcher::serviceOwnerChanged, this,
            [this](const QString&, const QString&, const QString& newOwner) {
              ownerChanged(newOwner);
            });
  }

  ~WatchKeeper() override { dropWatch(); }

  const QDBusConnection& bus() const { return bus_; }
  bool monitoring() const { return monitoring_; }

  void install(std::function<void()> onInput) {
    onInput_ = std::move(onInput);
    monitoring_ = true;
    // A watch placed earlier reports the next input as well as a new one would.
    if (!watch_ && !placing_) {
      placeWatch();
    }
  }

  void remove() {
    monitoring_ = false;
    onInput_ = nullptr;
    dropWatch();
  }

public Q_SLOTS:
  void watchFired(uint id) {
    if (placing_) {
      // The signal may overtake the answer that names its watch.
      firedWhilePlacing_ = id;
      return;
    }
    if (watch_ && *watch_ == id) {
      fire();
    }
  }

private:
  void fire() {
    // The service drops a user-active watch once it has fired.
    watch_.reset();
    monitoring_ = false;
    const auto onInput = std::move(onInput_);
    onInput_ = nullptr;
    if (onInput) {
      onInput();
    }
  }

  void placeWatch() {
    if (!bus_.isConnected()) {
      return;
    }
    placing_ = true;
    firedWhilePlacing_.reset();
    const int round = ++round_;
    auto* pending = new QDBusPendingCallWatcher(
        bus_.asyncCall(monitorCall(QLatin1StringView("AddUserActiveWatch")),
                       MutterIdleActivity::callTimeoutMs),
        this);
    connect(pending, &QDBusPendingCallWatcher::finished, this,
            [this, round](QDBusPendingCallWatcher* call) {
              call->deleteLater();
              if (round != round_) {
                return; // asked of an owner that has gone since
              }
              placing_ = false;
              const QDBusPendingReply<uint> reply = *call;
              if (reply.isError()) {
                // Placed again when the service comes back.
                qCDebug(platformLog, "GNOME's idle monitor placed no watch: %s",
                        qUtf8Printable(reply.error().message()));
                return;
              }
              watch_ = reply.value();
              if (!monitoring_) {
                dropWatch(); // removed while it was being placed
              } else if (firedWhilePlacing_ == watch_) {
                fire();
              }
            });
  }

  void dropWatch() {
    // A watch still being placed is dropped when its answer comes.
    if (watch_ && bus_.isConnected()) {
      QDBusMessage call = monitorCall(QLatin1StringView("RemoveWatch"));
      call << *watch_;
      bus_.send(call);
    }
    watch_.reset();
  }

  void ownerChanged(const QString& newOwner) {
    // The watches of the old owner went with it.
    watch_.reset();
    placing_ = false;
    ++round_;
    if (!newOwner.isEmpty() && monitoring_) {
      placeWatch();
    }
  }

  QDBusConnection bus_;
  QDBusServiceWatcher ownerWatcher_;
  bool monitoring_ = false;
  std::function<void()> onInput_;
  std::optional<uint> watch_;
  bool placing_ = false;
  std::optional<uint> firedWhilePlacing_;
  // Counts the owners' changes and the placements, so that a late answer is recognised.
  int round_ = 0;
};

} // namespace

struct MutterIdleActivity::State {
  explicit State(QDBusConnection bus) : keeper(std::move(bus)) {}
  WatchKeeper keeper;
};

MutterIdleActivity::MutterIdleActivity(QDBusConnection bus)
    : state_(std::make_unique<State>(std::move(bus))) {}

MutterIdleActivity::~MutterIdleActivity() = default;

bool MutterIdleActivity::isConnected() const {
  return readIdleMilliseconds(state_->keeper.bus(), idleQuery, callTimeoutMs).has_value();
}

double MutterIdleActivity::secondsSinceLastInput() {
  const auto milliseconds = readIdleMilliseconds(state_->keeper.bus(), idleQuery, callTimeoutMs);
  return milliseconds ? *milliseconds / millisecondsPerSecond : unknownIdleSeconds;
}

void MutterIdleActivity::installNextInputMonitor(std::function<void()> onInput) {
  state_->keeper.install(std::move(onInput));
}

void MutterIdleActivity::removeNextInputMonitor() {
  state_->keeper.remove();
}

bool MutterIdleActivity::hasNextInputMonitor() const {
  return state_->keeper.monitoring();
}

} // namespace quillon

#include "MutterIdleActivity.moc"
