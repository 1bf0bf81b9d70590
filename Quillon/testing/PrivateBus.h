#pragma once
// A session bus of a test's own, for fakes of desktop services: a bus daemon on a socket in a
// temporary folder, connections to it under names unique in the process, and a thread for the
// fakes. A fake lives on that thread so that the code under test, on the main thread, can wait
// for its answers. The process environment is left alone: the code under test is given a
// connection.

#include <QDBusConnection>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QThread>
#include <string>
#include <utility>
#include <vector>

#include "Quillon/testing/ServiceProcess.h"

namespace quillon::harness {

class PrivateBus {
public:
  // Starts the daemon and the service thread (and the process's QCoreApplication, if there is
  // none yet); failures leave available() false.
  PrivateBus();
  // Withdraws the fakes, closes the connections it made, then stops the thread and the daemon.
  ~PrivateBus();
  PrivateBus(const PrivateBus&) = delete;
  PrivateBus& operator=(const PrivateBus&) = delete;

  bool available() const { return whyNot_.empty(); }
  std::string whyNot() const { return whyNot_; }
  QString address() const;

  // A new connection to the bus; `label` helps reading a failure.
  QDBusConnection connect(const QString& label);

  // Makes a fake and serves it on the service thread, under `service` at `path`, through a
  // connection of its own. The fake lives until it is withdrawn or the bus goes.
  template <class Fake, class... Arguments>
  Fake& serve(const QString& service, const QString& path, Arguments&&... arguments) {
    auto* fake = new Fake(std::forward<Arguments>(arguments)...);
    serveObject(fake, service, path);
    return *fake;
  }
  // The fake's service leaves the bus, as when its program ends; the fake is destroyed.
  void withdraw(const QObject& fake);

private:
  struct Served {
    QObject* object;
    QString connection;
  };

  void serveObject(QObject* object, const QString& service, const QString& path);
  void destroy(const Served& served);

  QTemporaryDir directory_;
  ServiceProcess daemon_;
  QThread serviceThread_;
  QStringList connections_;
  std::vector<Served> served_;
  std::string whyNot_;
};

} // namespace quillon::harness
