/*
 * Turns recordings and lists of misses into JSON text and back, and sorts numbers for the
 * threshold and median calculations. Recordings are stored one per text, so a damaged one is
 * dropped alone, whereas misses share one array.
 */
#include "TesselCore/geometry/HandLab.h"

#include <algorithm>
#include <cmath>

namespace tessel::HandLab {

std::string_view title(Hand hand) {
  return hand == Hand::left ? "左手" : "右手";
}

std::optional<std::string> encode(const Session& session) {
  // Json keeps object members sorted by name.
  return encodeJson(session);
}

std::vector<Session> decode(const std::vector<std::string>& texts) {
  std::vector<Session> sessions;
  for (const auto& text : texts) {
    if (auto session = decodeJson<Session>(text)) {
      sessions.push_back(std::move(*session));
    }
  }
  return sessions;
}

std::optional<std::string> encodeMisses(const std::vector<Miss>& misses) {
  // Of 25 misses the first 5 are dropped before encoding, so they cannot make it fail.
  const auto first = misses.size() > missLimit
                         ? misses.end() - static_cast<std::ptrdiff_t>(missLimit)
                         : misses.begin();
  return encodeJson(std::vector<Miss>(first, misses.end()));
}

std::vector<Miss> decodeMisses(const std::optional<std::string>& text) {
  if (!text) {
    return {};
  }
  return decodeJson<std::vector<Miss>>(*text).value_or(std::vector<Miss>{});
}

std::vector<double> sortedAscending(std::vector<double> values) {
  // A plain less-than is not a strict weak ordering once not-a-number values occur, and std::sort
  // requires one.
  std::ranges::sort(values, [](double a, double b) {
    if (std::isnan(a)) {
      return false;
    }
    return std::isnan(b) || a < b;
  });
  return values;
}

} // namespace tessel::HandLab
