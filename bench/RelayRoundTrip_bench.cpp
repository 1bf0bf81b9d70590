// Text → ack round trips over loopback TLS-PSK: the relay model with a no-op inserter, against
// the floor of a bare echo over the same listener and TLS parameters, in the same run.
// One client, one message in flight; prints p50, p99 and messages per second for both.

#include <QCoreApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <vector>

#include "Quillon/RelayModel/RelayModel.h"
#include "Quillon/platform/linux/PskTlsListener.h"
#include "Quillon/testing/Fakes.h"
#include "Quillon/testing/TlsClients.h"

namespace {

using namespace quillon;

constexpr int messageCount = 10'000;
constexpr int warmUpCount = 200;

struct Figures {
  double p50Micros = 0;
  double p99Micros = 0;
  double messagesPerSecond = 0;
};

// Sends `count` text lines one at a time, each after the previous answer line arrived.
Figures measure(std::uint16_t port, const tessel::Bytes& key, int count) {
  auto socket = fake::connectPskSocket(port, key);
  // Client and server share this thread, so the handshake must run on the event loop.
  if (!fake::waitFor([&] { return socket->isEncrypted(); })) {
    std::fprintf(stderr, "handshake failed\n");
    std::exit(1);
  }
  QByteArray pending;
  const auto roundTrip = [&](int id) {
    socket->write(QByteArray("{\"k\":\"text\",\"id\":") + QByteArray::number(id) +
                  ",\"text\":\"こんにちは\"}\n");
    while (!pending.contains('\n')) {
      QCoreApplication::processEvents(QEventLoop::AllEvents);
      pending += socket->readAll();
    }
    pending.remove(0, pending.indexOf('\n') + 1);
  };
  for (int id = 0; id < warmUpCount; ++id) {
    roundTrip(id);
  }
  std::vector<double> micros;
  micros.reserve(static_cast<std::size_t>(count));
  QElapsedTimer total;
  total.start();
  for (int id = 0; id < count; ++id) {
    QElapsedTimer one;
    one.start();
    roundTrip(id);
    micros.push_back(static_cast<double>(one.nsecsElapsed()) / 1000.0);
  }
  const double seconds = static_cast<double>(total.nsecsElapsed()) / 1e9;
  std::sort(micros.begin(), micros.end());
  return {micros[micros.size() / 2], micros[micros.size() * 99 / 100], count / seconds};
}

void print(const char* name, const Figures& figures) {
  std::printf("%-28s p50 %8.1f us   p99 %8.1f us   %9.0f msgs/s\n", name, figures.p50Micros,
              figures.p99Micros, figures.messagesPerSecond);
}

} // namespace

int main(int argc, char** argv) {
  QCoreApplication application(argc, argv);
  const tessel::Bytes key(32, 0x5A);

  // The floor: the same listener echoing every byte back, no framing, no model.
  PskTlsListener echo(key, "pennard-relay", QHostAddress::LocalHost);
  std::vector<std::unique_ptr<RelayConnection>> echoConnections;
  echo.start(
      [&](std::unique_ptr<RelayConnection> connection) {
        RelayConnection* raw = connection.get();
        raw->start([raw](RelayConnection::Receipt receipt) { raw->send(receipt.bytes); }, [] {});
        echoConnections.push_back(std::move(connection));
      },
      [] {});
  const Figures floor = measure(echo.port(), key, messageCount);

  // The relay: model, peer, framing, JSON, readiness check and a no-op insertion per message.
  fake::FakeRelayServices fakes;
  fakes.key = key;
  RelayModel model(fakes.take(std::make_unique<PskTlsListenerFactory>(QHostAddress::LocalHost)));
  fakes.watcher->verdict = true;
  fakes.watcher->check();
  fakes.inserter->record = false;
  const Figures relay = measure(fakes.advertiser->advertisements.back().port, key, messageCount);

  std::printf("%d round trips on one loopback TLS-PSK connection\n", messageCount);
  print("bare TLS-PSK echo (floor)", floor);
  print("relay text -> ack", relay);
  std::printf("relay / floor: p50 %.2fx, throughput %.2fx\n", relay.p50Micros / floor.p50Micros,
              floor.messagesPerSecond / relay.messagesPerSecond);
  return 0;
}
