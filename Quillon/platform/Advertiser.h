#pragma once
// DNS-SD advertisement of the relay service.

#include <cstdint>
#include <string_view>

namespace quillon {

class Advertiser {
public:
  virtual ~Advertiser() = default;
  // Advertises the service `name` of `type` on `port` in the default domain, without a TXT
  // record, replacing any earlier advertisement. Failures are the adapter's own business: the
  // relay works without DNS-SD.
  virtual void advertise(std::string_view name, std::string_view type, std::uint16_t port) = 0;
  // Withdraws the advertisement.
  virtual void withdraw() = 0;
};

} // namespace quillon
