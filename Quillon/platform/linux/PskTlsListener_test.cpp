#include "Quillon/platform/linux/PskTlsListener.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTcpServer>
#include <QTcpSocket>
#include <chrono>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include "Quillon/RelayModel/RelayModel.h"
#include "Quillon/testing/Fakes.h"
#include "Quillon/testing/TlsClients.h"

namespace quillon {
namespace {

using namespace fake;

const std::string stateTrue = "{\"k\":\"state\",\"ready\":true}";
const std::string stateFalse = "{\"k\":\"state\",\"ready\":false}";

// A relay model on a real TLS listener on loopback, everything else faked.
class PskTlsRelayTest : public testing::Test {
protected:
  PskTlsRelayTest() {
    ensureCoreApplication();
    fakes.key = tessel::Bytes(32);
    for (std::size_t index = 0; index < fakes.key.size(); ++index) {
      fakes.key[index] = static_cast<std::uint8_t>(index * 7 + 1);
    }
    model = std::make_unique<RelayModel>(
        fakes.take(std::make_unique<PskTlsListenerFactory>(QHostAddress::LocalHost)));
    QObject::connect(model.get(), &RelayModel::connectedChanged,
                     [this](int connected) { mostConnected = std::max(mostConnected, connected); });
  }

  std::uint16_t port() const { return fakes.advertiser->advertisements.back().port; }

  void becomeReady(bool verdict) {
    fakes.watcher->verdict = verdict;
    fakes.watcher->check();
  }

  FakeRelayServices fakes;
  std::unique_ptr<RelayModel> model;
  int mostConnected = 0;
};

TEST_F(PskTlsRelayTest, OpenSslClientExchangesHelloStateAndTextAck) {
  ASSERT_TRUE(model->isListening());
  OpenSslClient phone(port(), {fakes.key});
  ASSERT_TRUE(waitFor([&] { return model->connected() == 1; })) << phone.output().toStdString();

  phone.sendLine(R"({"k":"hello","v":1})");
  ASSERT_TRUE(phone.waitForOutput(stateFalse));

  becomeReady(true);
  ASSERT_TRUE(phone.waitForOutput(stateTrue));
  phone.sendLine(R"({"k":"text","id":41,"text":"日本語😀"})");
  ASSERT_TRUE(phone.waitForOutput(R"({"id":41,"k":"ack"})"));
  EXPECT_EQ(fakes.inserter->insertedViaAccessibility, std::vector<std::string>{"日本語😀"});
}

TEST_F(PskTlsRelayTest, ClientsWithoutTheRightParametersNeverCountAsConnected) {
  tessel::Bytes wrongKey = fakes.key;
  wrongKey[0] ^= 0xFF;
  const struct {
    const char* name;
    PskOffer offer;
  } cases[] = {
      {"wrong key", {wrongKey}},
      {"wrong identity", {fakes.key, "someone-else"}},
      {"TLS 1.3", {fakes.key, "pennard-relay", {"-tls1_3"}}},
      {"another suite",
       {fakes.key, "pennard-relay", {"-tls1_2", "-cipher", "PSK-AES256-GCM-SHA384"}}},
      {"no pre-shared key suite",
       {fakes.key, "pennard-relay", {"-tls1_2", "-cipher", "AES128-GCM-SHA256"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    OpenSslClient intruder(port(), c.offer);
    intruder.sendLine(R"({"k":"hello","v":1})");
    EXPECT_TRUE(intruder.waitForExit());
    EXPECT_FALSE(intruder.output().contains("state"));
  }
  EXPECT_EQ(mostConnected, 0);
}

// TCP connections to the relay that never start a handshake, from other addresses of the
// loopback network (127.0.0.2 and up, `perAddress` from each), as another computer on the
// network could open them; with `reconnect`, each connects again as soon as it is dropped.
class Intruders {
public:
  Intruders(std::uint16_t port, int count, int perAddress, bool reconnect)
      : port_(port), reconnect_(reconnect) {
    for (int index = 0; index < count; ++index) {
      const auto address = QHostAddress(QHostAddress(QStringLiteral("127.0.0.2")).toIPv4Address() +
                                        static_cast<quint32>(index / perAddress));
      auto socket = std::make_unique<QTcpSocket>();
      QTcpSocket* raw = socket.get();
      QObject::connect(raw, &QAbstractSocket::disconnected, raw, [this, raw, address] {
        if (reconnect_) {
          QMetaObject::invokeMethod(
              raw, [this, raw, address] { open(*raw, address); }, Qt::QueuedConnection);
        }
      });
      open(*raw, address);
      sockets_.push_back(std::move(socket));
    }
  }

  // How many are connected now.
  int connected() const {
    return static_cast<int>(std::count_if(sockets_.begin(), sockets_.end(), [](const auto& socket) {
      return socket->state() == QAbstractSocket::ConnectedState;
    }));
  }
  int reconnections() const { return reconnections_; }

private:
  void open(QTcpSocket& socket, const QHostAddress& address) {
    socket.abort();
    ++reconnections_;
    if (socket.bind(address)) {
      socket.connectToHost(QHostAddress(QHostAddress::LocalHost), port_);
    }
  }

  std::uint16_t port_;
  bool reconnect_;
  int reconnections_ = 0;
  std::vector<std::unique_ptr<QTcpSocket>> sockets_;
};

TEST_F(PskTlsRelayTest, ConnectionsThatNeverHandshakeDoNotKeepAPhoneOut) {
  const struct {
    const char* name;
    int count;
    int perAddress;
    bool reconnect;
  } cases[] = {
      {"30 idle from one address", 30, 30, false},
      {"100 reconnecting from one address", 100, 100, true},
      {"400 idle from 100 addresses", 400, 4, false},
      {"200 reconnecting from 200 addresses", 200, 1, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Intruders intruders(port(), c.count, c.perAddress, c.reconnect);
    // All of them have reached the relay (or been turned away and come back) before the phone.
    ASSERT_TRUE(waitFor([&] { return intruders.reconnections() >= c.count; }));
    // A moment for the relay to take them in and the reconnecting ones to get going.
    waitFor([] { return false; }, 200);

    QElapsedTimer served;
    served.start();
    auto phone = connectPskSocket(port(), fakes.key);
    QByteArray received;
    QObject::connect(phone.get(), &QIODevice::readyRead, [&] { received += phone->readAll(); });
    phone->write(R"({"k":"hello","v":1})"
                 "\n");
    // Kept out, the phone would wait for the intruders' handshake deadline (ten seconds); a
    // loaded machine may take a while to serve it even when it is let in.
    EXPECT_TRUE(waitFor([&] { return received.contains(stateFalse.c_str()); },
                        PskTlsListener::defaultHandshakeDeadlineMs / 3))
        << "no answer after " << served.elapsed() << " ms";
    phone.reset();
    ASSERT_TRUE(waitFor([&] { return model->connected() == 0; }));
  }
}

// The first message of a phone's TLS handshake (its ClientHello record), as a phone sends it.
QByteArray phonesFirstMessage() {
  QTcpServer recorder;
  if (!recorder.listen(QHostAddress::LocalHost)) {
    return {};
  }
  const auto phone = connectPskSocket(recorder.serverPort(), tessel::Bytes(32));
  QTcpSocket* received = nullptr;
  QByteArray message;
  // A TLS record: type, version (2 bytes), length (2 bytes), then as many bytes.
  constexpr qsizetype recordHeader = 5;
  waitFor([&] {
    if (received == nullptr) {
      received = recorder.nextPendingConnection();
    }
    if (received != nullptr) {
      message += received->readAll();
    }
    return message.size() >= recordHeader &&
           message.size() >= recordHeader + ((static_cast<quint8>(message[3]) << 8) |
                                             static_cast<quint8>(message[4]));
  });
  return message;
}

// A stranger without the key, in a process of its own, who opens `perSecond` connections a
// second to the relay, from 127.0.0.2 and up (`addresses` of them, in turn), sends `greeting` on
// each and then nothing, and keeps up to `held` of them open: the oldest is closed for each new
// one past that.
class StallingStranger {
public:
  struct Plan {
    int addresses = 1;
    int perSecond = 1;
    int held = 1;
  };

  StallingStranger(std::uint16_t port, Plan plan, const QByteArray& greeting) {
    pid_ = ::fork();
    if (pid_ == 0) {
      run(port, plan, greeting);
    }
  }
  ~StallingStranger() {
    if (pid_ > 0) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
  }
  StallingStranger(const StallingStranger&) = delete;
  StallingStranger& operator=(const StallingStranger&) = delete;

  bool started() const { return pid_ > 0; }

private:
  // The child: system calls only, on memory allocated before its loop.
  [[noreturn]] static void run(std::uint16_t port, Plan plan, const QByteArray& greeting) {
    std::vector<pollfd> connections(static_cast<std::size_t>(plan.held), pollfd{-1, 0, 0});
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(port);
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const auto interval = std::chrono::nanoseconds(std::chrono::seconds(1)) / plan.perSecond;
    auto nextOpen = std::chrono::steady_clock::now();
    for (std::uint32_t opened = 0;; ++opened) {
      pollfd& slot = connections[opened % connections.size()];
      if (slot.fd >= 0) {
        ::close(slot.fd);
      }
      slot = {::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0), POLLOUT, 0};
      sockaddr_in from{};
      from.sin_family = AF_INET;
      from.sin_addr.s_addr =
          htonl(INADDR_LOOPBACK + 1 + opened % static_cast<std::uint32_t>(plan.addresses));
      // Not checked: a connection that could not be made fails, as one the relay drops.
      (void)::bind(slot.fd, reinterpret_cast<const sockaddr*>(&from), sizeof from);
      // Under way (non-blocking): it is up once the descriptor is writable.
      (void)::connect(slot.fd, reinterpret_cast<const sockaddr*>(&to), sizeof to);
      nextOpen += interval;
      // Until the next one is due: the greeting goes out on each connection once it is up.
      for (auto now = std::chrono::steady_clock::now(); now < nextOpen;
           now = std::chrono::steady_clock::now()) {
        const auto wait = std::chrono::ceil<std::chrono::milliseconds>(nextOpen - now);
        if (::poll(connections.data(), connections.size(), static_cast<int>(wait.count())) <= 0) {
          continue;
        }
        for (pollfd& connection : connections) {
          if ((connection.revents & POLLOUT) != 0) {
            ::send(connection.fd, greeting.constData(), static_cast<std::size_t>(greeting.size()),
                   MSG_NOSIGNAL);
          }
          if (connection.revents != 0) {
            // Sent, dropped or failed: nothing more to do with it until its slot's turn.
            connection.events = 0;
          }
        }
      }
    }
  }

  pid_t pid_ = -1;
};

// A stranger who opens connections from many addresses, sends each handshake's first message
// and stalls holds up no phone that comes meanwhile, also one that the relay has never seen:
// its handshake is never the one dropped, and it is answered in a few milliseconds (in the
// release build; a loaded machine under the sanitizers takes longer, so the bound here only
// tells a phone let in from one kept out).
TEST_F(PskTlsRelayTest, StalledHandshakesFromManyAddressesHoldNoPhoneUp) {
  const QByteArray clientHello = phonesFirstMessage();
  ASSERT_FALSE(clientHello.isEmpty());
  const struct {
    const char* name = nullptr;
    StallingStranger::Plan plan;
  } cases[] = {
      {"16 addresses", {.addresses = 16, .perSecond = 100, .held = 1000}},
      {"200 addresses", {.addresses = 200, .perSecond = 100, .held = 1000}},
  };
  constexpr int phoneConnections = 5;
  // Each from an address of its own that the relay has not served before.
  quint32 phoneAddress = QHostAddress(QStringLiteral("127.2.0.1")).toIPv4Address();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const StallingStranger stranger(port(), c.plan, clientHello);
    ASSERT_TRUE(stranger.started());
    // The stranger holds the relay's handshakes, and has come from each of its addresses,
    // before the phone comes.
    constexpr int settleMs = 500;
    waitFor([] { return false; }, settleMs + 1000 * c.plan.addresses / c.plan.perSecond);
    for (int attempt = 0; attempt < phoneConnections; ++attempt) {
      const QHostAddress from(phoneAddress++);
      QElapsedTimer served;
      served.start();
      auto phone = connectPskSocket(port(), fakes.key, from);
      QByteArray received;
      QObject::connect(phone.get(), &QIODevice::readyRead, [&] { received += phone->readAll(); });
      phone->write(R"({"k":"hello","v":1})"
                   "\n");
      // A phone that the relay drops (it resets the connection) has no answer at once.
      waitFor(
          [&] {
            return received.contains(stateFalse.c_str()) ||
                   phone->state() == QAbstractSocket::UnconnectedState;
          },
          PskTlsListener::defaultHandshakeDeadlineMs / 3);
      ASSERT_TRUE(received.contains(stateFalse.c_str()))
          << "attempt " << attempt << " from " << from.toString().toStdString() << ": "
          << (phone->state() == QAbstractSocket::UnconnectedState ? "dropped" : "no answer")
          << " after " << served.elapsed() << " ms";
    }
  }
}

// The process's open-file limit lowered for one test, and put back.
class LoweredDescriptorLimit {
public:
  explicit LoweredDescriptorLimit(rlim_t soft) {
    ::getrlimit(RLIMIT_NOFILE, &saved_);
    rlimit lowered = saved_;
    lowered.rlim_cur = std::min(soft, saved_.rlim_max);
    ::setrlimit(RLIMIT_NOFILE, &lowered);
  }
  ~LoweredDescriptorLimit() { ::setrlimit(RLIMIT_NOFILE, &saved_); }
  LoweredDescriptorLimit(const LoweredDescriptorLimit&) = delete;
  LoweredDescriptorLimit& operator=(const LoweredDescriptorLimit&) = delete;

private:
  rlimit saved_{};
};

// CPU seconds this process has used.
double cpuSeconds() {
  rusage usage{};
  ::getrusage(RUSAGE_SELF, &usage);
  const auto seconds = [](const timeval& time) {
    return static_cast<double>(time.tv_sec) + static_cast<double>(time.tv_usec) / 1e6;
  };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

TEST_F(PskTlsRelayTest, AfterDescriptorsRanOutThePhoneIsServedOnceTheyAreFree) {
  // A phone that says hello; the relay's answer shows that it was served.
  struct Phone {
    std::unique_ptr<QSslSocket> socket;
    QByteArray received;
    bool served() const { return received.contains(stateFalse.c_str()); }
  };
  const auto sayHello = [this](Phone& phone) {
    phone.socket = connectPskSocket(port(), fakes.key);
    QObject::connect(phone.socket.get(), &QIODevice::readyRead,
                     [&phone] { phone.received += phone.socket->readAll(); });
    phone.socket->write(R"({"k":"hello","v":1})"
                        "\n");
  };
  // The same steps once with descriptors to spare. The sanitizers check each C++ type the
  // first time they meet it, and need descriptors to do so; after this they have met them all.
  {
    Phone earlier;
    sayHello(earlier);
    ASSERT_TRUE(waitFor([&] { return earlier.served(); }));
    waitFor([] { return false; }, 20);
  }
  ASSERT_TRUE(waitFor([&] { return model->connected() == 0; }));

  // Every descriptor below the lowered limit is taken, but for one: the phone's socket gets
  // it, and the relay cannot accept the phone's connection.
  const LoweredDescriptorLimit limit(256);
  const int null = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
  ASSERT_GE(null, 0);
  std::vector<int> fillers{null};
  for (int descriptor = ::dup(null); descriptor >= 0; descriptor = ::dup(null)) {
    fillers.push_back(descriptor);
  }
  ASSERT_EQ(errno, EMFILE);
  ::close(fillers.back());
  fillers.pop_back();
  Phone phone;
  sayHello(phone);

  // The relay waits without spinning on the failing accept.
  constexpr int waitMs = 1000;
  QElapsedTimer wall;
  wall.start();
  const double cpuBefore = cpuSeconds();
  waitFor([] { return false; }, waitMs);
  const double busy = (cpuSeconds() - cpuBefore) / (static_cast<double>(wall.elapsed()) / 1000);
  const bool servedEarly = phone.served();

  // Descriptors come free: the relay accepts again, on the port it had.
  for (const int descriptor : fillers) {
    ::close(descriptor);
  }
  EXPECT_LT(busy, 0.25) << "share of a core used while waiting";
  EXPECT_FALSE(servedEarly);
  EXPECT_TRUE(waitFor([&] { return phone.served(); }));
  EXPECT_EQ(model->connected(), 1);
}

TEST_F(PskTlsRelayTest, PhonesPastTheDescriptorBudgetWaitUntilAPlaceIsFree) {
  // A limit that leaves the relay room for `budget` sockets.
  constexpr int budget = 6;
  const LoweredDescriptorLimit limit(budget + ConnectionBudget::reservedDescriptors);
  ASSERT_EQ(ConnectionBudget::limit(), budget);

  const auto sayHello = [this](int index) {
    auto phone =
        connectPskSocket(port(), fakes.key,
                         QHostAddress(QHostAddress(QStringLiteral("127.0.2.1")).toIPv4Address() +
                                      static_cast<quint32>(index)));
    phone->write(R"({"k":"hello","v":1})"
                 "\n");
    return phone;
  };
  std::vector<std::unique_ptr<QSslSocket>> phones;
  for (int index = 0; index < budget; ++index) {
    phones.push_back(sayHello(index));
  }
  ASSERT_TRUE(waitFor([&] { return model->connected() == budget; }));

  // One more waits: the relay does not accept it while its budget is spent.
  auto waiting = sayHello(budget);
  waitFor([] { return false; }, 300);
  EXPECT_EQ(model->connected(), budget);
  EXPECT_FALSE(waiting->isEncrypted());

  // A phone leaves, and the waiting one is served.
  phones.pop_back();
  EXPECT_TRUE(waitFor([&] { return waiting->isEncrypted(); }));
  EXPECT_TRUE(waitFor([&] { return waiting->bytesAvailable() > 0; }));
  EXPECT_EQ(model->connected(), budget);
}

TEST(PskTlsListener, AConnectionThatNeverHandshakesIsDroppedAtTheDeadline) {
  ensureCoreApplication();
  constexpr int shortHandshakeDeadlineMs = 500;
  PskTlsListener listener(tessel::Bytes(32, 1), "pennard-relay", QHostAddress::LocalHost,
                          shortHandshakeDeadlineMs);
  int handedOver = 0;
  ASSERT_TRUE(listener.start([&](std::unique_ptr<RelayConnection>) { ++handedOver; }, [] {}));
  QTcpSocket silent;
  silent.connectToHost("127.0.0.1", listener.port());
  ASSERT_TRUE(waitFor([&] { return silent.state() == QAbstractSocket::ConnectedState; }));
  EXPECT_TRUE(waitFor([&] { return silent.state() == QAbstractSocket::UnconnectedState; },
                      shortHandshakeDeadlineMs * 20));
  EXPECT_EQ(handedOver, 0);
}

TEST_F(PskTlsRelayTest, EveryConnectedPhoneReceivesAReadinessChange) {
  constexpr int phoneCount = 50;
  std::vector<std::unique_ptr<QSslSocket>> phones;
  std::vector<QByteArray> received(phoneCount);
  for (int index = 0; index < phoneCount; ++index) {
    // Each phone from an address of its own, as phones on a network are.
    const QHostAddress address(QHostAddress(QStringLiteral("127.0.1.1")).toIPv4Address() +
                               static_cast<quint32>(index));
    phones.push_back(connectPskSocket(port(), fakes.key, address));
    QObject::connect(phones.back().get(), &QIODevice::readyRead,
                     [&, index] { received[index] += phones[index]->readAll(); });
  }
  ASSERT_TRUE(waitFor([&] { return model->connected() == phoneCount; }, 30'000))
      << model->connected();

  becomeReady(true);
  const auto everyPhoneHas = [&](const std::string& text) {
    return std::all_of(received.begin(), received.end(), [&](const QByteArray& bytes) {
      return bytes.contains(QByteArray::fromStdString(text));
    });
  };
  EXPECT_TRUE(waitFor([&] { return everyPhoneHas(stateTrue); }));

  phones.resize(phoneCount / 2);
  EXPECT_TRUE(waitFor([&] { return model->connected() == phoneCount / 2; }));
}

// What the listener hands over, held by the test, and whether it has ended.
struct HeldConnection {
  std::unique_ptr<RelayConnection> connection;
  std::size_t received = 0;
  bool ended = false;
};

// A listener on loopback whose connections the test drives directly.
std::unique_ptr<PskTlsListener> listenHolding(const tessel::Bytes& key, HeldConnection& held) {
  auto listener = std::make_unique<PskTlsListener>(key, "pennard-relay", QHostAddress::LocalHost);
  const bool started = listener->start(
      [&held](std::unique_ptr<RelayConnection> connection) {
        held.connection = std::move(connection);
        held.connection->start(
            [&held](RelayConnection::Receipt receipt) { held.received += receipt.bytes.size(); },
            [&held] { held.ended = true; });
      },
      [] {});
  return started ? std::move(listener) : nullptr;
}

TEST(PskTlsListener, WhileReadingIsPausedNothingIsHandedOnAndThePhoneIsHeldBack) {
  ensureCoreApplication();
  const tessel::Bytes key(32, 6);
  HeldConnection held;
  const auto listener = listenHolding(key, held);
  ASSERT_NE(listener, nullptr);
  auto phone = connectPskSocket(listener->port(), key);
  ASSERT_TRUE(waitFor([&] { return held.connection != nullptr && phone->isEncrypted(); }));

  held.connection->pauseReading();
  const QByteArray chunk(64 * 1024, 'x');
  constexpr qint64 total = 32 << 20; // more than the connection and the kernel buffer
  qint64 written = 0;
  // The phone writes while it can; held back, its unsent bytes pile up on its side.
  while (
      written < total &&
      waitFor([&] { return phone->bytesToWrite() + phone->encryptedBytesToWrite() < chunk.size(); },
              200)) {
    phone->write(chunk);
    written += chunk.size();
  }
  EXPECT_EQ(held.received, 0u);
  EXPECT_LT(written, total);

  held.connection->resumeReading();
  while (written < total) {
    ASSERT_TRUE(waitFor(
        [&] { return phone->bytesToWrite() + phone->encryptedBytesToWrite() < chunk.size(); }));
    phone->write(chunk);
    written += chunk.size();
  }
  EXPECT_TRUE(waitFor([&] { return held.received == static_cast<std::size_t>(total); }))
      << held.received;
  EXPECT_FALSE(held.ended);
}

TEST(PskTlsListener, APhoneThatNeverReadsIsDisconnectedOnceTooMuchWaitsForIt) {
  ensureCoreApplication();
  const tessel::Bytes key(32, 5);
  const std::string chunk(64 * 1024, 'x');
  constexpr std::size_t bytesAtMost = 64u << 20; // far past the bound and the kernel's buffers

  const struct {
    const char* name;
    bool reads;
  } cases[] = {{"a phone that reads", true}, {"a phone that never reads", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    HeldConnection held;
    const auto listener = listenHolding(key, held);
    ASSERT_NE(listener, nullptr);
    auto phone = connectPskSocket(listener->port(), key);
    std::size_t received = 0;
    if (c.reads) {
      QObject::connect(phone.get(), &QIODevice::readyRead,
                       [&] { received += static_cast<std::size_t>(phone->readAll().size()); });
    } else {
      // Takes a little from the network, then nothing: the socket is never read.
      phone->setReadBufferSize(4096);
    }
    ASSERT_TRUE(waitFor([&] { return held.connection != nullptr && phone->isEncrypted(); }));

    // A reading phone is sent 8 MiB, more than the bound, and keeps up; the other one is sent
    // to until the connection ends.
    std::size_t sent = 0;
    const std::size_t total = c.reads ? 8u << 20 : bytesAtMost;
    while (!held.ended && sent < total) {
      held.connection->send(chunk);
      sent += chunk.size();
      if (c.reads && sent % (2u << 20) == 0) {
        ASSERT_TRUE(waitFor([&] { return received == sent || held.ended; }));
      }
      QCoreApplication::processEvents();
    }
    waitFor([&] { return held.ended || (c.reads && received == sent); });
    EXPECT_EQ(held.ended, !c.reads) << sent << " bytes sent";
    if (c.reads) {
      EXPECT_EQ(received, sent);
    }
  }
}

// Passes a real connection through, counting the bytes it delivers.
class CountingConnection final : public RelayConnection {
public:
  explicit CountingConnection(std::unique_ptr<RelayConnection> inner) : inner_(std::move(inner)) {}
  void start(std::function<void(Receipt)> onReceive, std::function<void()> onEnded) override {
    inner_->start(
        [this, onReceive = std::move(onReceive)](Receipt receipt) {
          delivered += receipt.bytes.size();
          onReceive(std::move(receipt));
        },
        std::move(onEnded));
  }
  void send(std::string_view bytes) override { inner_->send(bytes); }
  void cancel() override { inner_->cancel(); }
  void pauseReading() override { inner_->pauseReading(); }
  void resumeReading() override { inner_->resumeReading(); }
  std::string address() const override { return inner_->address(); }

  std::size_t delivered = 0;

private:
  std::unique_ptr<RelayConnection> inner_;
};

// The listener and a peer without the model, to look at the peer's buffer.
TEST(PskTlsListener, ASenderWithoutLineFeedsLeavesAtMost64KiBBuffered) {
  ensureCoreApplication();
  const tessel::Bytes key(32, 3);
  PskTlsListener listener(key, "pennard-relay", QHostAddress::LocalHost);
  std::shared_ptr<Peer> peer;
  CountingConnection* counter = nullptr;
  std::vector<tessel::MacRelay::Message> messages;
  ASSERT_TRUE(listener.start(
      [&](std::unique_ptr<RelayConnection> connection) {
        auto counting = std::make_unique<CountingConnection>(std::move(connection));
        counter = counting.get();
        peer = std::make_shared<Peer>(std::move(counting));
        peer->onMessages = [&] {
          while (peer->hasWaiting()) {
            messages.push_back(peer->take());
          }
        };
        peer->start();
      },
      [] {}));

  OpenSslClient phone(listener.port(), {key});
  ASSERT_TRUE(waitFor([&] { return peer != nullptr; }));
  constexpr std::size_t total = 300 * 1024;
  phone.sendRaw(QByteArray(total, 'x'));
  std::size_t mostPending = 0;
  ASSERT_TRUE(waitFor([&] {
    mostPending = std::max(mostPending, peer->buffer().pending.size());
    return counter->delivered == total;
  }));
  EXPECT_LE(mostPending, tessel::MacRelay::LineBuffer::maxPending);
  EXPECT_LE(peer->buffer().pending.size(), tessel::MacRelay::LineBuffer::maxPending);

  // The connection is still good: the cut line's tail is dropped, the next line arrives.
  phone.sendLine("\n{\"k\":\"hello\",\"v\":2}");
  ASSERT_TRUE(waitFor([&] { return !messages.empty(); }));
  EXPECT_EQ(messages, std::vector{tessel::MacRelay::Message{tessel::MacRelay::Message::Hello{2}}});
}

TEST(KeepAlive, SetsTenSecondIdleTimeOnASocket) {
  const int descriptor = ::socket(AF_INET, SOCK_STREAM, 0);
  ASSERT_GE(descriptor, 0);
  ASSERT_TRUE(enableKeepAlive(descriptor, PskTlsListener::keepAliveIdleSeconds));
  int enabled = 0;
  int idle = 0;
  socklen_t length = sizeof enabled;
  ::getsockopt(descriptor, SOL_SOCKET, SO_KEEPALIVE, &enabled, &length);
  length = sizeof idle;
  ::getsockopt(descriptor, IPPROTO_TCP, TCP_KEEPIDLE, &idle, &length);
  ::close(descriptor);
  EXPECT_EQ(enabled, 1);
  EXPECT_EQ(idle, 10);
}

} // namespace
} // namespace quillon
