#pragma once
// The stops of the keyboard's mode key (the three input modes and the emoji board) and which
// one a press goes to: back to the stop used before when the user typed since arriving,
// otherwise the next available stop in a fixed order. The cycle is kept as JSON in a suite.

#include <optional>
#include <span>
#include <string_view>

#include "TesselCore/base/InputMode.h"
#include "TesselCore/base/JsonFields.h"
#include "TesselCore/base/PreferenceSuite.h"
#include "TesselCore/base/RawEnum.h"

namespace tessel {

// Cases in the cycle's canonical order.
enum class Stop { kana, alphabet, number, emoji };

template <>
inline constexpr auto rawCases<Stop> = rawTable<Stop>({
    {Stop::kana, "kana"},
    {Stop::alphabet, "alphabet"},
    {Stop::number, "number"},
    {Stop::emoji, "emoji"},
});

// The input mode of the same name; absent for the emoji board.
std::optional<InputMode> mode(Stop stop);
// The stop of the same name as the input mode.
Stop toStop(InputMode mode);

struct StopCycle {
  // The preference key of the cycle's JSON bytes.
  static constexpr std::string_view key = "tessel.stopCycle";

  Stop current = Stop::kana;
  // Whether the user typed at `current` since arriving there.
  bool usedHere = false;
  // The stop that was current before, recorded only when it had been used.
  std::optional<Stop> lastUsed;

  // The stop the mode key goes to, given the stops the keyboard offers now (in any order,
  // repeats allowed); `current` when none is offered.
  Stop next(std::span<const Stop> available) const;
  // The keyboard switched to `stop`; switching to the current stop changes nothing.
  void moved(Stop stop);
  // The user typed at the current stop.
  void used() { usedHere = true; }

  // The stored cycle; the initial one when nothing is stored or it does not decode.
  static StopCycle load(const PreferenceSuite& suite);
  // Stores the cycle; false when it could not be stored.
  bool save(PreferenceSuite& suite) const;

  bool operator==(const StopCycle&) const = default;
};

// JSON: "current" and "usedHere" required, "lastUsed" left out when absent.
template <>
inline constexpr auto jsonFields<StopCycle> =
    std::tuple{field("current", &StopCycle::current), field("usedHere", &StopCycle::usedHere),
               field("lastUsed", &StopCycle::lastUsed)};

} // namespace tessel
