/*
 * Decides from start and end times alone which records to delete and which may be sent. It touches
 * no storage; the caller passes now in the same seconds as the records.
 */
#include "TesselCore/appstate/TesterOutbox.h"

#include <algorithm>
#include <cmath>

namespace tessel::TesterOutbox {

std::vector<std::string> expired(std::span<const Entry> entries, double now) {
  std::vector<const Entry*> newestFirst;
  newestFirst.reserve(entries.size());
  for (const Entry& entry : entries) {
    newestFirst.push_back(&entry);
  }
  // A NaN start would break the sort's ordering; it counts as the oldest.
  std::ranges::stable_sort(newestFirst, [](const Entry* a, const Entry* b) {
    if (std::isnan(a->startedAt) || std::isnan(b->startedAt)) {
      return !std::isnan(a->startedAt) && std::isnan(b->startedAt);
    }
    return a->startedAt > b->startedAt;
  });
  std::vector<std::string> ids;
  for (std::size_t position = 0; position < newestFirst.size(); ++position) {
    const Entry& entry = *newestFirst[position];
    // A NaN start fails the age comparison, so such an entry goes by its position alone. An age of
    // exactly maxAge is still kept.
    if (position >= maxCount || now - entry.startedAt > maxAge) {
      ids.push_back(entry.id);
    }
  }
  return ids;
}

bool ready(const TesterRecord& record, double now) {
  if (record.endedAt) {
    return now - *record.endedAt >= settle;
  }
  return now - record.startedAt >= unendedSettle;
}

} // namespace tessel::TesterOutbox
