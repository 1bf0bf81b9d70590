#pragma once
// One value of a preference suite: a bool, integer, double, string, bytes, moment, list or
// dictionary, as the platform's user defaults hold them.

#include <cstdint>
#include <map>
#include <string>
#include <variant>
#include <vector>

#include "TesselCore/base/Bytes.h"
#include "TesselCore/base/Moment.h"

namespace tessel {

struct PreferenceValue;
using PreferenceList = std::vector<PreferenceValue>;
using PreferenceDictionary = std::map<std::string, PreferenceValue, std::less<>>;

struct PreferenceValue {
  using Storage = std::variant<bool, std::int64_t, double, std::string, Bytes, Moment,
                               PreferenceList, PreferenceDictionary>;
  Storage storage;

  // false, so that containers of values can be sized.
  PreferenceValue() : storage(false) {}
  PreferenceValue(bool value) : storage(value) {}
  PreferenceValue(int value) : storage(std::int64_t{value}) {}
  PreferenceValue(std::int64_t value) : storage(value) {}
  PreferenceValue(double value) : storage(value) {}
  PreferenceValue(std::string value) : storage(std::move(value)) {}
  PreferenceValue(const char* value) : storage(std::string(value)) {}
  PreferenceValue(Bytes value) : storage(std::move(value)) {}
  PreferenceValue(Moment value) : storage(value) {}
  PreferenceValue(PreferenceList value) : storage(std::move(value)) {}
  PreferenceValue(PreferenceDictionary value) : storage(std::move(value)) {}

  // The value when it holds a T, else null.
  template <class T> const T* get() const { return std::get_if<T>(&storage); }

  bool operator==(const PreferenceValue&) const = default;
};

// A list of strings as a preference list.
PreferenceList toPreferenceList(const std::vector<std::string>& strings);

// True when every number in the value, nested ones included, is finite.
bool isStorable(const PreferenceValue& value);

} // namespace tessel
