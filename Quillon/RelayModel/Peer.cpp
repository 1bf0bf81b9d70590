/*
 * Turns the bytes read from a connection into queued messages and slows reading down when the
 * queue grows too large. A receipt passes through the line buffer into the queue, and onMessages
 * then tells the owner, which takes messages out with take() or takeHello(). Both go through
 * released(), which reverses the counting done in received() and may resume reading. The byte and
 * hello counts must therefore change together with the queue.
 */
#include "Quillon/RelayModel/Peer.h"

#include <algorithm>
#include <type_traits>
#include <variant>

namespace quillon {
namespace {

// What one waiting message counts for against Peer::maxWaitingBytes.
constexpr std::size_t messageShare = 64;

// A message with a 100-byte text counts 164, and one with neither text nor name counts 64, so
// 16384 such messages reach the limit.
std::size_t footprint(const tessel::MacRelay::Message& message) {
  return messageShare + std::visit(
                            [](const auto& payload) -> std::size_t {
                              if constexpr (requires { payload.text; }) {
                                return payload.text.size();
                              } else if constexpr (requires { payload.name; }) {
                                return payload.name.size();
                              } else {
                                return 0;
                              }
                            },
                            message.value);
}

bool isHello(const tessel::MacRelay::Message& message) {
  return std::holds_alternative<tessel::MacRelay::Message::Hello>(message.value);
}

} // namespace

Peer::Peer(std::unique_ptr<RelayConnection> connection) : connection_(std::move(connection)) {}

Peer::~Peer() = default;

void Peer::start() {
  // The connection's call-backs must not keep the peer alive: the model's registry owns it.
  const std::weak_ptr<Peer> weakSelf = weak_from_this();
  connection_->start(
      [weakSelf](RelayConnection::Receipt receipt) {
        if (const auto self = weakSelf.lock()) {
          self->received(std::move(receipt));
        }
      },
      [weakSelf] {
        if (const auto self = weakSelf.lock(); self && self->onClose) {
          self->onClose();
        }
      });
}

void Peer::received(RelayConnection::Receipt receipt) {
  // Handling the messages may end the connection and drop the peer from the registry; the peer
  // stays alive until this call returns.
  const auto keepAlive = shared_from_this();
  if (!receipt.bytes.empty()) {
    auto messages = buffer_.feed(receipt.bytes);
    if (!messages.empty()) {
      for (auto& message : messages) {
        waitingBytes_ += footprint(message);
        waitingHellos_ += isHello(message) ? 1 : 0;
        waiting_.push_back(std::move(message));
      }
      // A whole batch is queued before this check, so the count can overshoot the limit. Pausing
      // comes before onMessages, so a handler that drains the queue there resumes reading through
      // released().
      if (waitingBytes_ >= maxWaitingBytes && !readingPaused_) {
        readingPaused_ = true;
        connection_->pauseReading();
      }
      if (onMessages) {
        onMessages();
      }
    }
  }
  // Cancelling comes last, so messages that arrived with the final receipt are already queued and
  // announced.
  if (receipt.kind != RelayConnection::Receipt::Kind::bytes) {
    connection_->cancel();
  }
}

tessel::MacRelay::Message Peer::take() {
  tessel::MacRelay::Message message = std::move(waiting_.front());
  waiting_.pop_front();
  released(message);
  return message;
}

bool Peer::takeHello() {
  if (waitingHellos_ == 0) {
    return false;
  }
  // The search must find one, because waitingHellos_ counts exactly the hellos in the queue.
  const auto hello = std::find_if(waiting_.begin(), waiting_.end(), isHello);
  const tessel::MacRelay::Message message = std::move(*hello);
  waiting_.erase(hello);
  released(message);
  return true;
}

void Peer::released(const tessel::MacRelay::Message& message) {
  waitingBytes_ -= std::min(waitingBytes_, footprint(message));
  waitingHellos_ -= isHello(message) ? 1 : 0;
  // The gap between the two limits, pausing at 1048576 and resuming at 524288, avoids switching
  // with each message taken.
  if (readingPaused_ && waitingBytes_ <= maxWaitingBytes / 2) {
    readingPaused_ = false;
    connection_->resumeReading();
  }
}

void Peer::send(const tessel::MacRelay::Message& message) {
  connection_->send(message.encoded());
}

} // namespace quillon
