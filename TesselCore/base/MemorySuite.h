#pragma once
// A preference suite held in memory, for tests and for hosts that persist nothing.

#include <mutex>

#include "TesselCore/base/PreferenceSuite.h"

namespace tessel {

class MemorySuite final : public PreferenceSuite {
public:
  std::optional<PreferenceValue> value(std::string_view key) const override;
  bool set(std::string_view key, PreferenceValue value) override;
  bool remove(std::string_view key) override;
  std::vector<std::string> keys() const override;

private:
  mutable std::mutex mutex_;
  PreferenceDictionary values_;
};

} // namespace tessel
