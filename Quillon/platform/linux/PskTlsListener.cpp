#include "Quillon/platform/linux/PskTlsListener.h"

#include <QPointer>
#include <QSslCipher>
#include <QSslConfiguration>
#include <QSslPreSharedKeyAuthenticator>
#include <QSslServer>
#include <QSslSocket>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>

namespace quillon {
namespace {

// One encrypted connection. Its call-backs are delivered on the event loop and never after the
// connection is destroyed; the end is always reported asynchronously, so the owner may destroy
// the connection from inside it.
class TlsConnection final : public RelayConnection {
public:
  explicit TlsConnection(QSslSocket* socket) : shared_(std::make_shared<Shared>()) {
    shared_->socket = socket;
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
      deliver(weak, {{}, true, false});
    });
    QObject::connect(socket, &QAbstractSocket::errorOccurred, socket,
                     [weak](QAbstractSocket::SocketError error) {
                       // A closed stream is reported through `disconnected` as its end.
                       if (error != QAbstractSocket::RemoteHostClosedError) {
                         deliver(weak, {{}, false, true});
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
  };

  static void deliver(const std::weak_ptr<Shared>& weak, Receipt receipt) {
    if (const auto shared = weak.lock(); shared && !shared->ended && shared->onReceive) {
      shared->onReceive(std::move(receipt));
    }
  }

  static void drain(const std::weak_ptr<Shared>& weak) {
    for (;;) {
      const auto shared = weak.lock();
      if (!shared || shared->ended || !shared->socket || shared->socket->bytesAvailable() <= 0) {
        return;
      }
      const QByteArray chunk = shared->socket->read(PskTlsListener::readSize);
      if (chunk.isEmpty()) {
        return;
      }
      deliver(weak, {chunk.toStdString(), false, false});
    }
  }

  std::shared_ptr<Shared> shared_;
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
  QSslServer server;
  std::function<void(std::unique_ptr<RelayConnection>)> onConnection;
  std::function<void()> onFailed;
};

PskTlsListener::PskTlsListener(tessel::Bytes key, std::string identity, QHostAddress address,
                               int handshakeDeadlineMs)
    : state_(std::make_unique<State>()) {
  state_->key =
      QByteArray(reinterpret_cast<const char*>(key.data()), static_cast<qsizetype>(key.size()));
  state_->identity = QByteArray::fromStdString(identity);
  state_->address = std::move(address);
  state_->server.setHandshakeTimeout(handshakeDeadlineMs);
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
  QSslServer& server = state.server;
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
  });
  QObject::connect(&server, &QTcpServer::acceptError, &server, [&state] {
    if (state.onFailed) {
      state.onFailed();
    }
  });

  if (!server.listen(state.address, 0)) {
    QObject::disconnect(&server, nullptr, nullptr, nullptr);
    return false;
  }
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
  QObject::disconnect(&state_->server, nullptr, nullptr, nullptr);
  state_->server.close();
}

std::unique_ptr<RelayListener> PskTlsListenerFactory::make(const tessel::Bytes& key,
                                                           std::string_view identity) {
  return std::make_unique<PskTlsListener>(key, std::string(identity), address_,
                                          handshakeDeadlineMs_);
}

} // namespace quillon
