#pragma once
// One connected phone: its connection, the line framing of what it sends, and the messages that
// wait to be carried out, in order of arrival. While too much waits, the phone is not read.

#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <string>

#include "Quillon/platform/RelayListener.h"
#include "TesselCore/relay/LineBuffer.h"
#include "TesselCore/relay/Message.h"

namespace quillon {

class Peer : public std::enable_shared_from_this<Peer> {
public:
  // Reading stops while the waiting messages take this many bytes (their texts, and a share for
  // each message), and starts again when they take half as many.
  static constexpr std::size_t maxWaitingBytes = 1 << 20;

  explicit Peer(std::unique_ptr<RelayConnection> connection);
  ~Peer();
  Peer(const Peer&) = delete;
  Peer& operator=(const Peer&) = delete;

  // Messages have joined the queue.
  std::function<void()> onMessages;
  // The connection has ended (closed, failed or cancelled).
  std::function<void()> onClose;

  // Starts reading; the peer must be owned by a shared_ptr.
  void start();
  // One read's result: feeds the bytes, queues the messages, and cancels the connection at the
  // end of the stream or on a failure.
  void received(RelayConnection::Receipt receipt);
  // Sends one message; failures are ignored.
  void send(const tessel::MacRelay::Message& message);

  bool hasWaiting() const { return !waiting_.empty(); }
  bool hasWaitingHello() const { return waitingHellos_ > 0; }
  // The oldest waiting message; only while hasWaiting().
  const tessel::MacRelay::Message& next() const { return waiting_.front(); }
  // Takes the oldest waiting message off the queue; only while hasWaiting().
  tessel::MacRelay::Message take();
  // Takes the oldest waiting hello off the queue, ahead of the messages before it; false when
  // none waits.
  bool takeHello();
  std::size_t waitingCount() const { return waiting_.size(); }
  // The phone's address and port, for the log.
  std::string address() const { return connection_->address(); }

  const tessel::MacRelay::LineBuffer& buffer() const { return buffer_; }

private:
  // Accounts for a message that left the queue, and reads again once enough has left.
  void released(const tessel::MacRelay::Message& message);

  std::unique_ptr<RelayConnection> connection_;
  tessel::MacRelay::LineBuffer buffer_;
  std::deque<tessel::MacRelay::Message> waiting_;
  std::size_t waitingBytes_ = 0;
  std::size_t waitingHellos_ = 0;
  bool readingPaused_ = false;
};

} // namespace quillon
