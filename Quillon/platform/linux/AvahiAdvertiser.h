#pragma once
// DNS-SD through avahi-client, driven by the Qt event loop. Without a system bus or an
// avahi-daemon, and after the daemon restarts, the client is made again on a retry timer; the
// relay works meanwhile without being advertised.

#include <memory>

#include "Quillon/platform/Advertiser.h"

namespace quillon {

class AvahiAdvertiser final : public Advertiser {
public:
  // Seconds between attempts to reach the daemon.
  static constexpr int retrySeconds = 5;

  AvahiAdvertiser();
  ~AvahiAdvertiser() override;

  void advertise(std::string_view name, std::string_view type, std::uint16_t port) override;
  void withdraw() override;

  // True while the service is registered with the daemon (for tests and diagnostics).
  bool isEstablished() const;

private:
  struct State;
  std::unique_ptr<State> state_;
};

} // namespace quillon
