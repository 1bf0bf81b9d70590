#include "Quillon/testing/PrivateBus.h"

#include <QDeadlineTimer>
#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

#include "Quillon/testing/Fakes.h"

namespace quillon::harness {
namespace {

// How long the bus daemon may take to come up (generous: the tests share loaded machines).
constexpr int startTimeoutMs = 30'000;
constexpr int destroyTimeoutMs = 5'000;
constexpr auto destroyPollInterval = std::chrono::milliseconds(1);

} // namespace

PrivateBus::PrivateBus() {
  fake::ensureCoreApplication(); // before the thread, whose event loop needs it
  if (!directory_.isValid()) {
    whyNot_ = "no temporary folder";
    return;
  }
  if (!startSessionBus(daemon_, address().toStdString(),
                       directory_.filePath(QStringLiteral("dbus.log")).toStdString(),
                       startTimeoutMs, whyNot_)) {
    return;
  }
  serviceThread_.start();
}

PrivateBus::~PrivateBus() {
  for (const Served& served : served_) {
    destroy(served);
  }
  for (const QString& name : connections_) {
    QDBusConnection::disconnectFromBus(name);
  }
  serviceThread_.quit();
  serviceThread_.wait();
  daemon_.stop();
}

QString PrivateBus::address() const {
  return QStringLiteral("unix:path=") + directory_.filePath(QStringLiteral("bus"));
}

QDBusConnection PrivateBus::connect(const QString& label) {
  static std::atomic<int> counter{0};
  const QString name = QStringLiteral("quillon-test-%1-%2").arg(label).arg(++counter);
  connections_.append(name);
  return QDBusConnection::connectToBus(address(), name);
}

void PrivateBus::serveObject(QObject* object, const QString& service, const QString& path) {
  QDBusConnection connection = connect(service);
  connections_.removeAll(connection.name()); // closed with the object
  // Registering gives the object a child that relays its signals; the child moves with it.
  connection.registerObject(path, object,
                            QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllSignals);
  object->moveToThread(&serviceThread_);
  connection.registerService(service);
  served_.push_back({object, connection.name()});
}

void PrivateBus::withdraw(const QObject& fake) {
  for (auto served = served_.begin(); served != served_.end(); ++served) {
    if (served->object == &fake) {
      const Served withdrawn = *served;
      served_.erase(served);
      destroy(withdrawn);
      return;
    }
  }
}

void PrivateBus::destroy(const Served& served) {
  // The object goes on its own thread while its connection is still open: the connection
  // follows the end of the objects it serves.
  const auto gone = std::make_shared<std::atomic<bool>>(false);
  QObject::connect(served.object, &QObject::destroyed, [gone] { *gone = true; });
  served.object->deleteLater();
  const QDeadlineTimer deadline(destroyTimeoutMs);
  while (!*gone && !deadline.hasExpired()) {
    std::this_thread::sleep_for(destroyPollInterval);
  }
  QDBusConnection::disconnectFromBus(served.connection);
}

} // namespace quillon::harness
