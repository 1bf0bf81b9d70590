#pragma once
// Whether a display that the environment names answers now: a connection is opened, the display
// is asked one thing and the connection closed again, as a toolkit would begin. For choosing
// where windows go before any toolkit tries, since Qt aborts when the one platform it picks
// cannot start, and waits for good on a display that takes the connection but never answers (an
// X server that is stopped, a compositor that hangs). So each probe runs on a thread of its own
// and is waited for a bounded time: a display that has not answered by then counts as not
// answering, and the probe's thread is left to wait on its own connection, holding nothing of
// the app's.

#include <chrono>
#include <memory>
#include <string>

namespace quillon {

class DisplayProbe final {
public:
  // How long a display may take to answer: a live one answers within milliseconds, also on a
  // loaded machine.
  static constexpr std::chrono::milliseconds answerLimit{3000};

  // Starts asking the X server that `display` names (":1", "host:10.0").
  static DisplayProbe x11(std::string display);
  // Starts asking the Wayland compositor that `display` names ("wayland-0", or a socket's full
  // path).
  static DisplayProbe wayland(std::string display);

  // Whether the display took the connection and answered; waits for the answer until
  // `deadline` at the latest. An empty name never answers.
  bool answersBy(std::chrono::steady_clock::time_point deadline) const;

private:
  struct Answer;
  explicit DisplayProbe(std::shared_ptr<Answer> answer);
  // Runs `ask` on a thread of its own, which shares the answer and may outlive the probe.
  static DisplayProbe start(std::string display, bool (*ask)(const std::string&));

  std::shared_ptr<Answer> answer_;
};

} // namespace quillon
