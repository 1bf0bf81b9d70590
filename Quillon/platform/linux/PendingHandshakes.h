#pragma once
// The TLS handshakes a listener has under way, and the bound that keeps connections that never
// finish one from crowding out a phone that holds the key: at most `perSource` from one source
// and `total` in all. Past either bound the oldest handshake of the crowd goes, preferring one
// whose client has not sent its first TLS message yet.

#include <QHostAddress>
#include <cstddef>
#include <string>
#include <vector>

namespace quillon {

// Where a connection comes from, as the bound counts it: the IPv4 address (an IPv4-mapped IPv6
// address counts as its IPv4 address), or for IPv6 the /64 network, which one host may fill
// with addresses of its own.
std::string connectionSource(const QHostAddress& address);

class PendingHandshakes {
public:
  // Identifies one handshake (the listener uses its socket's address).
  using Id = const void*;

  static constexpr std::size_t defaultPerSource = 8;
  static constexpr std::size_t defaultTotal = 64;

  explicit PendingHandshakes(std::size_t perSource = defaultPerSource,
                             std::size_t total = defaultTotal);

  // A handshake begins; returns the earlier handshakes that must be dropped to stay within the
  // bounds, now forgotten here (never the new one).
  std::vector<Id> add(Id id, std::string source);
  // The client has sent its first TLS message.
  void started(Id id);
  // The handshake finished, failed or was dropped; unknown ids are ignored.
  void remove(Id id);

  std::size_t size() const { return entries_.size(); }

private:
  struct Entry {
    Id id;
    std::string source;
    bool started = false;
  };

  // Drops the oldest handshake other than the newest, from `source` or from anywhere when it is
  // null, preferring one not yet started; false when there is none.
  bool dropOldest(const std::string* source, std::vector<Id>& dropped);

  std::size_t perSource_;
  std::size_t total_;
  std::vector<Entry> entries_; // oldest first
};

} // namespace quillon
