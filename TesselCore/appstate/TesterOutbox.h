#pragma once
// Which stored tester records are due for sending and which are to be deleted.

#include <cstddef>
#include <span>
#include <string>
#include <vector>

#include "TesselCore/appstate/TesterRecord.h"

namespace tessel::TesterOutbox {

// The most records kept.
inline constexpr std::size_t maxCount = 300;
// Seconds after its start that a record is kept.
inline constexpr double maxAge = 604800; // 7 days
// Seconds after its end before a record is sent.
inline constexpr double settle = 20;
// Seconds after its start before a record that never ended is sent.
inline constexpr double unendedSettle = 600;

// A stored record as the outbox sees it.
struct Entry {
  std::string id;
  double startedAt = 0;

  bool operator==(const Entry&) const = default;
};

// The ids to delete, newest first: every entry beyond the newest 300 and every one started more
// than 7 days before now. Entries that start at the same moment keep their order; an entry
// whose start is not a number sorts after all others.
std::vector<std::string> expired(std::span<const Entry> entries, double now);

// Whether the record may be sent: 20 s after its end, or 600 s after its start when it has no
// end.
bool ready(const TesterRecord& record, double now);

} // namespace tessel::TesterOutbox
