#pragma once
// The underline lab: an experiment bench for how dictated text is shown as marked text in the
// host's field. A lab is a strategy (where the caret or selection goes, what happens when the
// speaker pauses, whether the text is set again periodically); the choice is kept in a file of
// the app group so that the keyboard and its host app see the same one.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "TesselCore/base/Moment.h"
#include "TesselCore/base/RawEnum.h"
#include "TesselCore/base/Utf16Range.h"

namespace tessel {

enum class UnderlineLab {
  off = 0,
  caretEnd = 1,
  caretStart = 2,
  selectAll = 3,
  selectLast = 4,
  nudgeAdjust = 5,
  nudgeRange = 6,
  nudgeEmpty = 7,
  tailOnly = 8,
  idleToPlain = 9,
  idleUnmark = 10,
  heartbeat = 11,
};

// The raw value of each case, in declaration order.
template <>
inline constexpr auto rawCases<UnderlineLab> = rawTable<UnderlineLab, std::int64_t>({
    {UnderlineLab::off, 0},
    {UnderlineLab::caretEnd, 1},
    {UnderlineLab::caretStart, 2},
    {UnderlineLab::selectAll, 3},
    {UnderlineLab::selectLast, 4},
    {UnderlineLab::nudgeAdjust, 5},
    {UnderlineLab::nudgeRange, 6},
    {UnderlineLab::nudgeEmpty, 7},
    {UnderlineLab::tailOnly, 8},
    {UnderlineLab::idleToPlain, 9},
    {UnderlineLab::idleUnmark, 10},
    {UnderlineLab::heartbeat, 11},
});

// The label shown in the host app.
std::string_view title(UnderlineLab lab);
// Every lab but `off` shows marked text.
bool usesMarkedText(UnderlineLab lab);
// The three labs that nudge the marked text when the speaker pauses.
bool nudges(UnderlineLab lab);

// The selection to set in the text being shown, in UTF-16 units: the last character for
// selectLast, everything for selectAll, the start for caretStart, and otherwise the caret held
// to the text. Empty text gives location 0, length 0.
Utf16Range selectedRange(UnderlineLab lab, std::string_view text, std::int64_t caret);

namespace UnderlineLabs {

inline constexpr std::string_view key = "tessel.lab.underline";
inline constexpr std::string_view fileName = "underline-lab.txt";
inline constexpr UnderlineLab defaultLab = UnderlineLab::heartbeat;
inline constexpr std::string_view keyboardLogKey = "tessel.lab.kbLog";
inline constexpr std::string_view hostLogKey = "tessel.lab.hostLog";
inline constexpr int logLimit = 800;

// The lab stored in the app group's file; heartbeat when there is no container or file, or
// the file does not hold a lab's number (decimal, an optional sign, white space around).
UnderlineLab load();
// The lab's number into the app group's file, atomically; failures are ignored.
void save(UnderlineLab lab);
// The lab a file's text names; absent when it names none.
std::optional<UnderlineLab> parse(std::string_view text);

// A text cut before its last character.
struct Tail {
  std::string plain;
  std::string marked;

  bool operator==(const Tail&) const = default;
};
Tail splitTail(std::string_view text);

// Seconds since 1970 with three decimals, for log lines.
std::string stamp(Moment moment);
// The text between "«" and "»" with line feeds as "⏎" and spaces as "␣"; "∅" when absent.
std::string show(std::optional<std::string_view> text);

} // namespace UnderlineLabs

} // namespace tessel
