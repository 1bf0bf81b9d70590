#pragma once
// The signals that ask the app to stop (SIGTERM from a session that ends or a service manager,
// SIGHUP when the session or the terminal that started it ends, SIGINT from Ctrl-C in that
// terminal), handed to the Qt event loop, so that the app quits as through its panel's quit
// button instead of ending where it stands, also when the signal comes while the app starts:
// from the program's first code on, the signals are held back (`holdBack`) until an instance
// takes them over, and wait for the event loop from then on. The handler only writes the
// signal's number into a socket pair; a notifier on the other end makes the call once the event
// loop runs. Each handler runs once: a second signal of the same kind ends the process at once,
// as it would without the app's help, should quitting hang. A signal that was ignored when the
// process started (SIGINT in a background job of a non-interactive shell, SIGHUP under nohup)
// stays ignored.

#include <array>
#include <csignal>
#include <functional>
#include <memory>

namespace quillon {

class StopSignals final {
public:
  // The signals taken over, unless ignored at start.
  static constexpr std::array<int, 3> handled = {SIGTERM, SIGHUP, SIGINT};

  // Blocks the signals on the calling thread until a StopSignals takes them over, for the moments
  // before one can be built (the program's static initialisation): one that comes meanwhile
  // waits instead of ending the process. Signals blocked already stay blocked.
  static void holdBack();

  // Takes the signals over until destroyed, and lets those held back through; until `deliverTo`,
  // they wait. Needs no Qt application yet. Only one may exist at a time, on the thread that
  // held them back.
  StopSignals();
  // Gives the signals back their earlier handlers.
  ~StopSignals();
  StopSignals(const StopSignals&) = delete;
  StopSignals& operator=(const StopSignals&) = delete;

  // Until `deliverTo`, each signal is handed at once to `onEarlyStop`, on a thread of its own,
  // which is meant to end the process: for the part of the start that no event loop serves and
  // that may wait on others (a display's connection inside Qt's platform), where nothing is
  // under way that ending would cut in half. Needs no Qt application; call it once, before
  // `deliverTo`.
  void endEarlyStopsWith(std::function<void(int signal)> onEarlyStop);

  // From now on, `onStop` is called on the calling thread's event loop with each signal's number,
  // beginning with those that arrived before (and that `endEarlyStopsWith`'s call did not take).
  // Needs the thread's event dispatcher (a QCoreApplication on the main thread); call it once.
  void deliverTo(std::function<void(int signal)> onStop);

  // False when the socket pair or a handler could not be set up: the signals then end the
  // process as they would by default.
  bool isInstalled() const;

private:
  struct State;
  std::unique_ptr<State> state_;
};

} // namespace quillon
