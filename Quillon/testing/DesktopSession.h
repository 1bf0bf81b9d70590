#pragma once
// A private desktop for integration tests: an Xvfb display and a session D-Bus of their own,
// with the AT-SPI bus started on demand by D-Bus activation. The process environment points
// at them, so everything that connects later (Qt, libatspi, Xlib, launched children) lands
// on this desktop and never on the user's.

#include <QProcess>
#include <QStringList>
#include <memory>
#include <string>

#include "Quillon/testing/ServiceProcess.h"
#include "Quillon/testing/X11InputSource.h"

namespace quillon::harness {

class DesktopSession {
public:
  // How long Xvfb and the bus daemon may take to say where they listen (generous: the tests
  // share slow and loaded machines).
  static constexpr int startTimeoutMs = 30'000;

  // Starts the display and the bus and sets DISPLAY, DBUS_SESSION_BUS_ADDRESS and the
  // accessibility switches in this process's environment. Failures leave available() false.
  DesktopSession();
  // Stops the services it started (their whole process groups) and restores the environment.
  ~DesktopSession();
  DesktopSession(const DesktopSession&) = delete;
  DesktopSession& operator=(const DesktopSession&) = delete;

  // The session of this test process, started on first use. Libraries such as libdbus and
  // libatspi keep the first bus they connect to, so a process gets one desktop; CTest runs
  // each test in its own process, which gives each test its own desktop.
  static DesktopSession& shared();

  bool available() const { return whyNot_.empty(); }
  // Why the session could not start; empty when it runs.
  std::string whyNot() const { return whyNot_; }
  // The X display name, such as ":7".
  std::string display() const { return display_; }
  std::string busAddress() const { return busAddress_; }

  // Starts a program with this desktop's environment in a process group of its own; the
  // caller owns it, and destroying the QProcess (or the end of this process) kills it.
  std::unique_ptr<QProcess> launch(const QString& program, const QStringList& arguments = {}) const;

  // The user acts at the computer: the mouse moves through the server's own pointer device, so
  // that the desktop counts as in use. False when the server has no such device.
  bool userActs();

private:
  bool startDisplay();
  bool startBus();
  void setEnvironment();

  ServiceProcess displayServer_;
  ServiceProcess bus_;
  std::string display_;
  std::string busAddress_;
  std::string runtimeDirectory_;
  std::string whyNot_;
  EnvironmentChanges environment_;
  std::unique_ptr<InputSource> input_; // opened at the first act
};

} // namespace quillon::harness
