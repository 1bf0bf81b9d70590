#pragma once
// Per-posture preferences of the romaji layout: whether it types kana or Latin letters. Stored
// as text under "tessel.romajiState." followed by the posture's name.

#include <string>
#include <string_view>

#include "TesselCore/base/PreferenceSuite.h"
#include "TesselCore/base/RawEnum.h"

namespace tessel {

enum class RomajiState { kana, latin };

template <>
inline constexpr auto rawCases<RomajiState> = rawTable<RomajiState>({
    {RomajiState::kana, "kana"},
    {RomajiState::latin, "latin"},
});

// The posture of a foldable phone that the romaji preferences are kept for; the closed phone
// held sideways has a value of its own.
enum class RomajiPosture { closed, closedLandscape, openPortrait, openLandscape };

template <>
inline constexpr auto rawCases<RomajiPosture> = rawTable<RomajiPosture>({
    {RomajiPosture::closed, "closed"},
    {RomajiPosture::closedLandscape, "closedLandscape"},
    {RomajiPosture::openPortrait, "openPortrait"},
    {RomajiPosture::openLandscape, "openLandscape"},
});

inline constexpr std::string_view romajiStateKeyPrefix = "tessel.romajiState.";

// The preference key of the posture's state.
std::string romajiStateKey(RomajiPosture posture);
// The stored state; the sideways closed phone falls back to the closed phone's when it has none
// of its own. Nothing stored, or a text that names no state, gives latin.
RomajiState loadRomajiState(const PreferenceSuite& defaults, RomajiPosture posture);
// Stores the state under the posture's key; false when it could not be stored.
bool save(RomajiState state, PreferenceSuite& defaults, RomajiPosture posture);

} // namespace tessel
