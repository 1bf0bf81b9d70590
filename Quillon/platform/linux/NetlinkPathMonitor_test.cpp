#include "Quillon/platform/linux/NetlinkPathMonitor.h"

#include <QProcess>
#include <QString>
#include <QStringList>

#include <fcntl.h>
#include <sched.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Quillon/testing/Fakes.h"
#include "Quillon/testing/TlsClients.h"

namespace quillon {

static void PrintTo(const NetlinkPathMonitor::Interface& interface, std::ostream* out) {
  *out << '{' << interface.name << (interface.up ? " up" : " down")
       << (interface.loopback ? " loopback" : "") << (interface.hasAddress ? " address" : "")
       << '}';
}

namespace {

using Interface = NetlinkPathMonitor::Interface;

constexpr int commandTimeoutMs = fake::patientWaitMs;
constexpr int updateTimeoutMs = fake::patientWaitMs;

TEST(NetlinkPathMonitorSignature, ListsAvailableInterfacesInOrderWithTheirStatus) {
  const struct {
    const char* what;
    std::vector<Interface> interfaces;
    std::string expected;
  } cases[] = {
      {"nothing", {}, "|unsatisfied"},
      {"loopback only", {{"lo", true, true, true}}, "|unsatisfied"},
      {"up with an address", {{"eth0", true, false, true}}, "eth0|satisfied"},
      {"up without an address", {{"eth0", true, false, false}}, "eth0|unsatisfied"},
      {"an address on a down interface", {{"eth0", false, false, true}}, "|unsatisfied"},
      {"given order, not name order",
       {{"wlan0", true, false, false}, {"eth0", true, false, true}},
       "wlan0,eth0|satisfied"},
      {"only available interfaces count for the status",
       {{"lo", true, true, true}, {"eth0", true, false, false}, {"wlan0", false, false, true}},
       "eth0|unsatisfied"},
  };
  for (const auto& testCase : cases) {
    SCOPED_TRACE(testCase.what);
    EXPECT_EQ(NetlinkPathMonitor::signature(testCase.interfaces), testCase.expected);
  }
}

// Moves the calling thread into a new, empty network namespace, and back when destroyed. Sockets
// opened and processes started from this thread meanwhile live in the new namespace, so the
// machine's own interfaces are never touched; the namespace and the devices made in it vanish
// when its last socket closes.
class PrivateNetworkNamespace {
public:
  PrivateNetworkNamespace() {
    original_ = ::open("/proc/thread-self/ns/net", O_RDONLY | O_CLOEXEC);
    if (original_ < 0) {
      failure_ = std::string("cannot open the current namespace: ") + std::strerror(errno);
      return;
    }
    if (::unshare(CLONE_NEWNET) != 0) {
      failure_ = std::string("unshare(CLONE_NEWNET): ") + std::strerror(errno);
      ::close(original_);
      original_ = -1;
    }
  }

  ~PrivateNetworkNamespace() {
    if (original_ < 0) {
      return;
    }
    if (::setns(original_, CLONE_NEWNET) != 0) {
      ADD_FAILURE() << "cannot return to the original network namespace: " << std::strerror(errno);
    }
    ::close(original_);
  }

  PrivateNetworkNamespace(const PrivateNetworkNamespace&) = delete;
  PrivateNetworkNamespace& operator=(const PrivateNetworkNamespace&) = delete;

  bool entered() const { return original_ >= 0; }
  const std::string& failure() const { return failure_; }

private:
  int original_ = -1;
  std::string failure_;
};

// Runs ip(8); its complaint when it fails, else an empty string.
std::string ip(const QStringList& arguments) {
  QProcess process;
  process.setProcessChannelMode(QProcess::MergedChannels);
  process.start(QStringLiteral("ip"), arguments);
  if (!process.waitForFinished(commandTimeoutMs)) {
    process.kill();
    process.waitForFinished(commandTimeoutMs);
    return "ip " + arguments.join(' ').toStdString() + ": " + process.errorString().toStdString();
  }
  if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
    return "ip " + arguments.join(' ').toStdString() + ": " +
           process.readAll().trimmed().toStdString();
  }
  return {};
}

// A device without hardware behind it: a dummy, or an ifb where the kernel has no dummy driver.
std::string addVirtualDevice(const QString& name) {
  std::string failures;
  for (const char* kind : {"dummy", "ifb"}) {
    const std::string failure = ip({"link", "add", name, "type", kind});
    if (failure.empty()) {
      return {};
    }
    failures += failure + "; ";
  }
  return failures;
}

TEST(NetlinkPathMonitor, FollowsDevicesAndAddressesAsTheKernelReportsThem) {
  fake::ensureCoreApplication();
  PrivateNetworkNamespace privateNamespace;
  if (!privateNamespace.entered()) {
    GTEST_SKIP() << "needs a private network namespace (root): " << privateNamespace.failure();
  }
  // Made in the opposite order of their names, so that kernel order and name order differ.
  for (const char* name : {"qtestb", "qtesta"}) {
    if (const std::string failure = addVirtualDevice(name); !failure.empty()) {
      GTEST_SKIP() << "cannot make a virtual network device: " << failure;
    }
  }

  NetlinkPathMonitor monitor;
  std::vector<std::string> updates;
  monitor.start([&](std::string signature) { updates.push_back(std::move(signature)); });
  EXPECT_TRUE(updates.empty()) << "the first signature comes from the loop, after start()";
  ASSERT_TRUE(fake::waitFor([&] { return !updates.empty(); }, updateTimeoutMs));
  EXPECT_EQ(updates.front(), "|unsatisfied");

  const bool hasIpv6 = std::filesystem::exists("/proc/sys/net/ipv6");
  const struct {
    QStringList command;
    std::string signature;
    bool needsIpv6 = false;
    std::vector<Interface> interfaces = {}; // when not empty, what currentInterfaces() gives
  } steps[] = {
      // Once up, the kernel gives the device an IPv6 link-local address, which does not count.
      {{"link", "set", "qtestb", "up"}, "qtestb|unsatisfied"},
      {{"link", "set", "qtesta", "up"}, "qtestb,qtesta|unsatisfied"},
      {{"address", "add", "10.254.254.1/32", "dev", "qtesta"}, "qtestb,qtesta|satisfied"},
      // A labelled address shows up as "qtesta:1", still the same device.
      {{"address", "add", "10.254.254.2/32", "dev", "qtesta", "label", "qtesta:1"},
       "qtestb,qtesta|satisfied",
       false,
       {{"lo", false, true, false}, {"qtestb", true, false, false}, {"qtesta", true, false, true}}},
      {{"address", "add", "169.254.7.1/16", "dev", "qtestb"}, "qtestb,qtesta|satisfied"},
      {{"link", "set", "qtesta", "down"}, "qtestb|unsatisfied"},
      {{"-6", "address", "add", "fd00:254::1/128", "dev", "qtestb", "nodad"},
       "qtestb|satisfied",
       true},
      {{"link", "delete", "qtestb"},
       "|unsatisfied",
       false,
       {{"lo", false, true, false}, {"qtesta", false, false, true}}},
  };
  for (const auto& step : steps) {
    if (step.needsIpv6 && !hasIpv6) {
      continue;
    }
    SCOPED_TRACE(step.command.join(' ').toStdString());
    const std::size_t before = updates.size();
    ASSERT_EQ(ip(step.command), "");
    EXPECT_TRUE(
        fake::waitFor([&] { return updates.size() > before && updates.back() == step.signature; },
                      updateTimeoutMs))
        << "last update: " << updates.back();
    const std::vector<Interface> interfaces = NetlinkPathMonitor::currentInterfaces();
    EXPECT_EQ(NetlinkPathMonitor::signature(interfaces), step.signature);
    if (!step.interfaces.empty()) {
      EXPECT_EQ(interfaces, step.interfaces);
    }
  }
}

} // namespace
} // namespace quillon
