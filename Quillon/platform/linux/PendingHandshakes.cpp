/*
 * Keeps the pending handshakes within a bound per source and a bound in total. Entries stand in
 * order of arrival, so a search from the front meets the oldest first. add() records the newcomer
 * with its source's decaying arrival count, then returns the ids dropped to get back within the
 * bounds. finished() forgets that count and marks the source as known, which puts its entries last
 * in line when the total overflows.
 */
#include "Quillon/platform/linux/PendingHandshakes.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace quillon {
namespace {

// The bytes of an IPv6 address that name its network.
constexpr int ipv6NetworkBytes = 8;

} // namespace

// An IPv4 address mapped into IPv6 gives the same string as the IPv4 address itself; other IPv6
// addresses share one string per network, as the last 8 of their 16 bytes are zeroed.
std::string connectionSource(const QHostAddress& address) {
  bool isIpv4 = false;
  const quint32 ipv4 = address.toIPv4Address(&isIpv4);
  if (isIpv4) {
    return QHostAddress(ipv4).toString().toStdString();
  }
  if (address.protocol() != QAbstractSocket::IPv6Protocol) {
    return address.toString().toStdString();
  }
  Q_IPV6ADDR network = address.toIPv6Address();
  std::fill(std::begin(network.c) + ipv6NetworkBytes, std::end(network.c), quint8{0});
  return QHostAddress(network).toString().toStdString() + "/64";
}

// A bound of 0 counts as 1; with a total of 0 each newcomer would be dropped at once.
PendingHandshakes::PendingHandshakes(std::size_t perSource, std::size_t total)
    : perSource_(std::max<std::size_t>(perSource, 1)), total_(std::max<std::size_t>(total, 1)) {}

bool PendingHandshakes::isKnown(const std::string& source) const {
  return std::find(knownSources_.begin(), knownSources_.end(), source) != knownSources_.end();
}

// A count of 3 from one half-life ago returns 1.5 and is stored as 2.5.
double PendingHandshakes::crowdBefore(const std::string& source, Clock::time_point now) {
  const auto faded = [now](const Crowd& crowd) {
    const std::chrono::duration<double> since = now - crowd.updated;
    return crowd.count *
           std::exp2(-since / std::chrono::duration<double>(PendingHandshakes::crowdHalfLife));
  };
  // Done before the insertion below, so the newcomer's own crowd is not a candidate.
  if (crowds_.size() >= crowdsKept && !crowds_.contains(source)) {
    // The source that has faded most makes room.
    const auto faintest =
        std::min_element(crowds_.begin(), crowds_.end(), [&](const auto& left, const auto& right) {
          return faded(left.second) < faded(right.second);
        });
    crowds_.erase(faintest);
  }
  Crowd& crowd = crowds_[source];
  const double before = faded(crowd);
  crowd = {before + 1, now};
  return before;
}

bool PendingHandshakes::dropOldestOf(const std::string& source, std::vector<Id>& dropped) {
  // The newest entry is the one just added: it is not the one to go.
  const auto end = entries_.end() - 1;
  const auto victim = std::find_if(entries_.begin(), end,
                                   [&](const Entry& entry) { return entry.source == source; });
  if (victim == end) {
    return false;
  }
  dropped.push_back(victim->id);
  entries_.erase(victim);
  return true;
}

void PendingHandshakes::dropForTotal(std::vector<Id>& dropped) {
  // Unknown sources before known ones, larger crowds before smaller; the oldest first among
  // equals, which min_element keeps.
  const auto rank = [this](const Entry& entry) {
    // false sorts before true: {false, -5} goes before {false, -2}, and both before {true, -9}.
    // The crowd is the one recorded on arrival, and the newcomer itself may be chosen.
    return std::pair{isKnown(entry.source), -entry.crowd};
  };
  const auto victim = std::min_element(
      entries_.begin(), entries_.end(),
      [&](const Entry& left, const Entry& right) { return rank(left) < rank(right); });
  dropped.push_back(victim->id);
  entries_.erase(victim);
}

std::vector<PendingHandshakes::Id> PendingHandshakes::add(Id id, std::string source,
                                                          Clock::time_point now) {
  // An id added again moves to the end instead of standing twice.
  remove(id);
  const auto fromSource = [&source](const Entry& entry) { return entry.source == source; };
  const double crowd = crowdBefore(source, now);
  entries_.push_back({id, source, crowd});
  std::vector<Id> dropped;
  // The bounds held before this one came, so one drop each restores them.
  if (static_cast<std::size_t>(std::count_if(entries_.begin(), entries_.end(), fromSource)) >
      perSource_) {
    dropOldestOf(source, dropped);
  }
  // Checked after the drop for the source, which may already have brought the total back within
  // its bound.
  if (entries_.size() > total_) {
    dropForTotal(dropped);
  }
  return dropped;
}

void PendingHandshakes::finished(Id id) {
  const auto found = std::find_if(entries_.begin(), entries_.end(),
                                  [id](const Entry& entry) { return entry.id == id; });
  if (found == entries_.end()) {
    return;
  }
  crowds_.erase(found->source);
  // Erasing first moves a source that is already known to the back, so the front is the one whose
  // last finish is oldest.
  std::erase(knownSources_, found->source);
  knownSources_.push_back(found->source);
  if (knownSources_.size() > knownSourcesKept) {
    knownSources_.erase(knownSources_.begin());
  }
  // Comes last, because the lines above still read the source through this iterator.
  entries_.erase(found);
}

void PendingHandshakes::remove(Id id) {
  std::erase_if(entries_, [id](const Entry& entry) { return entry.id == id; });
}

} // namespace quillon
