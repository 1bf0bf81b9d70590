#pragma once
// The signals that ask the app to stop (SIGTERM from a session that ends or a service manager,
// SIGINT from Ctrl-C in the terminal that started it), handed to the Qt event loop, so that the
// app quits as through its panel's quit button instead of ending where it stands. The handler
// only writes the signal's number into a socket pair; a notifier on the other end makes the
// call. Each handler runs once: a second signal of the same kind ends the process at once, as
// it would without the app's help, should quitting hang.

#include <array>
#include <csignal>
#include <functional>
#include <memory>

namespace quillon {

class StopSignals final {
public:
  // The signals taken over.
  static constexpr std::array<int, 2> handled = {SIGTERM, SIGINT};

  // Takes the signals over until destroyed; `onStop` is called on the event loop with the
  // signal's number. Only one may exist at a time.
  explicit StopSignals(std::function<void(int signal)> onStop);
  // Gives the signals back their earlier handlers.
  ~StopSignals();
  StopSignals(const StopSignals&) = delete;
  StopSignals& operator=(const StopSignals&) = delete;

  // False when the socket pair or a handler could not be set up: the signals then end the
  // process as they would by default.
  bool isInstalled() const;

private:
  struct State;
  std::unique_ptr<State> state_;
};

} // namespace quillon
