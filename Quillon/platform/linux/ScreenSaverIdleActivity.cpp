#include "Quillon/platform/linux/ScreenSaverIdleActivity.h"

#include <QDBusPendingCallWatcher>
#include <QObject>
#include <QTimer>
#include <optional>

#include "Quillon/platform/linux/DBusIdleTime.h"

namespace quillon {
namespace {

constexpr DBusIdleQuery idleQuery{QLatin1StringView("org.freedesktop.ScreenSaver"),
                                  QLatin1StringView("/org/freedesktop/ScreenSaver"),
                                  QLatin1StringView("org.freedesktop.ScreenSaver"),
                                  QLatin1StringView("GetSessionIdleTime")};

constexpr double millisecondsPerSecond = 1000.0;

using Clock = std::chrono::steady_clock;

} // namespace

struct ScreenSaverIdleActivity::State {
  explicit State(QDBusConnection connection) : bus(std::move(connection)) {
    poll.setInterval(pollInterval);
    QObject::connect(&poll, &QTimer::timeout, &poll, [this] { ask(); });
  }

  // One question at a time: an answer that comes after the next tick would only repeat it.
  void ask() {
    if (asking || !bus.isConnected()) {
      return;
    }
    asking = true;
    const int round = this->round;
    const Clock::time_point asked = Clock::now();
    auto* pending =
        new QDBusPendingCallWatcher(bus.asyncCall(idleTimeCall(idleQuery), callTimeoutMs), &poll);
    QObject::connect(pending, &QDBusPendingCallWatcher::finished, &poll,
                     [this, round, asked](QDBusPendingCallWatcher* call) {
                       call->deleteLater();
                       asking = false;
                       if (round == this->round) {
                         answered(idleMilliseconds(call->reply()), asked);
                       }
                     });
  }

  // Counted from when the question was sent, the last input seems no later than it was: a
  // slow answer, or a main loop busy when it came, cannot pass for input.
  void answered(std::optional<double> milliseconds, Clock::time_point asked) {
    if (!milliseconds || !onInput) {
      return;
    }
    const Clock::time_point lastInput =
        asked - std::chrono::duration_cast<Clock::duration>(
                    std::chrono::duration<double, std::milli>(*milliseconds));
    if (!baseline) {
      baseline = lastInput;
      return;
    }
    if (lastInput > *baseline + inputTolerance) {
      const auto fire = std::move(onInput);
      stop();
      fire();
    }
  }

  void stop() {
    onInput = nullptr;
    baseline.reset();
    poll.stop();
    ++round; // an answer on its way belongs to the monitor that ended
  }

  QDBusConnection bus;
  QTimer poll;
  std::function<void()> onInput;
  // When the last input was, as the first answer after installing told.
  std::optional<Clock::time_point> baseline;
  bool asking = false;
  int round = 0;
};

ScreenSaverIdleActivity::ScreenSaverIdleActivity(QDBusConnection bus)
    : state_(std::make_unique<State>(std::move(bus))) {}

ScreenSaverIdleActivity::~ScreenSaverIdleActivity() = default;

bool ScreenSaverIdleActivity::isConnected() const {
  return readIdleMilliseconds(state_->bus, idleQuery, callTimeoutMs).has_value();
}

double ScreenSaverIdleActivity::secondsSinceLastInput() {
  const auto milliseconds = readIdleMilliseconds(state_->bus, idleQuery, callTimeoutMs);
  return milliseconds ? *milliseconds / millisecondsPerSecond : unknownIdleSeconds;
}

void ScreenSaverIdleActivity::installNextInputMonitor(std::function<void()> onInput) {
  State& state = *state_;
  if (!onInput) {
    onInput = [] {};
  }
  const bool running = static_cast<bool>(state.onInput);
  state.onInput = std::move(onInput);
  // A monitor already running keeps its baseline: the next input is the same for both.
  if (!running) {
    state.poll.start();
    state.ask();
  }
}

void ScreenSaverIdleActivity::removeNextInputMonitor() {
  state_->stop();
}

bool ScreenSaverIdleActivity::hasNextInputMonitor() const {
  return static_cast<bool>(state_->onInput);
}

} // namespace quillon
