#pragma once
// One connected phone: its connection and the line framing of what it sends.

#include <functional>
#include <memory>

#include "Quillon/platform/RelayListener.h"
#include "TesselCore/relay/LineBuffer.h"
#include "TesselCore/relay/Message.h"

namespace quillon {

class Peer : public std::enable_shared_from_this<Peer> {
public:
  explicit Peer(std::unique_ptr<RelayConnection> connection);
  ~Peer();
  Peer(const Peer&) = delete;
  Peer& operator=(const Peer&) = delete;

  // Each completed message, in order of arrival.
  std::function<void(const tessel::MacRelay::Message&)> onMessage;
  // The connection has ended (closed, failed or cancelled).
  std::function<void()> onClose;

  // Starts reading; the peer must be owned by a shared_ptr.
  void start();
  // One read's result: feeds the bytes, hands on the messages, and cancels the connection at
  // the end of the stream or on a failure.
  void received(RelayConnection::Receipt receipt);
  // Sends one message; failures are ignored.
  void send(const tessel::MacRelay::Message& message);

  const tessel::MacRelay::LineBuffer& buffer() const { return buffer_; }

private:
  std::unique_ptr<RelayConnection> connection_;
  tessel::MacRelay::LineBuffer buffer_;
};

} // namespace quillon
