/*
 * Turns a keyboard record into one comma-separated line and back. Writing and parsing rely on the
 * same field order and the same stage names, so a change to one needs the same change in the
 * other. The fall row puts a time in front of that line.
 */
#include "TesselCore/appstate/KeyboardTrail.h"

#include "TesselCore/base/DecimalInteger.h"
#include "TesselCore/base/SplitText.h"

namespace tessel {

std::string KeyboardTrail::encoded() const {
  std::string line(toRaw(stage));
  for (const std::int64_t figure : {time, usedMB, freeMB, warnings}) {
    line += separator;
    line += std::to_string(figure);
  }
  return line;
}

std::optional<KeyboardTrail> KeyboardTrail::parse(std::string_view line) {
  // Empty parts are dropped before the count, so "visible,1,2,3,4," still parses, while
  // "visible,,1,2,3" has four parts and fails.
  const auto parts = nonEmptyParts(line, separator);
  if (parts.size() != fieldCount) {
    return std::nullopt;
  }
  const auto stage = fromRaw<Stage>(parts[0]);
  const auto time = parseDecimalInteger(parts[1]);
  const auto usedMB = parseDecimalInteger(parts[2]);
  const auto freeMB = parseDecimalInteger(parts[3]);
  const auto warnings = parseDecimalInteger(parts[4]);
  if (!stage || !time || !usedMB || !freeMB || !warnings) {
    return std::nullopt;
  }
  return KeyboardTrail{*stage, *time, *usedMB, *freeMB, *warnings};
}

std::optional<std::string> KeyboardTrail::fallRow(std::int64_t now) const {
  if (stage == Stage::hidden) {
    return std::nullopt;
  }
  // This row has six parts, so parse() takes it only after the leading time is cut off.
  return std::to_string(now) + separator + encoded();
}

} // namespace tessel
