#include "Quillon/platform/linux/WaylandInputActivity.h"

#include <QLoggingCategory>
#include <QObject>
#include <QTimer>

#include <wayland-client.h>

#include <algorithm>
#include <optional>
#include <utility>

#include "Quillon/platform/linux/PlatformLog.h"
#include "Quillon/platform/linux/SyntheticInput.h"
#include "Quillon/platform/linux/WaylandConnection.h"
#include "ext-idle-notify-v1-client-protocol.h"
#include "idle-client-protocol.h"

namespace quillon {
namespace {

using Clock = std::chrono::steady_clock;

constexpr std::string_view extIdleNotifyProtocol = "ext-idle-notify-v1";
constexpr std::string_view kdeIdleProtocol = "org_kde_kwin_idle";

double secondsOf(Clock::duration duration) {
  return std::chrono::duration<double>(duration).count();
}

} // namespace

struct WaylandInputActivity::State {
  WaylandConnection connection;
  WaylandObject<wl_seat> seat;
  WaylandObject<ext_idle_notifier_v1> extNotifier;
  WaylandObject<ext_idle_notification_v1> extNotification;
  WaylandObject<org_kde_kwin_idle> kdeIdle;
  WaylandObject<org_kde_kwin_idle_timeout> kdeTimeout;
  std::string_view protocol;
  // Said once: the idle time is no longer known.
  bool gaveUp = false;

  // When the seat was last seen active: at construction, then at each resumption.
  Clock::time_point activeSince = Clock::now();
  // When the idle event came; absent while input goes on.
  std::optional<Clock::time_point> idleSince;

  std::function<void()> onInput;
  bool monitoring = false;
  Clock::time_point monitorSince;
  // The monitor waits for the next idle event to tell whether the user gave input meanwhile:
  // after a resumption taken for the relay's own, or when it was installed while input went on
  // (the compositor tells of no resumption before the seat has been idle).
  bool awaitingIdle = false;
  // The monitor is due; it is called once the events are dispatched.
  bool due = false;
  // The context of the call that delivers a monitor found due outside of the loop's reading.
  QObject deliveries;

  explicit State(const std::string& displayName)
      : connection(displayName, "the idle notifications") {}

  // True while the idle time is known; says once when it no longer is.
  bool connected() {
    if (connection.isConnected()) {
      return true;
    }
    if (!protocol.empty() && !std::exchange(gaveUp, true)) {
      qCWarning(platformLog, "The idle time from %.*s is no longer known: the compositor is gone",
                static_cast<int>(protocol.size()), protocol.data());
    }
    return false;
  }

  void idled() {
    const Clock::time_point now = Clock::now();
    idleSince = now;
    if (!monitoring || !awaitingIdle) {
      return;
    }
    awaitingIdle = false;
    // The input this idleness ends with came idleTimeout ago.
    Clock::time_point seenUntil = monitorSince;
    if (const auto sent = SyntheticInput::lastSent()) {
      seenUntil = std::max(seenUntil, *sent);
    }
    if (now - idleTimeout > seenUntil + attributionWindow) {
      due = true;
    }
  }

  void resumed() {
    const Clock::time_point now = Clock::now();
    idleSince.reset();
    activeSince = now;
    if (!monitoring) {
      return;
    }
    if (const auto sent = SyntheticInput::lastSent(); sent && now - *sent <= attributionWindow) {
      awaitingIdle = true;
      return;
    }
    due = true;
  }

  void stopMonitoring() {
    onInput = nullptr;
    monitoring = false;
    awaitingIdle = false;
    due = false;
  }

  void deliver() {
    if (!due || !monitoring) {
      return;
    }
    auto handler = std::move(onInput);
    stopMonitoring();
    // Last: the handler may install a new monitor or even destroy this object.
    handler();
  }

  void subscribe() {
    seat = connection.bind(&wl_seat_interface, 1, &wl_seat_destroy);
    if (!seat) {
      return;
    }
    const auto timeoutMs = static_cast<std::uint32_t>(idleTimeout.count());
    extNotifier =
        connection.bind(&ext_idle_notifier_v1_interface, 1, &ext_idle_notifier_v1_destroy);
    if (extNotifier) {
      static const ext_idle_notification_v1_listener listener = {
          [](void* data, ext_idle_notification_v1*) { static_cast<State*>(data)->idled(); },
          [](void* data, ext_idle_notification_v1*) { static_cast<State*>(data)->resumed(); },
      };
      extNotification = connection.own(
          ext_idle_notifier_v1_get_idle_notification(extNotifier.get(), timeoutMs, seat.get()),
          &ext_idle_notification_v1_destroy);
      ext_idle_notification_v1_add_listener(extNotification.get(), &listener, this);
      protocol = extIdleNotifyProtocol;
    } else if ((kdeIdle =
                    connection.bind(&org_kde_kwin_idle_interface, 1, &org_kde_kwin_idle_destroy))) {
      static const org_kde_kwin_idle_timeout_listener listener = {
          [](void* data, org_kde_kwin_idle_timeout*) { static_cast<State*>(data)->idled(); },
          [](void* data, org_kde_kwin_idle_timeout*) { static_cast<State*>(data)->resumed(); },
      };
      kdeTimeout =
          connection.own(org_kde_kwin_idle_get_idle_timeout(kdeIdle.get(), seat.get(), timeoutMs),
                         &org_kde_kwin_idle_timeout_release);
      org_kde_kwin_idle_timeout_add_listener(kdeTimeout.get(), &listener, this);
      protocol = kdeIdleProtocol;
    }
    connection.flush();
  }
};

WaylandInputActivity::WaylandInputActivity(const std::string& displayName)
    : state_(std::make_unique<State>(displayName)) {
  State& state = *state_;
  if (!state.connection.isConnected()) {
    return;
  }
  state.subscribe();
  state.activeSince = Clock::now();
  state.connection.setOnDispatched([&state] { state.deliver(); });
}

WaylandInputActivity::~WaylandInputActivity() = default;

bool WaylandInputActivity::isConnected() const {
  return state_->connection.isConnected() && !state_->protocol.empty();
}

std::string_view WaylandInputActivity::protocol() const {
  return state_->protocol;
}

double WaylandInputActivity::secondsSinceLastInput() {
  State& state = *state_;
  if (!isConnected()) {
    return unknownIdleSeconds;
  }
  state.connection.dispatchAvailable();
  if (!state.connected()) {
    return unknownIdleSeconds;
  }
  if (state.due) {
    // Not from here: the caller is in the middle of a check that the monitor would start anew.
    QTimer::singleShot(0, &state.deliveries, [&state] { state.deliver(); });
  }
  const Clock::time_point now = Clock::now();
  if (state.idleSince) {
    return secondsOf(now - *state.idleSince + idleTimeout);
  }
  return secondsOf(std::min<Clock::duration>(now - state.activeSince, idleTimeout));
}

void WaylandInputActivity::installNextInputMonitor(std::function<void()> onInput) {
  State& state = *state_;
  if (!state.monitoring) {
    // What arrived before counts for the idle time only: the monitor waits for input from now.
    state.connection.dispatchAvailable();
    state.monitoring = true;
    state.monitorSince = Clock::now();
    state.awaitingIdle = !state.idleSince.has_value();
    state.due = false;
  }
  state.onInput = std::move(onInput);
}

void WaylandInputActivity::removeNextInputMonitor() {
  state_->stopMonitoring();
}

bool WaylandInputActivity::hasNextInputMonitor() const {
  return state_->monitoring;
}

} // namespace quillon
