/*
 * Checks the mapping from panel key to tone key, the tone indexes and ids, and the samples the
 * recipes return. Most tests walk a table or a loop and compare ids or whole sample vectors with
 * exact equality, which works because the same inputs must give the same seed, pitch and detune.
 * The last test ties both halves together by rendering each sound for a set of keys and variations
 * and requiring one tone per id.
 */
#include "TesselCore/look/KeyToneVoices.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <string>

#include "TesselCore/look/KeyTone.h"
#include "TesselCore/look/TypingFeel.h"

namespace tessel {
namespace {

using KeyTone::id;
using KeyTone::samples;

const KeyToneKey deleteKey{KeyToneKey::Delete{}};
const KeyToneKey bigKey{KeyToneKey::Big{}};

// The extreme key numbers show that reduction comes before multiplication: 37 × kMax would
// overflow, 37 × (kMax mod 9) = 37 × 7 = 259 does not.
constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();
constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();

// Row INT_MAX gives letter 6442450941, which no longer fits an int, so the product has to be
// formed in 64 bits.
TEST(KeyToneKey, FollowsThePanelKey) {
  const struct {
    KeySlot slot;
    KeyToneKey key;
  } cases[] = {
      {{KeySlot::Left{0}}, KeyToneKey::letter(0)},
      {{KeySlot::Left{2}}, KeyToneKey::letter(6)},
      {{KeySlot::Left{INT_MAX}}, KeyToneKey::letter(3 * static_cast<std::int64_t>(INT_MAX))},
      {{KeySlot::Center{7}}, KeyToneKey::letter(7)},
      {{KeySlot::Delete{}}, deleteKey},
      {{KeySlot::Space{}}, bigKey},
      {{KeySlot::Enter{}}, bigKey},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(KeyToneKey::of(c.slot), c.key);
  }
  // Guards the table above: if comparison ignored the number, its letter cases would pass whatever
  // number came out.
  EXPECT_NE(KeyToneKey::letter(1), KeyToneKey::letter(2));
}

// Letter kMin for drop shows the whole path: kMin % 9 is -8, wrap makes it 1, and 37 mod 9 = 1
// gives "l1". Variation kMax leaves 3 mod 4, hence "v3". Scale sounds end in "v0" for each
// variation, and none keeps the key number as it is, minus sign included.
TEST(KeyToneVoices, IdsNameTheToneIndexAndTheVariation) {
  const struct {
    KeySound sound;
    KeyToneKey key;
    std::int64_t variation;
    const char* id;
  } cases[] = {
      {KeySound::drop, KeyToneKey::letter(5), 6, "drop-l5-v2"},
      {KeySound::drop, KeyToneKey::letter(10), 6, "drop-l1-v2"}, // 370 mod 9
      {KeySound::kalimba, deleteKey, 3, "kalimba-d-v0"},
      {KeySound::kalimba, bigKey, 0, "kalimba-b-v0"},
      {KeySound::drop, deleteKey, 1, "drop-b-v1"},
      {KeySound::kalimba, KeyToneKey::letter(0), 0, "kalimba-l0-v0"},
      {KeySound::kalimba, KeyToneKey::letter(10), 0, "kalimba-l10-v0"},
      {KeySound::harp, KeyToneKey::letter(13), 2, "harp-l1-v0"},
      {KeySound::marble, KeyToneKey::letter(11), 3, "marble-l0-v3"},
      {KeySound::blub, KeyToneKey::letter(3), 4, "blub-l3-v0"}, // 87 mod 7
      {KeySound::pico, KeyToneKey::letter(4), 1, "pico-l2-v1"}, // 52 mod 5
      {KeySound::none, KeyToneKey::letter(3), 5, "none-l3-v1"},
      {KeySound::none, bigKey, 2, "none-b-v2"},
      // Negative and extreme numbers take non-negative remainders.
      {KeySound::drop, KeyToneKey::letter(-1), -1, "drop-l8-v3"},
      {KeySound::kalimba, KeyToneKey::letter(-1), -7, "kalimba-l11-v0"},
      {KeySound::blub, KeyToneKey::letter(-1), -5, "blub-l6-v3"},
      {KeySound::pico, KeyToneKey::letter(-1), kMin, "pico-l2-v0"},
      {KeySound::drop, KeyToneKey::letter(kMin), kMax, "drop-l1-v3"},
      {KeySound::drop, KeyToneKey::letter(kMax), 0, "drop-l7-v0"},
      {KeySound::blub, KeyToneKey::letter(kMin), 0, "blub-l6-v0"},
      {KeySound::pico, KeyToneKey::letter(kMax), 0, "pico-l1-v0"},
      {KeySound::xylo, KeyToneKey::letter(kMin), 0, "xylo-l4-v0"},
      {KeySound::none, KeyToneKey::letter(-4), -1, "none-l-4-v3"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(id(c.sound, c.key, c.variation), c.id);
  }
}

TEST(KeyToneVoices, ToneIndexesAndScaleNotes) {
  // The same delete key is index 1 for drop but 0 for harp, because only scale sounds have a
  // separate low note.
  EXPECT_EQ(KeyTone::toneIndex(KeySound::drop, deleteKey), (KeyTone::ToneIndex{1, false}));
  EXPECT_EQ(KeyTone::toneIndex(KeySound::harp, deleteKey), (KeyTone::ToneIndex{0, false}));
  EXPECT_EQ(KeyTone::toneIndex(KeySound::xylo, bigKey), (KeyTone::ToneIndex{1, false}));
  EXPECT_EQ(KeyTone::toneIndex(KeySound::none, KeyToneKey::letter(40)),
            (KeyTone::ToneIndex{40, true}));
  // Written out rather than computed, so both the octave step after five notes and the restart at
  // index 10 are pinned.
  const int semitones[] = {0, 2, 4, 7, 9, 12, 14, 16, 19, 21, 0, 2};
  for (std::int64_t index = 0; index < 12; ++index) {
    EXPECT_EQ(KeyTone::scaleSemitones(index), semitones[index]);
  }
  // Repeats the formula of scaleNote, which is local to its source file. Index 7 is 16 semitones
  // above the root.
  EXPECT_EQ(523.25 * std::pow(2.0, KeyTone::scaleSemitones(7) / 12.0), 1318.5073787149847);
  for (const KeySound sound : allCases<KeySound>()) {
    EXPECT_EQ(KeyTone::variationCount(sound), isScale(sound) ? 1 : 4);
  }
}

// Each count is the recipe's duration times 44100, rounded up: pico letters last 0.06 s, or 2646
// samples. In floating point 0.55 × 44100 lands just above 24255, so a harp letter has 24256, and
// blub's 0.14 s likewise gives 6175 instead of 6174. The harp chord lasts 0.07 + 0.7 = 0.77 s, or
// 33957.
TEST(KeyToneVoices, LengthsFollowEachRecipe) {
  const struct {
    KeySound sound;
    KeyToneKey key;
    std::size_t count;
  } cases[] = {
      {KeySound::pico, KeyToneKey::letter(3), 2646},
      {KeySound::pico, deleteKey, 3969},
      {KeySound::pico, bigKey, 3969},
      {KeySound::blub, KeyToneKey::letter(2), 6175},
      {KeySound::harp, KeyToneKey::letter(4), 24256},
      {KeySound::harp, deleteKey, 26460},
      {KeySound::harp, bigKey, 33957},
      {KeySound::drop, KeyToneKey::letter(1), 5292},
      {KeySound::marble, bigKey, 4851},
      {KeySound::kalimba, bigKey, 26460},
      {KeySound::xylo, KeyToneKey::letter(0), 19845},
      {KeySound::none, KeyToneKey::letter(3), 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(id(c.sound, c.key, 0));
    const auto tone = samples(c.sound, c.key, 0);
    EXPECT_EQ(tone.size(), c.count);
    // Holds trivially for none, whose tone is empty; the size check covers that case.
    EXPECT_TRUE(std::ranges::all_of(tone, [](float x) { return std::isfinite(x); }));
  }
}

TEST(KeyToneVoices, KeysOfOneToneIndexSoundTheSame) {
  for (const KeySound sound : {KeySound::kalimba, KeySound::xylo, KeySound::harp}) {
    SCOPED_TRACE(toRaw(sound));
    const auto tone = samples(sound, KeyToneKey::letter(3), 0);
    // Includes 5 and -1, which lie outside 0...3, since a scale sound must ignore the variation
    // whatever its value.
    for (const std::int64_t variation : {1, 2, 3, 5, -1}) {
      EXPECT_EQ(samples(sound, KeyToneKey::letter(3), variation), tone);
    }
    // 10 repeats the note of 0 (with noise from its own seed), and delete is the low note, not
    // the chord.
    EXPECT_EQ(samples(sound, KeyToneKey::letter(10), 0).size(), tone.size());
    EXPECT_NE(samples(sound, deleteKey, 0), samples(sound, bigKey, 0));
  }
  for (const KeySound sound : {KeySound::drop, KeySound::marble, KeySound::blub, KeySound::pico}) {
    SCOPED_TRACE(toRaw(sound));
    // Delete and big share index 1 here, so seed, pitch and detune all agree.
    EXPECT_EQ(samples(sound, deleteKey, 1), samples(sound, bigKey, 1));
    EXPECT_NE(samples(sound, bigKey, 1), samples(sound, bigKey, 2)); // variations detune
  }
  const auto marble = samples(KeySound::marble, KeyToneKey::letter(0), 2);
  // Marble maps each letter to index 0, so the seed is the same too and the samples match exactly,
  // even for a negative number.
  for (const std::int64_t letter : {1, 5, 11, -3}) {
    EXPECT_EQ(samples(KeySound::marble, KeyToneKey::letter(letter), 2), marble);
  }
}

TEST(KeyToneVoices, NegativeAndHugeInputsGiveTheToneOfTheirRemainder) {
  const struct {
    KeySound sound;
    // The letter and variation under test.
    std::int64_t letter, variation;
    // Small values with the same remainders. These are key numbers, not tone indexes: pico kMin
    // pairs with letter 2, and both have index 1.
    std::int64_t sameLetter, sameVariation;
  } cases[] = {
      {KeySound::drop, -1, -1, 8, 3},     {KeySound::drop, kMax, kMin, 7, 0},
      {KeySound::kalimba, -1, -1, 11, 0}, {KeySound::harp, kMin, 0, 4, 0},
      {KeySound::marble, kMin, -2, 0, 2}, {KeySound::blub, -1, -3, 6, 1},
      {KeySound::pico, kMin, kMax, 2, 3},
  };
  for (const auto& c : cases) {
    const KeyToneKey key = KeyToneKey::letter(c.letter);
    const KeyToneKey same = KeyToneKey::letter(c.sameLetter);
    SCOPED_TRACE(id(c.sound, key, c.variation));
    EXPECT_EQ(id(c.sound, key, c.variation), id(c.sound, same, c.sameVariation));
    const auto tone = samples(c.sound, key, c.variation);
    // Without this, two empty tones would pass the comparison below.
    EXPECT_FALSE(tone.empty());
    EXPECT_EQ(tone, samples(c.sound, same, c.sameVariation));
  }
  // None takes no remainder of the letter, so this checks that it returns before the key number
  // reaches any seed sum.
  EXPECT_TRUE(samples(KeySound::none, KeyToneKey::letter(kMin), kMin).empty());
}

// Every tone the keyboard can play, by id: keys and variations that share an id must give the
// same samples.
TEST(KeyToneVoices, KeysAndVariationsThatShareAnIdShareTheTone) {
  // The first tone rendered for each id; later ones with that id are compared with it.
  std::map<std::string, std::vector<float>> tones;
  std::vector<KeyToneKey> keys = {deleteKey, bigKey};
  // Twelve letters cover every index of each sound, since the largest divisor in toneIndex is 12.
  for (std::int64_t letter = 0; letter < 12; ++letter) {
    keys.push_back(KeyToneKey::letter(letter));
  }
  for (const KeySound sound : allCases<KeySound>()) {
    for (const KeyToneKey& key : keys) {
      for (std::int64_t variation = 0; variation < 4; ++variation) {
        const std::string name = id(sound, key, variation);
        auto tone = samples(sound, key, variation);
        // Passing tone as an lvalue copies it, so it can still be compared below. When the id
        // exists, seen points to the earlier entry, which stays unchanged.
        const auto [seen, added] = tones.try_emplace(name, tone);
        if (!added) {
          EXPECT_EQ(seen->second, tone) << name;
        }
      }
    }
  }
  // drop 9 letters, blub 7, pico 5, marble 1, each with big and four variations; the scale
  // sounds 12 letters, delete and big; none 12 letters and big.
  EXPECT_EQ(tones.size(), 40U + 32 + 24 + 8 + 3 * 14 + 13 * 4);
}

} // namespace
} // namespace tessel
