#pragma once
// Real TLS-PSK clients for the relay's loopback tests: `openssl s_client` in a process, and
// Qt's own TLS socket.

#include <QByteArray>
#include <QHostAddress>
#include <QProcess>
#include <QSslSocket>
#include <QStringList>
#include <memory>
#include <string>

#include "TesselCore/base/Bytes.h"

namespace quillon::fake {

// How long a wait gives the desktop and the peers by default. Generous, because the tests share
// slow and loaded machines; a wait that succeeds returns as soon as its condition holds.
inline constexpr int patientWaitMs = 30'000;

// The relay's TLS parameters as a client offers them, overridable for the cases that must fail.
struct PskOffer {
  tessel::Bytes key;
  std::string identity = "pennard-relay";
  QStringList protocolArguments = {"-tls1_2", "-cipher", "PSK-AES128-GCM-SHA256"};
};

// openssl s_client connected to 127.0.0.1:port with a pre-shared key.
class OpenSslClient {
public:
  OpenSslClient(std::uint16_t port, const PskOffer& offer);
  ~OpenSslClient();

  void sendLine(const std::string& line);
  void sendRaw(const QByteArray& bytes);
  // Waits until the output holds `text`; false when it did not come within the timeout.
  bool waitForOutput(const std::string& text, int timeoutMs = patientWaitMs);
  // Waits until the client has exited; false when it is still running at the timeout.
  bool waitForExit(int timeoutMs = patientWaitMs);
  QByteArray output() const { return output_; }

private:
  QProcess process_;
  QByteArray output_;
};

// A Qt TLS socket set up with the relay's parameters, connecting to 127.0.0.1:port from `from`
// (any address of the loopback network, 127.0.0.1 when null), as a phone of that address.
std::unique_ptr<QSslSocket> connectPskSocket(std::uint16_t port, const tessel::Bytes& key,
                                             const QHostAddress& from = {});

// Runs the event loop, deferred deletions included, until the condition holds; false at the
// timeout.
bool waitFor(const std::function<bool()>& condition, int timeoutMs = patientWaitMs);

} // namespace quillon::fake
