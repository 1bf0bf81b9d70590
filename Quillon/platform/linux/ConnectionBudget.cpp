/*
 * Counts live sockets against a limit that is read afresh on each query.
 */
#include "Quillon/platform/linux/ConnectionBudget.h"

#include <algorithm>
#include <limits>
#include <sys/resource.h>

namespace quillon {

int ConnectionBudget::limit() {
  rlimit limits{};
  if (::getrlimit(RLIMIT_NOFILE, &limits) != 0 || limits.rlim_cur == RLIM_INFINITY) {
    return std::numeric_limits<int>::max();
  }
  const rlim_t allowed = std::min<rlim_t>(limits.rlim_cur, std::numeric_limits<int>::max());
  // A soft limit of 1024 gives 960; one of 50 gives 1.
  return std::max(static_cast<int>(allowed) - reservedDescriptors, 1);
}

void ConnectionBudget::admit(QObject& socket) {
  ++open_;
  // The budget lives as long as one of its sockets does.
  QObject::connect(&socket, &QObject::destroyed, &receiver_, [budget = shared_from_this()] {
    // Lowered first, so that the callback already sees the freed place.
    --budget->open_;
    if (budget->onPlaceFreed) {
      budget->onPlaceFreed();
    }
  });
}

} // namespace quillon
