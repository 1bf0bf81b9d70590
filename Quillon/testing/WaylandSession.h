#pragma once
// A private Wayland desktop for integration tests: a headless sway (no screen, no input
// devices, software rendering) and a session D-Bus of its own, with the AT-SPI bus started on
// demand by D-Bus activation. The process environment points at them, so that everything that
// connects later (the Wayland adapters, Qt and GTK on their Wayland platforms, libatspi,
// launched children) lands on this desktop and never on the user's.
//
// sway refuses to run as root, so a test run as root starts it as the user "nobody", with a
// runtime directory of its own; clients reach its socket through the absolute path that
// WAYLAND_DISPLAY holds. A seat without a keyboard gives no window the keyboard focus (GTK then
// reports no focused field), so a virtual keyboard (`wtype` sleeping) stays attached while the
// session runs.

#include <QProcess>
#include <QStringList>
#include <memory>
#include <string>

#include "Quillon/testing/ServiceProcess.h"

namespace quillon::harness {

class WaylandSession {
public:
  // How long the compositor and the bus daemon may take to come up (generous: the tests share
  // slow and loaded machines).
  static constexpr int startTimeoutMs = 30'000;

  // Starts the compositor, its keyboard and the bus, and sets WAYLAND_DISPLAY,
  // DBUS_SESSION_BUS_ADDRESS, XDG_SESSION_TYPE, the toolkits' platform and the accessibility
  // switches in this process's environment (DISPLAY is removed). With `xwayland`, the
  // compositor also runs an X server for X clients, started when the first one connects to
  // xDisplay(). Failures leave available() false.
  explicit WaylandSession(bool xwayland = false);
  // Stops what it started and restores the environment.
  ~WaylandSession();
  WaylandSession(const WaylandSession&) = delete;
  WaylandSession& operator=(const WaylandSession&) = delete;

  // The session of this test process, started on first use: like DesktopSession::shared(), one
  // a process, since libdbus and libatspi keep the first bus they connect to.
  static WaylandSession& shared();

  bool available() const { return whyNot_.empty(); }
  // Why the session could not start (no sway, a compositor that would not come up); empty when
  // it runs.
  std::string whyNot() const { return whyNot_; }
  // The compositor's socket, an absolute path.
  std::string display() const { return display_; }
  // The X display of the compositor's X server (such as ":1"); empty without one.
  std::string xDisplay() const { return xDisplay_; }
  std::string busAddress() const { return busAddress_; }

  // Starts a program on this desktop in a process group of its own (see launchInOwnGroup).
  std::unique_ptr<QProcess> launch(const QString& program, const QStringList& arguments = {}) const;
  // Stops the compositor (and so its clients' connections), as when the user's session ends.
  void stopCompositor();
  // Runs `wtype` with the arguments and waits for it: key presses from a keyboard of another
  // client, which is all the compositor can tell of a user. False when it failed.
  bool typeAsUser(const QStringList& wtypeArguments) const;

private:
  bool prepareDirectories();
  bool startCompositor(bool xwayland);
  bool attachKeyboard();
  bool startBus();

  ServiceProcess compositor_;
  ServiceProcess keyboard_;
  ServiceProcess bus_;
  // Holds the compositor's runtime directory (its own user's) and the clients' one (this
  // process's), each private to its owner.
  std::string directory_;
  std::string display_;
  std::string xDisplay_;
  std::string busAddress_;
  std::string whyNot_;
  EnvironmentChanges environment_;
};

} // namespace quillon::harness
