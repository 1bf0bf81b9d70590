#include "Quillon/platform/linux/PskTlsListener.h"

#include "Quillon/platform/linux/ConnectionBudget.h"
#include "Quillon/platform/linux/PendingHandshakes.h"

#include <QPointer>
#include <QSocketNotifier>
#include <QSslCipher>
#include <QSslConfiguration>
#include <QSslPreSharedKeyAuthenticator>
#include <QSslServer>
#include <QSslSocket>
#include <QTimer>
#include <algorithm>
#include <cerrno>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

namespace quillon {
namespace {

// The phone's address and port for the log: an IPv4 address as such, also where the listener
// took it on an IPv6 socket, and an IPv6 address in brackets.
std::string addressOf(const QAbstractSocket& socket) {
  QHostAddress address = socket.peerAddress();
  bool isIPv4 = false;
  const quint32 ipv4 = address.toIPv4Address(&isIPv4);
  if (isIPv4) {
    address = QHostAddress(ipv4);
  }
  const QString host = isIPv4 ? address.toString() : QStringLiteral("[%1]").arg(address.toString());
  return QStringLiteral("%1:%2").arg(host).arg(socket.peerPort()).toStdString();
}

// One encrypted connection. Its call-backs are delivered on the event loop and never after the
// connection is destroyed; the end is always reported asynchronously, so the owner may destroy
// the connection from inside it.
class TlsConnection final : public RelayConnection {
public:
  explicit TlsConnection(QSslSocket* socket)
      : shared_(std::make_shared<Shared>()), address_(addressOf(*socket)) {
    shared_->socket = socket;
    // While reading is paused, Qt takes in no more than this; the phone is held back then.
    socket->setReadBufferSize(PskTlsListener::maxBufferedBytes);
  }

  ~TlsConnection() override {
    shared_->onReceive = nullptr;
    shared_->onEnded = nullptr;
    if (QSslSocket* socket = shared_->socket) {
      QObject::disconnect(socket, nullptr, socket, nullptr); // only our own hooks
      socket->abort();
      socket->deleteLater();
    }
  }

  void start(std::function<void(Receipt)> onReceive, std::function<void()> onEnded) override {
    shared_->onReceive = std::move(onReceive);
    shared_->onEnded = std::move(onEnded);
    QSslSocket* socket = shared_->socket;
    const std::weak_ptr<Shared> weak = shared_;
    QObject::connect(socket, &QIODevice::readyRead, socket, [weak] { drain(weak); });
    QObject::connect(socket, &QAbstractSocket::disconnected, socket, [weak] {
      drain(weak);
      deliver(weak, {{}, Receipt::Kind::endOfStream});
    });
    QObject::connect(socket, &QAbstractSocket::errorOccurred, socket,
                     [weak](QAbstractSocket::SocketError error) {
                       // A closed stream is reported through `disconnected` as its end.
                       if (error != QAbstractSocket::RemoteHostClosedError) {
                         deliver(weak, {{}, Receipt::Kind::failure});
                       }
                     });
    // Bytes that arrived together with the handshake are already buffered.
    QMetaObject::invokeMethod(
        socket, [weak] { drain(weak); }, Qt::QueuedConnection);
  }

  void send(std::string_view bytes) override {
    QSslSocket* socket = shared_->socket;
    if (socket == nullptr || shared_->ended || socket->state() != QAbstractSocket::ConnectedState) {
      return;
    }
    // What waits to be encrypted and what waits, encrypted, for the network.
    const qint64 queued = socket->bytesToWrite() + socket->encryptedBytesToWrite();
    if (queued + static_cast<qint64>(bytes.size()) > PskTlsListener::maxQueuedBytes) {
      cancel();
      return;
    }
    socket->write(bytes.data(), static_cast<qint64>(bytes.size()));
    // Out at once, not on the loop's next turn: an answer sent just before the app ends is not
    // lost with the loop.
    socket->flush();
  }

  void pauseReading() override { shared_->paused = true; }
  std::string address() const override { return address_; }

  void resumeReading() override {
    if (!shared_->paused) {
      return;
    }
    shared_->paused = false;
    if (QSslSocket* socket = shared_->socket) {
      const std::weak_ptr<Shared> weak = shared_;
      QMetaObject::invokeMethod(
          socket, [weak] { drain(weak); }, Qt::QueuedConnection);
    }
  }

  void cancel() override {
    if (shared_->ended) {
      return;
    }
    shared_->ended = true;
    QSslSocket* socket = shared_->socket;
    QObject::disconnect(socket, nullptr, socket, nullptr); // only our own hooks
    socket->abort();
    const std::weak_ptr<Shared> weak = shared_;
    QMetaObject::invokeMethod(
        socket,
        [weak] {
          if (const auto shared = weak.lock(); shared && shared->onEnded) {
            shared->onEnded();
          }
        },
        Qt::QueuedConnection);
  }

private:
  struct Shared {
    QPointer<QSslSocket> socket;
    std::function<void(Receipt)> onReceive;
    std::function<void()> onEnded;
    bool ended = false;
    bool paused = false;
  };

  static void deliver(const std::weak_ptr<Shared>& weak, Receipt receipt) {
    if (const auto shared = weak.lock(); shared && !shared->ended && shared->onReceive) {
      shared->onReceive(std::move(receipt));
    }
  }

  static void drain(const std::weak_ptr<Shared>& weak) {
    for (;;) {
      const auto shared = weak.lock();
      if (!shared || shared->ended || shared->paused || !shared->socket ||
          shared->socket->bytesAvailable() <= 0) {
        return;
      }
      const QByteArray chunk = shared->socket->read(PskTlsListener::readSize);
      if (chunk.isEmpty()) {
        return;
      }
      deliver(weak, {chunk.toStdString(), Receipt::Kind::bytes});
    }
  }

  std::shared_ptr<Shared> shared_;
  std::string address_;
};

// QSslServer that takes connections accepted elsewhere. QTcpServer's own accept loop counts
// unfinished handshakes against its pending-connection limit and, once that is reached, stops
// accepting until one of them times out; and it retries at once, for ever, an accept that failed
// for want of descriptors. So the listener accepts by itself and hands each descriptor here.
class RelayServer final : public QSslServer {
public:
  // Starts the TLS handshake on an accepted descriptor; returns the socket made for it (a child
  // of the server until the handshake is done), or null, with the descriptor closed, when Qt
  // refused it.
  QSslSocket* take(qintptr descriptor) {
    QSslServer::incomingConnection(descriptor);
    // QSslServer makes the socket as its newest child, and keeps it even when it failed.
    const QObjectList& made = children();
    auto* socket = made.isEmpty() ? nullptr : qobject_cast<QSslSocket*>(made.constLast());
    if (socket != nullptr && socket->socketDescriptor() == descriptor) {
      return socket;
    }
    if (socket != nullptr && socket->socketDescriptor() < 0) {
      socket->deleteLater();
    }
    ::close(static_cast<int>(descriptor));
    return nullptr;
  }

  // Keeps QTcpServer from accepting: its notifier off, and should anything turn it on again, a
  // pending-connection limit that stops it before its first accept.
  void holdOwnAccepting() {
    setMaxPendingConnections(0);
    if (isListening()) {
      pauseAccepting();
    }
  }
};

QSslConfiguration pskConfiguration() {
  QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
  configuration.setProtocol(QSsl::TlsV1_2);
  configuration.setCiphers({QSslCipher(PskTlsListener::cipherName)});
  configuration.setPeerVerifyMode(QSslSocket::VerifyNone);
  return configuration;
}

} // namespace

bool enableKeepAlive(qintptr socketDescriptor, int idleSeconds) {
  const int on = 1;
  const auto fd = static_cast<int>(socketDescriptor);
  return ::setsockopt(fd, SOL_SOCKET, SO_KEEPALIVE, &on, sizeof on) == 0 &&
         ::setsockopt(fd, IPPROTO_TCP, TCP_KEEPIDLE, &idleSeconds, sizeof idleSeconds) == 0;
}

struct PskTlsListener::State {
  QByteArray key;
  QByteArray identity;
  QHostAddress address;
  RelayServer server;
  std::function<void(std::unique_ptr<RelayConnection>)> onConnection;
  std::function<void()> onFailed;

  std::shared_ptr<ConnectionBudget> budget;
  // Readiness of the listening socket: a connection waits to be accepted.
  std::unique_ptr<QSocketNotifier> incoming;
  // Handshakes under way, within their bounds.
  PendingHandshakes handshakes;
  // Accepting failed for want of descriptors or memory: it waits, longer each time in a row.
  QTimer backoff;
  int backoffMs = 0;

  // Accepts what waits, up to maxAcceptsPerTurn: the rest waits for the next turn of the event
  // loop, so that a flood of connections never keeps the loop from everything else.
  void acceptWaiting();
  void accepted(QSslSocket* socket);
  void backOff();
  // Accepts again when neither a back-off runs nor the budget is spent.
  void resumeAccepting();
};

void PskTlsListener::State::acceptWaiting() {
  const int listening = static_cast<int>(server.socketDescriptor());
  for (int count = 0; count < PskTlsListener::maxAcceptsPerTurn; ++count) {
    if (budget->full()) {
      // The budget's notice of a freed place resumes.
      incoming->setEnabled(false);
      return;
    }
    const int descriptor = ::accept4(listening, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
    if (descriptor < 0) {
      switch (errno) {
      case EINTR:
      case ECONNABORTED:
        continue;
      case EAGAIN:
        return;
      case EMFILE:
      case ENFILE:
      case ENOBUFS:
      case ENOMEM:
        backOff();
        return;
      default:
        incoming->setEnabled(false);
        if (onFailed) {
          onFailed();
        }
        return;
      }
    }
    backoffMs = 0;
    if (QSslSocket* socket = server.take(descriptor)) {
      accepted(socket);
    }
  }
}

void PskTlsListener::State::accepted(QSslSocket* socket) {
  budget->admit(*socket);
  QObject::connect(socket, &QObject::destroyed, &server,
                   [this, socket] { handshakes.remove(socket); });
  for (const PendingHandshakes::Id id : handshakes.add(
           socket, connectionSource(socket->peerAddress()), PendingHandshakes::Clock::now())) {
    // Every id here is a socket that is still alive (a destroyed one is removed at once), this
    // one among them when only known sources' handshakes are under way.
    auto* dropped = static_cast<QSslSocket*>(const_cast<void*>(id));
    dropped->abort();
    dropped->deleteLater();
  }
}

void PskTlsListener::State::backOff() {
  // Out of descriptors (EMFILE, ENFILE) or memory. Trying again at once would spin on the
  // failing call; trying again a little later serves the connection soon after descriptors
  // are free.
  incoming->setEnabled(false);
  backoffMs = std::clamp(backoffMs * 2, PskTlsListener::minAcceptBackoffMs,
                         PskTlsListener::maxAcceptBackoffMs);
  backoff.start(backoffMs);
}

void PskTlsListener::State::resumeAccepting() {
  if (incoming && !backoff.isActive() && !budget->full()) {
    incoming->setEnabled(true);
  }
}

PskTlsListener::PskTlsListener(tessel::Bytes key, std::string identity, QHostAddress address,
                               int handshakeDeadlineMs, std::shared_ptr<ConnectionBudget> budget)
    : state_(std::make_unique<State>()) {
  state_->budget = budget ? std::move(budget) : std::make_shared<ConnectionBudget>();
  state_->key =
      QByteArray(reinterpret_cast<const char*>(key.data()), static_cast<qsizetype>(key.size()));
  state_->identity = QByteArray::fromStdString(identity);
  state_->address = std::move(address);
  state_->server.setHandshakeTimeout(handshakeDeadlineMs);
  state_->server.holdOwnAccepting();
  state_->backoff.setSingleShot(true);
  QObject::connect(&state_->backoff, &QTimer::timeout, &state_->server,
                   [state = state_.get()] { state->resumeAccepting(); });
}

PskTlsListener::~PskTlsListener() {
  cancel();
}

bool PskTlsListener::start(std::function<void(std::unique_ptr<RelayConnection>)> onConnection,
                           std::function<void()> onFailed) {
  const QSslConfiguration configuration = pskConfiguration();
  if (configuration.ciphers().isEmpty() || configuration.ciphers().front().isNull()) {
    return false; // this TLS library does not offer the suite
  }
  State& state = *state_;
  RelayServer& server = state.server;
  server.setSslConfiguration(configuration);

  // A wrong identity gets no key, and the handshake fails.
  QObject::connect(&server, &QSslServer::preSharedKeyAuthenticationRequired, &server,
                   [&state](QSslSocket*, QSslPreSharedKeyAuthenticator* authenticator) {
                     if (authenticator->identity() == state.identity) {
                       authenticator->setPreSharedKey(state.key);
                     }
                   });
  QObject::connect(&server, &QTcpServer::pendingConnectionAvailable, &server, [&state] {
    while (QTcpSocket* pending = state.server.nextPendingConnection()) {
      state.handshakes.finished(pending);
      auto* socket = qobject_cast<QSslSocket*>(pending);
      if (socket == nullptr || !state.onConnection) {
        pending->deleteLater();
        continue;
      }
      // The connection outlives this listener across restarts.
      socket->setParent(nullptr);
      enableKeepAlive(socket->socketDescriptor(), keepAliveIdleSeconds);
      state.onConnection(std::make_unique<TlsConnection>(socket));
    }
    // Taking a pending connection turns QTcpServer's own accepting back on.
    state.server.holdOwnAccepting();
  });

  server.setListenBacklogSize(listenBacklog);
  if (!server.listen(state.address, 0)) {
    QObject::disconnect(&server, nullptr, nullptr, nullptr);
    return false;
  }
  server.holdOwnAccepting();
  state.incoming =
      std::make_unique<QSocketNotifier>(server.socketDescriptor(), QSocketNotifier::Read);
  QObject::connect(state.incoming.get(), &QSocketNotifier::activated, &server,
                   [&state] { state.acceptWaiting(); });
  state.budget->onPlaceFreed = [&state] { state.resumeAccepting(); };
  state.onConnection = std::move(onConnection);
  state.onFailed = std::move(onFailed);
  return true;
}

std::uint16_t PskTlsListener::port() const {
  return state_->server.serverPort();
}

void PskTlsListener::cancel() {
  state_->onConnection = nullptr;
  state_->onFailed = nullptr;
  state_->backoff.stop();
  state_->incoming.reset();
  state_->budget->onPlaceFreed = nullptr;
  QObject::disconnect(&state_->server, nullptr, nullptr, nullptr);
  state_->server.close();
}

PskTlsListenerFactory::PskTlsListenerFactory(QHostAddress address, int handshakeDeadlineMs)
    : address_(std::move(address)), handshakeDeadlineMs_(handshakeDeadlineMs),
      budget_(std::make_shared<ConnectionBudget>()) {}

std::unique_ptr<RelayListener> PskTlsListenerFactory::make(const tessel::Bytes& key,
                                                           std::string_view identity) {
  return std::make_unique<PskTlsListener>(key, std::string(identity), address_,
                                          handshakeDeadlineMs_, budget_);
}

} // namespace quillon
