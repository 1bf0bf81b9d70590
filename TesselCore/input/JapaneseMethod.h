#pragma once
// Per-posture preference of which layout the kana mode uses: the flick keys or romaji on a
// Latin layout. Stored as text under "tessel.japaneseMethod." followed by the posture's name.

#include <string>
#include <string_view>

#include "TesselCore/base/PreferenceSuite.h"
#include "TesselCore/base/RawEnum.h"
#include "TesselCore/input/RomajiState.h"

namespace tessel {

enum class JapaneseMethod { flick, romaji };

template <>
inline constexpr auto rawCases<JapaneseMethod> = rawTable<JapaneseMethod>({
    {JapaneseMethod::flick, "flick"},
    {JapaneseMethod::romaji, "romaji"},
});

inline constexpr std::string_view japaneseMethodKeyPrefix = "tessel.japaneseMethod.";

// The preference key of the posture's method.
std::string japaneseMethodKey(RomajiPosture posture);
// The stored method; nothing stored, or a text that names no method, gives flick. Each posture
// stands alone.
JapaneseMethod loadJapaneseMethod(const PreferenceSuite& defaults, RomajiPosture posture);
// Stores the method under the posture's key; false when it could not be stored.
bool save(JapaneseMethod method, PreferenceSuite& defaults, RomajiPosture posture);

} // namespace tessel
