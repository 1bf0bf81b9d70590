#pragma once
// Input idle time and the next-input monitor under Wayland, from the compositor's idle
// notifications on a connection of its own, read on the Qt main loop: ext-idle-notify-v1 where
// the compositor offers it, else KDE's org_kde_kwin_idle (KWin, sway).
//
// Neither protocol tells the idle time itself. One notification with a short timeout
// (idleTimeout) says when the seat went quiet and when input resumed: once idle, the last input
// was idleTimeout before the idle event; while not, it was within the last idleTimeout. The
// compositor counts from when the notification is made, so the idle time never reaches back
// before this object was constructed. While another client inhibits idleness (a video player),
// the seat never goes idle and the idle time stays below idleTimeout.
//
// The resume events are the next-input monitor. They do not say which device the input came
// from, so the relay's own typing through the compositor would wake them like the user's: a
// resume that comes within attributionWindow of a key that the relay sent (SyntheticInput) is
// taken for the relay's, and the monitor waits for the seat to go idle again; if that idleness
// then shows input more than attributionWindow after the relay's keys, the user's input came
// meanwhile and the monitor fires, late by up to idleTimeout. A monitor installed while input
// goes on (no resume can come before the seat has been idle) waits the same way, for input more
// than attributionWindow after its installation. User input that falls wholly inside the relay's
// typing is not told apart.
//
// Without a compositor or without either protocol nothing fails: the idle time is
// unknownIdleSeconds and the monitor never fires.

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "Quillon/platform/InputActivity.h"

namespace quillon {

class WaylandInputActivity final : public InputActivity {
public:
  // The timeout of the idle notification: how precisely the idle time is known while input
  // goes on, and the longest the monitor is late after the relay's own typing.
  static constexpr std::chrono::milliseconds idleTimeout{1000};
  // How close input must follow the relay's last synthesised key (or the installation of a
  // monitor while input goes on) to be taken for the same moment: it covers the compositor's
  // and this loop's delays.
  static constexpr std::chrono::milliseconds attributionWindow{1000};

  // Connects to the compositor by socket name or path; an empty name means $WAYLAND_DISPLAY.
  explicit WaylandInputActivity(const std::string& displayName = {});
  ~WaylandInputActivity() override;
  WaylandInputActivity(const WaylandInputActivity&) = delete;
  WaylandInputActivity& operator=(const WaylandInputActivity&) = delete;

  // True when connected and the compositor offers one of the two idle protocols.
  bool isConnected() const;
  // "ext-idle-notify-v1", "org_kde_kwin_idle", or empty when neither is offered.
  std::string_view protocol() const;

  double secondsSinceLastInput() override;
  void installNextInputMonitor(std::function<void()> onInput) override;
  void removeNextInputMonitor() override;
  bool hasNextInputMonitor() const override;

private:
  struct State;
  std::unique_ptr<State> state_;
};

} // namespace quillon
