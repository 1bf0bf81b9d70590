#pragma once
// A named set of preferences (the platform's user defaults): typed reads where a value of
// another type reads as absent, and writes that report whether they took effect.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "TesselCore/base/PreferenceValue.h"

namespace tessel {

class PreferenceSuite {
public:
  virtual ~PreferenceSuite() = default;

  // The stored value, absent when the key has none.
  virtual std::optional<PreferenceValue> value(std::string_view key) const = 0;
  // Stores the value; false when it could not be stored (a non-finite number, a failed write).
  virtual bool set(std::string_view key, PreferenceValue value) = 0;
  // Removes the key; false only when the change could not be stored.
  virtual bool remove(std::string_view key) = 0;
  // Every key that holds a value, in byte order.
  virtual std::vector<std::string> keys() const = 0;

  std::optional<bool> boolean(std::string_view key) const;
  std::optional<std::int64_t> integer(std::string_view key) const;
  std::optional<double> number(std::string_view key) const;
  std::optional<std::string> string(std::string_view key) const;
  std::optional<Bytes> bytes(std::string_view key) const;
  std::optional<Moment> moment(std::string_view key) const;
  std::optional<PreferenceList> list(std::string_view key) const;
  std::optional<PreferenceDictionary> dictionary(std::string_view key) const;
  // A list whose every element is a string; absent when any element is not.
  std::optional<std::vector<std::string>> stringList(std::string_view key) const;
};

} // namespace tessel
