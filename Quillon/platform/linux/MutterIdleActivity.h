#pragma once
// Input idle time and the next-input monitor from GNOME's compositor, over its idle monitor on
// the session bus (org.gnome.Mutter.IdleMonitor, object /org/gnome/Mutter/IdleMonitor/Core):
// the idle time from GetIdletime, the next input from a user-active watch (AddUserActiveWatch,
// fired once through WatchFired). The compositor sees every input device, the relay's own
// virtual ones included, so the relay's typing may wake the monitor too; that costs the
// readiness watcher no more than one check. Without the service nothing fails: the idle time
// is unknownIdleSeconds and an installed monitor waits; when the service comes (back), the
// watch is placed with its new owner.

#include <QDBusConnection>
#include <functional>
#include <memory>

#include "Quillon/platform/InputActivity.h"

namespace quillon {

class MutterIdleActivity final : public InputActivity {
public:
  // The longest a call to the compositor may hold up the main loop.
  static constexpr int callTimeoutMs = 1000;

  explicit MutterIdleActivity(QDBusConnection bus = QDBusConnection::sessionBus());
  ~MutterIdleActivity() override;
  MutterIdleActivity(const MutterIdleActivity&) = delete;
  MutterIdleActivity& operator=(const MutterIdleActivity&) = delete;

  // Whether the idle monitor answers now.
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
