/*
 * Wraps strings as preference values and decides whether a value can be stored, walking nested
 * lists and dictionaries by recursion.
 */
#include "TesselCore/base/PreferenceValue.h"

#include <algorithm>
#include <cmath>

namespace tessel {

PreferenceList toPreferenceList(const std::vector<std::string>& strings) {
  return PreferenceList(strings.begin(), strings.end());
}

bool isStorable(const PreferenceValue& value) {
  if (const auto* number = value.get<double>()) {
    return std::isfinite(*number);
  }
  if (const auto* moment = value.get<Moment>()) {
    return std::isfinite(moment->seconds);
  }
  if (const auto* list = value.get<PreferenceList>()) {
    // Stops at the first element that fails, so {1.0, nan} is refused at its second. An empty list
    // or dictionary passes.
    return std::all_of(list->begin(), list->end(),
                       [](const auto& item) { return isStorable(item); });
  }
  if (const auto* dictionary = value.get<PreferenceDictionary>()) {
    return std::all_of(dictionary->begin(), dictionary->end(),
                       [](const auto& entry) { return isStorable(entry.second); });
  }
  // Bools, integers, strings and bytes can't hold a non-finite number.
  return true;
}

} // namespace tessel
