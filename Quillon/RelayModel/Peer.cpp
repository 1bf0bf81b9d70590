#include "Quillon/RelayModel/Peer.h"

namespace quillon {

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
  // Handling a message may end the connection and drop the peer from the registry; the peer
  // stays alive until this call returns.
  const auto keepAlive = shared_from_this();
  if (!receipt.bytes.empty()) {
    for (const auto& message : buffer_.feed(receipt.bytes)) {
      if (onMessage) {
        onMessage(message);
      }
    }
  }
  if (receipt.isComplete || receipt.failed) {
    connection_->cancel();
  }
}

void Peer::send(const tessel::MacRelay::Message& message) { connection_->send(message.encoded()); }

} // namespace quillon
