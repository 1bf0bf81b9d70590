#pragma once
// Input idle time from the freedesktop screensaver service on the session bus
// (org.freedesktop.ScreenSaver, object /org/freedesktop/ScreenSaver): GetSessionIdleTime, in
// milliseconds as KDE's implementation answers. The service sends no signal on input, so the
// next-input monitor asks for the idle time every pollInterval and fires once the last input
// (the moment of asking less the idle time) has moved later than it was at the monitor's first
// answer by more than inputTolerance: the idle time fell back instead of growing with the
// clock. The relay's own typing counts as input here too; that costs the readiness watcher no
// more than one check. Without the service nothing fails: the idle time is unknownIdleSeconds
// and the monitor keeps asking until the service answers.

#include <QDBusConnection>
#include <chrono>
#include <functional>
#include <memory>

#include "Quillon/platform/InputActivity.h"

namespace quillon {

class ScreenSaverIdleActivity final : public InputActivity {
public:
  // The longest a call to the service may hold up the main loop.
  static constexpr int callTimeoutMs = 1000;
  // How often an installed monitor asks for the idle time.
  static constexpr std::chrono::milliseconds pollInterval{1000};
  // How much later the last input must seem before it counts as new: the service reads its
  // clock a little after each question is sent, and one that counts in whole seconds rounds by
  // up to one.
  static constexpr std::chrono::milliseconds inputTolerance{1000};

  explicit ScreenSaverIdleActivity(QDBusConnection bus = QDBusConnection::sessionBus());
  ~ScreenSaverIdleActivity() override;
  ScreenSaverIdleActivity(const ScreenSaverIdleActivity&) = delete;
  ScreenSaverIdleActivity& operator=(const ScreenSaverIdleActivity&) = delete;

  // Whether the service answers GetSessionIdleTime now (some desktops own the name but refuse
  // the method).
  bool isConnected() const;

  double secondsSinceLastInput() override;
  void installNextInputMonitor(std::function<void()> onInput) override;
  void removeNextInputMonitor() override;
  bool hasNextInputMonitor() const override;

private:
  struct State;
  std::unique_ptr<State> state_;
};

} // namespace quillon
