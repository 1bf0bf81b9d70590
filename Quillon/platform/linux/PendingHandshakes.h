#pragma once
// The TLS handshakes a listener has under way, and the bounds that keep connections that never
// finish one (idle, or stalled after their first message) from crowding out a phone that holds
// the key: at most `perSource` from one source and `total` in all, which bounds the memory and
// descriptors they take. Which handshake goes past a bound is chosen so that a phone's is the
// last to go (see add).

#include <QHostAddress>
#include <chrono>
#include <cstddef>
#include <string>
#include <unordered_map>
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
  using Clock = std::chrono::steady_clock;

  static constexpr std::size_t defaultPerSource = 8;
  static constexpr std::size_t defaultTotal = 64;
  // How many sources of finished handshakes are remembered, the latest ones.
  static constexpr std::size_t knownSourcesKept = 16;
  // How fast a source's count of unfinished handshakes fades: it halves in this time.
  static constexpr std::chrono::milliseconds crowdHalfLife{1000};
  // How many sources' counts are kept; past that, those that have faded longest go.
  static constexpr std::size_t crowdsKept = 4096;

  explicit PendingHandshakes(std::size_t perSource = defaultPerSource,
                             std::size_t total = defaultTotal);

  // A handshake begins at `now`; returns the handshakes that must be dropped to stay within the
  // bounds, now forgotten here. Past a source's bound, its oldest other handshake goes. Past the
  // total, one from the largest crowd goes: a handshake from a source that has finished one
  // before (a phone that holds the key) only once no other is left; among the others, the one
  // whose source had begun the most handshakes, unfinished, shortly before it began (a count
  // that fades, so that a flood from many addresses counts, and a phone that comes once does
  // not); the oldest among equals. The new handshake itself goes when all others are known
  // sources'.
  std::vector<Id> add(Id id, std::string source, Clock::time_point now);
  // The handshake succeeded: its source is known from now on, and its crowd forgotten.
  void finished(Id id);
  // The handshake failed or was dropped; unknown ids are ignored.
  void remove(Id id);

  std::size_t size() const { return entries_.size(); }

private:
  struct Entry {
    Id id;
    std::string source;
    // The source's faded count of unfinished handshakes when this one began.
    double crowd = 0;
  };
  // A source's faded count of unfinished handshakes, as of `updated`.
  struct Crowd {
    double count = 0;
    Clock::time_point updated;
  };

  bool isKnown(const std::string& source) const;
  // The source's count as of `now`, before this handshake.
  double crowdBefore(const std::string& source, Clock::time_point now);
  // Drops the oldest handshake from `source` other than the newest; false when there is none.
  bool dropOldestOf(const std::string& source, std::vector<Id>& dropped);
  // Drops the handshake that the total's bound picks (see add).
  void dropForTotal(std::vector<Id>& dropped);

  std::size_t perSource_;
  std::size_t total_;
  std::vector<Entry> entries_;            // oldest first
  std::vector<std::string> knownSources_; // latest last
  std::unordered_map<std::string, Crowd> crowds_;
};

} // namespace quillon
