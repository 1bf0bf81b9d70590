#pragma once
// Network path changes from an rtnetlink socket on the Qt event loop. The first signature comes
// from a zero-delay timer, after start() has returned.

#include <memory>
#include <string>
#include <vector>

#include "Quillon/platform/PathMonitor.h"

namespace quillon {

class NetlinkPathMonitor final : public PathMonitor {
public:
  // One network interface as the signature sees it.
  struct Interface {
    std::string name;
    bool up = false;         // IFF_UP and IFF_RUNNING
    bool loopback = false;   // IFF_LOOPBACK
    bool hasAddress = false; // an IPv4 or IPv6 address that is not link-local

    bool operator==(const Interface&) const = default;
  };

  NetlinkPathMonitor();
  ~NetlinkPathMonitor() override;

  void start(std::function<void(std::string signature)> onUpdate) override;

  // The signature of a set of interfaces: available = up and not loopback, in the given
  // order; "satisfied" when one of them has an address, else "unsatisfied".
  static std::string signature(const std::vector<Interface>& interfaces);

  // The machine's interfaces now, in kernel index order.
  static std::vector<Interface> currentInterfaces();

private:
  struct State;
  std::unique_ptr<State> state_;
};

} // namespace quillon
