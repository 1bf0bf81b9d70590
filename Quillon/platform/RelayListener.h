#pragma once
// The network side of the relay: a TLS 1.2 pre-shared-key listener and its connections.
// Connections reach the app only after their handshake succeeded.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "TesselCore/base/Bytes.h"

namespace quillon {

// One accepted, encrypted connection.
class RelayConnection {
public:
  // What one read brought: bytes (1 to 65,536 of them), the end of the stream, or a failure.
  struct Receipt {
    enum class Kind { bytes, endOfStream, failure };

    std::string bytes;
    Kind kind = Kind::bytes;
  };

  virtual ~RelayConnection() = default;

  // Starts reading: every read is handed to `onReceive`; `onEnded` is called once, when the
  // connection is closed, fails or is cancelled. Both run on the main loop.
  virtual void start(std::function<void(Receipt)> onReceive, std::function<void()> onEnded) = 0;
  // Sends the bytes as one message; failures are ignored. A connection whose phone leaves too
  // much unread ends instead, as if cancelled.
  virtual void send(std::string_view bytes) = 0;
  // Closes the connection; `onEnded` follows, possibly at once.
  virtual void cancel() = 0;
  // Stops handing on reads until resumeReading(): what the phone sends meanwhile waits in
  // bounded buffers, and the phone is held back once they are full.
  virtual void pauseReading() = 0;
  virtual void resumeReading() = 0;
  // The phone's address and port as the log shows them, such as "192.168.1.20:51234".
  virtual std::string address() const = 0;
};

// A listener on any free port.
class RelayListener {
public:
  virtual ~RelayListener() = default;

  // Starts listening with the pre-shared key and identity; false when it cannot, in which case
  // nothing else happens. New connections go to `onConnection`, a failure while running to
  // `onFailed`, both on the main loop.
  virtual bool start(std::function<void(std::unique_ptr<RelayConnection>)> onConnection,
                     std::function<void()> onFailed) = 0;
  // The port it listens on, 0 before a successful start.
  virtual std::uint16_t port() const = 0;
  // Stops listening and drops the hooks; open connections are not touched.
  virtual void cancel() = 0;
};

class RelayListenerFactory {
public:
  virtual ~RelayListenerFactory() = default;
  virtual std::unique_ptr<RelayListener> make(const tessel::Bytes& key,
                                              std::string_view identity) = 0;
};

} // namespace quillon
