#include "Quillon/platform/linux/NetlinkPathMonitor.h"

#include <QSocketNotifier>
#include <QTimer>
#include <QtGlobal>

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <linux/netlink.h>
#include <linux/rtnetlink.h>
#include <net/if.h>
#include <netinet/in.h>
#include <netpacket/packet.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <utility>

#include "Quillon/platform/linux/PlatformLog.h"

namespace quillon {
namespace {

constexpr unsigned subscribedGroups = RTMGRP_LINK | RTMGRP_IPV4_IFADDR | RTMGRP_IPV6_IFADDR;
// The messages are drained, not read: the interfaces are looked up afresh after each burst.
// Each receive takes one whole datagram whatever its size.
constexpr std::size_t drainBufferSize = 4096;

constexpr in_addr_t ipv4LinkLocalNetwork = 0xA9FE0000; // 169.254.0.0/16
constexpr in_addr_t ipv4LinkLocalMask = 0xFFFF0000;

constexpr char nameSeparator = ',';
constexpr char statusSeparator = '|';
// getifaddrs names an address by its label, "eth0:1" for a second address of eth0; device names
// cannot contain ':'.
constexpr char labelSeparator = ':';

constexpr const char* satisfied = "satisfied";
constexpr const char* unsatisfied = "unsatisfied";

// An IPv4 or IPv6 address that is not link-local.
bool isUsableAddress(const sockaddr* address) {
  if (address == nullptr) {
    return false;
  }
  switch (address->sa_family) {
  case AF_INET: {
    const in_addr_t host = ntohl(reinterpret_cast<const sockaddr_in*>(address)->sin_addr.s_addr);
    return (host & ipv4LinkLocalMask) != ipv4LinkLocalNetwork;
  }
  case AF_INET6:
    return !IN6_IS_ADDR_LINKLOCAL(&reinterpret_cast<const sockaddr_in6*>(address)->sin6_addr);
  default:
    return false;
  }
}

std::string deviceName(const char* entryName) {
  const std::string_view name(entryName);
  return std::string(name.substr(0, name.find(labelSeparator)));
}

} // namespace

struct NetlinkPathMonitor::State {
  State() {
    firstDelivery.setSingleShot(true);
    firstDelivery.setInterval(0);
    QObject::connect(&firstDelivery, &QTimer::timeout, [this] { deliver(); });
  }

  ~State() {
    notifier.reset();
    if (fd >= 0) {
      ::close(fd);
    }
  }

  // Subscribes to link and address changes; without the socket, only the first signature comes.
  void listen() {
    const int descriptor =
        ::socket(AF_NETLINK, SOCK_RAW | SOCK_NONBLOCK | SOCK_CLOEXEC, NETLINK_ROUTE);
    if (descriptor < 0) {
      qCWarning(platformLog, "Network changes go unnoticed: rtnetlink socket: %s",
                std::strerror(errno));
      return;
    }
    sockaddr_nl address{};
    address.nl_family = AF_NETLINK;
    address.nl_groups = subscribedGroups;
    if (::bind(descriptor, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
      qCWarning(platformLog, "Network changes go unnoticed: rtnetlink bind: %s",
                std::strerror(errno));
      ::close(descriptor);
      return;
    }
    fd = descriptor;
    notifier = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Read);
    QObject::connect(notifier.get(), &QSocketNotifier::activated, [this] {
      drain();
      deliver();
    });
  }

  void drain() {
    std::array<char, drainBufferSize> buffer;
    for (;;) {
      const ssize_t received = ::recv(fd, buffer.data(), buffer.size(), MSG_DONTWAIT);
      if (received > 0) {
        continue;
      }
      // ENOBUFS: the kernel dropped messages that did not fit; the fresh look-up covers them.
      if (received < 0 && (errno == EINTR || errno == ENOBUFS)) {
        continue;
      }
      return; // EAGAIN: nothing left
    }
  }

  void deliver() {
    if (!onUpdate) {
      return;
    }
    // A copy, so that the hook may call start() again or destroy the monitor.
    const auto hook = onUpdate;
    hook(signature(currentInterfaces()));
  }

  std::function<void(std::string)> onUpdate;
  int fd = -1;
  std::unique_ptr<QSocketNotifier> notifier;
  QTimer firstDelivery;
};

NetlinkPathMonitor::NetlinkPathMonitor() : state_(std::make_unique<State>()) {}

NetlinkPathMonitor::~NetlinkPathMonitor() = default;

void NetlinkPathMonitor::start(std::function<void(std::string signature)> onUpdate) {
  state_->onUpdate = std::move(onUpdate);
  if (state_->fd < 0) {
    state_->listen();
  }
  // From the loop rather than from inside start(), so that the caller has finished setting up
  // when the first signature arrives.
  state_->firstDelivery.start();
}

std::string NetlinkPathMonitor::signature(const std::vector<Interface>& interfaces) {
  std::string names;
  bool first = true;
  bool hasAddress = false;
  for (const Interface& interface : interfaces) {
    if (!interface.up || interface.loopback) {
      continue;
    }
    if (!first) {
      names += nameSeparator;
    }
    names += interface.name;
    first = false;
    hasAddress = hasAddress || interface.hasAddress;
  }
  // "requiresConnection" (a link that comes up on demand) has no counterpart here.
  return names + statusSeparator + (hasAddress ? satisfied : unsatisfied);
}

std::vector<NetlinkPathMonitor::Interface> NetlinkPathMonitor::currentInterfaces() {
  ifaddrs* entries = nullptr;
  if (::getifaddrs(&entries) != 0) {
    return {};
  }
  const std::unique_ptr<ifaddrs, decltype(&::freeifaddrs)> owner(entries, &::freeifaddrs);

  struct Found {
    unsigned index = 0;
    Interface interface;
  };
  std::vector<Found> found; // few enough for a linear search
  for (const ifaddrs* entry = entries; entry != nullptr; entry = entry->ifa_next) {
    if (entry->ifa_name == nullptr) {
      continue;
    }
    std::string name = deviceName(entry->ifa_name);
    auto device = std::find_if(found.begin(), found.end(),
                               [&](const Found& known) { return known.interface.name == name; });
    if (device == found.end()) {
      const unsigned flags = entry->ifa_flags;
      found.push_back({.interface = {.name = std::move(name),
                                     .up = (flags & IFF_UP) != 0 && (flags & IFF_RUNNING) != 0,
                                     .loopback = (flags & IFF_LOOPBACK) != 0}});
      device = std::prev(found.end());
    }
    // Every device has one link-layer entry, which carries its index.
    if (entry->ifa_addr != nullptr && entry->ifa_addr->sa_family == AF_PACKET) {
      device->index =
          static_cast<unsigned>(reinterpret_cast<const sockaddr_ll*>(entry->ifa_addr)->sll_ifindex);
    }
    device->interface.hasAddress = device->interface.hasAddress || isUsableAddress(entry->ifa_addr);
  }

  for (Found& device : found) {
    if (device.index == 0) {
      device.index = ::if_nametoindex(device.interface.name.c_str());
    }
  }
  // Index 0: the device went away meanwhile.
  std::erase_if(found, [](const Found& device) { return device.index == 0; });
  std::stable_sort(found.begin(), found.end(),
                   [](const Found& a, const Found& b) { return a.index < b.index; });

  std::vector<Interface> interfaces;
  interfaces.reserve(found.size());
  for (Found& device : found) {
    interfaces.push_back(std::move(device.interface));
  }
  return interfaces;
}

} // namespace quillon
