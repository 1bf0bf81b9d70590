/*
 * Connects to a local TLS port with a pre-shared key, either through an openssl child process or
 * through a QSslSocket in this process. Both make progress on the calling thread's event loop,
 * which waitFor runs while it checks a condition. A caller therefore sends or connects first and
 * then waits; output_ grows as those events are handled.
 */
#include "Quillon/testing/TlsClients.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QSslCipher>
#include <QSslConfiguration>
#include <QSslPreSharedKeyAuthenticator>
#include <QThread>

namespace quillon::fake {

OpenSslClient::OpenSslClient(std::uint16_t port, const PskOffer& offer) {
  const QByteArray keyHex = QByteArray(reinterpret_cast<const char*>(offer.key.data()),
                                       static_cast<qsizetype>(offer.key.size()))
                                .toHex();
  // -quiet keeps session details out of the output, but also makes s_client ignore the end of its
  // input; -no_ign_eof after it undoes that second effect.
  QStringList arguments = {"s_client",
                           "-connect",
                           QString("127.0.0.1:%1").arg(port),
                           "-psk",
                           QString::fromLatin1(keyHex),
                           "-psk_identity",
                           QString::fromStdString(offer.identity),
                           "-quiet",
                           "-no_ign_eof"};
  arguments += offer.protocolArguments;
  QObject::connect(&process_, &QProcess::readyReadStandardOutput,
                   [this] { output_ += process_.readAllStandardOutput(); });
  process_.setProcessChannelMode(QProcess::SeparateChannels);
  process_.start("openssl", arguments);
  process_.waitForStarted();
}

OpenSslClient::~OpenSslClient() {
  if (process_.state() != QProcess::NotRunning) {
    process_.kill();
    process_.waitForFinished();
  }
}

void OpenSslClient::sendLine(const std::string& line) {
  process_.write(QByteArray::fromStdString(line + "\n"));
}

void OpenSslClient::sendRaw(const QByteArray& bytes) {
  process_.write(bytes);
}

// Nothing is consumed, so text that arrived before the call matches too. To wait for a repeated
// answer, count its occurrences instead.
bool OpenSslClient::waitForOutput(const std::string& text, int timeoutMs) {
  return waitFor([&] { return output_.contains(QByteArray::fromStdString(text)); }, timeoutMs);
}

bool OpenSslClient::waitForExit(int timeoutMs) {
  return waitFor([&] { return process_.state() == QProcess::NotRunning; }, timeoutMs);
}

std::unique_ptr<QSslSocket> connectPskSocket(std::uint16_t port, const tessel::Bytes& key,
                                             const QHostAddress& from) {
  auto socket = std::make_unique<QSslSocket>();
  QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
  configuration.setProtocol(QSsl::TlsV1_2);
  // This suite belongs to TLS 1.2, hence the fixed protocol. It authenticates by the key alone, so
  // there is no certificate to verify.
  configuration.setCiphers({QSslCipher("PSK-AES128-GCM-SHA256")});
  configuration.setPeerVerifyMode(QSslSocket::VerifyNone);
  socket->setSslConfiguration(configuration);
  const QByteArray keyBytes(reinterpret_cast<const char*>(key.data()),
                            static_cast<qsizetype>(key.size()));
  // The handshake asks for the key only after this function has returned, so the handler holds its
  // own copy.
  QObject::connect(socket.get(), &QSslSocket::preSharedKeyAuthenticationRequired,
                   [keyBytes](QSslPreSharedKeyAuthenticator* authenticator) {
                     authenticator->setIdentity("pennard-relay");
                     authenticator->setPreSharedKey(keyBytes);
                   });
  if (!from.isNull()) {
    socket->bind(from);
  }
  socket->connectToHostEncrypted("127.0.0.1", port);
  return socket;
}

// The condition is checked before the deadline, so one that already holds succeeds even with a
// timeout of 0. It may be called many times and has to bear that.
bool waitFor(const std::function<bool()>& condition, int timeoutMs) {
  QDeadlineTimer deadline(timeoutMs);
  while (!condition()) {
    if (deadline.hasExpired()) {
      return false;
    }
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    // Objects whose deletion was deferred go as they would in the app's running loop, which
    // processEvents alone never does for them.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // processEvents returns at once when nothing is pending; without this pause the loop would
    // keep a processor busy.
    QThread::msleep(1);
  }
  return true;
}

} // namespace quillon::fake
