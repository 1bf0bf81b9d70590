#include "Quillon/platform/linux/PendingHandshakes.h"

#include <algorithm>

namespace quillon {
namespace {

// The bytes of an IPv6 address that name its network.
constexpr int ipv6NetworkBytes = 8;

} // namespace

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

PendingHandshakes::PendingHandshakes(std::size_t perSource, std::size_t total)
    : perSource_(std::max<std::size_t>(perSource, 1)), total_(std::max<std::size_t>(total, 1)) {}

bool PendingHandshakes::dropOldest(const std::string* source, std::vector<Id>& dropped) {
  const auto inCrowd = [source](const Entry& entry) {
    return source == nullptr || entry.source == *source;
  };
  // The newest entry is the one just added: it is never the one to go.
  const auto end = entries_.end() - 1;
  auto victim = std::find_if(entries_.begin(), end,
                             [&](const Entry& entry) { return inCrowd(entry) && !entry.started; });
  if (victim == end) {
    victim = std::find_if(entries_.begin(), end, inCrowd);
  }
  if (victim == end) {
    return false;
  }
  dropped.push_back(victim->id);
  entries_.erase(victim);
  return true;
}

std::vector<PendingHandshakes::Id> PendingHandshakes::add(Id id, std::string source) {
  remove(id);
  const auto fromSource = [&source](const Entry& entry) { return entry.source == source; };
  entries_.push_back({id, source, false});
  std::vector<Id> dropped;
  // The bounds held before this one came, so one drop each restores them.
  if (static_cast<std::size_t>(std::count_if(entries_.begin(), entries_.end(), fromSource)) >
      perSource_) {
    dropOldest(&source, dropped);
  }
  if (entries_.size() > total_) {
    dropOldest(nullptr, dropped);
  }
  return dropped;
}

void PendingHandshakes::started(Id id) {
  const auto found = std::find_if(entries_.begin(), entries_.end(),
                                  [id](const Entry& entry) { return entry.id == id; });
  if (found != entries_.end()) {
    found->started = true;
  }
}

void PendingHandshakes::remove(Id id) {
  std::erase_if(entries_, [id](const Entry& entry) { return entry.id == id; });
}

} // namespace quillon
