#pragma once
// The relay listener over Qt's TLS server: TLS 1.2 only, the single pre-shared-key suite
// PSK-AES128-GCM-SHA256 (0x00A8), no certificate. A connection reaches the app only after its
// handshake succeeded; one that has not finished its handshake by the deadline is dropped, and
// so are others' when too many handshakes are under way (see PendingHandshakes). Connections
// are accepted only while the ConnectionBudget allows, and when the system runs out of
// descriptors all the same, accepting waits a moment and tries again.
// Accepted sockets get TCP keepalive with a 10-second idle time. A connection whose phone does
// not read what it is sent is closed once a bounded amount waits for it.

#include <QHostAddress>
#include <memory>

#include "Quillon/platform/RelayListener.h"
#include "Quillon/platform/linux/ConnectionBudget.h"

namespace quillon {

class PskTlsListener final : public RelayListener {
public:
  static constexpr const char* cipherName = "PSK-AES128-GCM-SHA256";
  static constexpr int defaultHandshakeDeadlineMs = 10'000;
  static constexpr int keepAliveIdleSeconds = 10;
  // Largest read handed on at once.
  static constexpr qint64 readSize = 65536;
  // Most received bytes a connection holds, decrypted, while its reading is paused.
  static constexpr qint64 maxBufferedBytes = 4 * readSize;
  // Most bytes that may wait to be sent to one phone; a phone that lets more pile up by not
  // reading is disconnected.
  static constexpr qint64 maxQueuedBytes = 1 << 20;
  // Most connections accepted in one turn of the event loop.
  static constexpr int maxAcceptsPerTurn = 64;
  // Connections the system holds for the listener to accept. A connection that finds the queue
  // full is dropped and tried again by its client only a second later; crowds of connections
  // that the listener then drops again (handshakes past their bound) must not fill it.
  static constexpr int listenBacklog = 1024;
  // The wait before accepting again after the system ran out of descriptors or memory, doubled
  // each time in a row, and its longest.
  static constexpr int minAcceptBackoffMs = 50;
  static constexpr int maxAcceptBackoffMs = 1600;

  // Listeners that share a budget count their connections together; without one, the listener
  // has a budget of its own.
  PskTlsListener(tessel::Bytes key, std::string identity, QHostAddress address = QHostAddress::Any,
                 int handshakeDeadlineMs = defaultHandshakeDeadlineMs,
                 std::shared_ptr<ConnectionBudget> budget = nullptr);
  ~PskTlsListener() override;

  bool start(std::function<void(std::unique_ptr<RelayConnection>)> onConnection,
             std::function<void()> onFailed) override;
  std::uint16_t port() const override;
  void cancel() override;

private:
  struct State;
  std::unique_ptr<State> state_;
};

class PskTlsListenerFactory final : public RelayListenerFactory {
public:
  // The listeners it makes share one connection budget: connections outlive the listener that
  // accepted them.
  explicit PskTlsListenerFactory(
      QHostAddress address = QHostAddress::Any,
      int handshakeDeadlineMs = PskTlsListener::defaultHandshakeDeadlineMs);

  std::unique_ptr<RelayListener> make(const tessel::Bytes& key, std::string_view identity) override;

private:
  QHostAddress address_;
  int handshakeDeadlineMs_;
  std::shared_ptr<ConnectionBudget> budget_;
};

// Turns on TCP keepalive with the given idle time on a socket; false when the system refuses.
bool enableKeepAlive(qintptr socketDescriptor, int idleSeconds);

} // namespace quillon
