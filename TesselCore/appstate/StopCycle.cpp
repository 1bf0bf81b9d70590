/*
 * Picks the stop the mode key goes to and keeps the state that choice rests on. moved() and used()
 * maintain current, usedHere and lastUsed, next() only reads them, and load() and save() carry
 * them through a suite as JSON bytes.
 */
#include "TesselCore/appstate/StopCycle.h"

#include <algorithm>
#include <vector>

#include "TesselCore/base/Bytes.h"

namespace tessel {

std::optional<InputMode> mode(Stop stop) {
  switch (stop) {
  case Stop::kana:
    return InputMode::kana;
  case Stop::alphabet:
    return InputMode::alphabet;
  case Stop::number:
    return InputMode::number;
  case Stop::emoji:
    break;
  }
  return std::nullopt;
}

Stop toStop(InputMode mode) {
  switch (mode) {
  case InputMode::alphabet:
    return Stop::alphabet;
  case InputMode::number:
    return Stop::number;
  case InputMode::kana:
    break;
  }
  return Stop::kana;
}

Stop StopCycle::next(std::span<const Stop> available) const {
  // Filtering the canonical list, not the offer, drops repeats and gives a fixed order.
  std::vector<Stop> order;
  for (const Stop stop : allCases<Stop>()) {
    if (std::ranges::find(available, stop) != available.end()) {
      order.push_back(stop);
    }
  }
  if (order.empty()) {
    return current;
  }
  // Right after an arrival usedHere is false, so repeated presses walk on instead of bouncing
  // between two stops.
  if (usedHere && lastUsed && *lastUsed != current &&
      std::ranges::find(order, *lastUsed) != order.end()) {
    return *lastUsed;
  }
  if (const auto here = std::ranges::find(order, current); here != order.end()) {
    const auto following = std::next(here);
    return following == order.end() ? order.front() : *following;
  }
  // The current stop is not offered: the first offered stop after it in canonical order.
  const auto later = std::ranges::find_if(order, [&](Stop stop) { return stop > current; });
  return later == order.end() ? order.front() : *later;
}

void StopCycle::moved(Stop stop) {
  if (stop == current) {
    return;
  }
  // Must run before current is overwritten. A stop left without typing is not recorded: with kana
  // used and alphabet only passed, lastUsed stays kana.
  if (usedHere) {
    lastUsed = current;
  }
  current = stop;
  usedHere = false;
}

StopCycle StopCycle::load(const PreferenceSuite& suite) {
  const auto bytes = suite.bytes(key);
  if (!bytes) {
    return {};
  }
  return decodeJson<StopCycle>(toString(*bytes)).value_or(StopCycle{});
}

bool StopCycle::save(PreferenceSuite& suite) const {
  const auto text = encodeJson(*this);
  return text && suite.set(key, toBytes(*text));
}

} // namespace tessel
