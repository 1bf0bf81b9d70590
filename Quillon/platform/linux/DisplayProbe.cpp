/*
 * Asks a display for an answer on a detached thread and lets callers wait for it. The thread and
 * the probe share one Answer, filled once and read under its mutex, so either may go first.
 */
#include "Quillon/platform/linux/DisplayProbe.h"

#include <wayland-client.h>
#include <xcb/xcb.h>

#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>

namespace quillon {

struct DisplayProbe::Answer {
  std::mutex mutex;
  std::condition_variable arrived;
  std::optional<bool> answers;
};

namespace {

// The X server answers the connection's setup (xcb_connect reads its reply) and accepts this
// client.
bool x11Answers(const std::string& display) {
  // xcb_connect returns an object even when it fails, never null, so failure shows only in the
  // error check and the disconnect is due either way.
  xcb_connection_t* connection = xcb_connect(display.c_str(), nullptr);
  const bool answers = xcb_connection_has_error(connection) == 0;
  xcb_disconnect(connection);
  return answers;
}

// The compositor answers a round trip.
bool waylandAnswers(const std::string& display) {
  wl_display* connection = wl_display_connect(display.c_str());
  if (connection == nullptr) {
    return false;
  }
  const bool answers = wl_display_roundtrip(connection) >= 0;
  wl_display_disconnect(connection);
  return answers;
}

} // namespace

DisplayProbe::DisplayProbe(std::shared_ptr<Answer> answer) : answer_(std::move(answer)) {}

DisplayProbe DisplayProbe::start(std::string display, bool (*ask)(const std::string&)) {
  auto answer = std::make_shared<Answer>();
  // libxcb reads an empty name as DISPLAY's value, so asking could probe a display the caller did
  // not name.
  if (display.empty()) {
    answer->answers = false;
    return DisplayProbe(answer);
  }
  std::thread([answer, display = std::move(display), ask] {
    // Asked before locking: a mutex held through a hanging ask would keep answersBy past its
    // deadline.
    const bool answers = ask(display);
    const std::lock_guard lock(answer->mutex);
    answer->answers = answers;
    answer->arrived.notify_all();
  }).detach();
  return DisplayProbe(answer);
}

DisplayProbe DisplayProbe::x11(std::string display) {
  return start(std::move(display), x11Answers);
}

DisplayProbe DisplayProbe::wayland(std::string display) {
  return start(std::move(display), waylandAnswers);
}

bool DisplayProbe::answersBy(std::chrono::steady_clock::time_point deadline) const {
  std::unique_lock lock(answer_->mutex);
  // An answer already there returns at once, even after the deadline; a call that timed out as
  // false may be followed by one that returns true.
  answer_->arrived.wait_until(lock, deadline, [this] { return answer_->answers.has_value(); });
  return answer_->answers.value_or(false);
}

} // namespace quillon
