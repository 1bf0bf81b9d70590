#pragma once
// The voices of the key sounds: which pitch a pressed key gets, how many variations a sound has
// and how they detune it, the cache id of a rendered tone, and the recipe of every sound on the
// key tone engine.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "TesselCore/look/KeySound.h"
#include "TesselCore/look/KeyToneKey.h"

namespace tessel::KeyTone {

// What decides a key's tone for one sound: keys with equal tone indexes sound the same.
struct ToneIndex {
  std::int64_t index = 0; // a letter's pitch index; 0 for delete, 1 for big
  bool isLetter = false;

  bool operator==(const ToneIndex&) const = default;
};

// Relative detune of each variation (variation mod 4) of the non-scale sounds.
inline constexpr std::array<double, 4> detune = {-0.8, -0.25, 0.3, 0.85};
// The steps of the pentatonic scale in semitones.
inline constexpr std::array<int, 5> pentatonic = {0, 2, 4, 7, 9};

// The remainder of value by divisor (above 0) taken in 0 ... divisor - 1, also for negative
// values, so that negative key numbers and variations still land inside the tables.
std::int64_t wrap(std::int64_t value, std::int64_t divisor);

// A letter's index: none keeps the key number, the scale sounds take it mod 12, drop, blub and
// pico spread it over 9, 7 and 5 pitches, marble has one pitch. Delete is index 0 for the scale
// sounds and 1 (like big) for the others; big is 1.
ToneIndex toneIndex(KeySound sound, const KeyToneKey& key);
// Semitones above the root of the scale note of a letter index: 10 and 11 repeat 0 and 1.
int scaleSemitones(std::int64_t index);
// 1 for the scale sounds (their variations sound the same), 4 for the others.
int variationCount(KeySound sound);
// The cache id: raw sound, "-", "l" and the letter index, "d" or "b", "-v" and the variation
// mod the variation count, e.g. "drop-l5-v2". Equal ids give equal samples.
std::string id(KeySound sound, const KeyToneKey& key, std::int64_t variation);
// The tone of a key press; empty for `none`.
std::vector<float> samples(KeySound sound, const KeyToneKey& key, std::int64_t variation);

} // namespace tessel::KeyTone
