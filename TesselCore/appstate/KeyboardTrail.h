#pragma once
// The keyboard's last recorded lifecycle stage with the memory figures of that moment, and its
// one-line text form "stage,time,usedMB,freeMB,warnings" (e.g. "starting,100,42,512,0").

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "TesselCore/base/RawEnum.h"

namespace tessel {

struct KeyboardTrail {
  enum class Stage { starting, visible, hidden };

  static constexpr char separator = ',';
  static constexpr std::size_t fieldCount = 5;

  Stage stage = Stage::starting;
  std::int64_t time = 0; // as the writer counts time
  std::int64_t usedMB = 0;
  std::int64_t freeMB = 0;
  std::int64_t warnings = 0;

  // The line.
  std::string encoded() const;
  // The record of a line; absent unless it has exactly five non-empty comma-separated parts: a
  // stage name (case-sensitive) and four decimal integers within 64 bits.
  static std::optional<KeyboardTrail> parse(std::string_view line);

  // "now," followed by the line; absent for a hidden keyboard.
  std::optional<std::string> fallRow(std::int64_t now) const;

  bool operator==(const KeyboardTrail&) const = default;
};

template <>
inline constexpr auto rawCases<KeyboardTrail::Stage> = rawTable<KeyboardTrail::Stage>({
    {KeyboardTrail::Stage::starting, "starting"},
    {KeyboardTrail::Stage::visible, "visible"},
    {KeyboardTrail::Stage::hidden, "hidden"},
});

} // namespace tessel
