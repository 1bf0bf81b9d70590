#pragma once
// The rule-based clean-up of a dictated Japanese transcript: hesitation words (「あのー」,
// 「えーと」), spoken self-corrections of times, days, weekdays, amounts and counts (「3時に、あ、
// 違う、4時に」), restarted numbers, kanji tens mixed with digits (「二十5」), spoken model names,
// katakana brand names and the odd sound-alike word.

#include <set>
#include <string>
#include <string_view>

namespace tessel {
struct SitedRules;
} // namespace tessel

namespace tessel::FillerStrip {

// The names of the steps, in the order they run; `strip(text, skip)` leaves out the named ones
// ("mixedNumbers" names both runs of the mixed-number repair).
inline constexpr std::string_view stepNames[] = {
    "mixedNumbers",  "atStart2",     "atStart",  "anywhere",    "unto",     "restate0",
    "restate1",      "restate2",     "restate3", "restate4",    "restate5", "restate6",
    "numberRestart", "productNames", "brands",   "soundAlikes",
};

// The cleaned transcript. A cleaning that leaves only white space and line breaks gives back the
// transcript as heard; otherwise the result is not trimmed.
std::string strip(std::string_view transcript);

// The same with the named steps left out; unknown names have no effect. For tests and tuning.
std::string strip(std::string_view transcript, const std::set<std::string, std::less<>>& skip);

// The rules that search by match sites, in the order they run, with their site table: for the
// check that the sites drop no match (`SiteCheck.h`).
const SitedRules& sitedRules();

// The text with the sound-alike rules applied in order (「厚木で寝た」 → 「厚着で寝た」).
std::string settleSoundAlikes(std::string_view text);

} // namespace tessel::FillerStrip
