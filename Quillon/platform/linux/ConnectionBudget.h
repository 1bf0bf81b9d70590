#pragma once
// The relay's share of the process's descriptors: its sockets, handshaking or connected, are
// held below the open-file limit, so that phones never take the descriptors the rest of the app
// needs (the accessibility and session buses, the display, files).

#include <QObject>
#include <functional>
#include <memory>

namespace quillon {

class ConnectionBudget : public std::enable_shared_from_this<ConnectionBudget> {
public:
  // Descriptors left to the rest of the app.
  static constexpr int reservedDescriptors = 64;

  // The most relay sockets there may be now: the soft open-file limit less the reserve, and at
  // least one.
  static int limit();

  // Whether no further socket may be opened now.
  bool full() const { return open_ >= limit(); }
  int open() const { return open_; }

  // Counts the socket until it is destroyed; the budget must be owned by a shared_ptr.
  void admit(QObject& socket);

  // Called on the main loop when a counted socket is destroyed.
  std::function<void()> onPlaceFreed;

private:
  int open_ = 0;
  // The receiver of the sockets' destroyed signals, so that whoever owns a socket may drop its
  // own connections to it without dropping this one.
  QObject receiver_;
};

} // namespace quillon
