/*
 * Turns a sound, a key and a variation into samples. The key is first reduced to a tone index,
 * which picks a voice: letter, low or big. One recipe per sound then fills layers for render or
 * calls pluck, strum or chirp, using the index for pitch and noise seed and the variation for
 * detune. The cache id is built from the same tone index and variation remainder, so a change to
 * how samples uses its inputs must be matched in id, or equal ids would stop meaning equal
 * samples.
 */
#include "TesselCore/look/KeyToneVoices.h"

#include <cmath>
#include <span>

#include "TesselCore/look/KeyTone.h"
#include "TesselCore/look/TypingFeel.h"

namespace tessel::KeyTone {

namespace {

// Root notes and chords (root, third, fifth or sixth) of the scale sounds, in Hz.
constexpr double kKalimbaRoot = 523.25;
// Half the root, so one octave below it.
constexpr double kKalimbaLow = 261.625;
// The root times 2^(4/12) and 2^(7/12): four and seven semitones up.
constexpr std::array<double, 3> kKalimbaChord = {523.25, 659.2536893574924, 783.9891779757236};
constexpr double kXyloRoot = 392;
constexpr double kXyloLow = 196;
constexpr std::array<double, 3> kXyloChord = {392, 493.8890515587903, 587.3363741356592};
// The top note is nine semitones above the root, 523.25 × 2^(9/12) = 880.0, where the kalimba
// chord has seven.
constexpr std::array<double, 3> kHarpChord = {523.25, 659.2536893574924, 879.9980985630123};
constexpr double kChordStagger = 0.025; // seconds between the notes of a mallet chord

// What a tone index plays: a letter's pitch, the delete key of a scale sound, or big (which is
// also the delete key of the other sounds).
enum class Voice { letter, low, big };

// Relies on toneIndex giving a non-letter the index 0 only for the delete key of a scale sound.
Voice voiceOf(ToneIndex tone) {
  if (tone.isLetter) {
    return Voice::letter;
  }
  return tone.index == 0 ? Voice::low : Voice::big;
}

// Index 7 is 16 semitones up, so a root of 523.25 gives 523.25 × 2^(16/12) = 1318.5 Hz.
double scaleNote(double root, std::int64_t index) {
  return root * std::pow(2.0, scaleSemitones(index) / 12.0);
}

// The notes of a scale sound for a voice.
std::vector<double> notes(Voice voice, std::int64_t index, double root, double low,
                          std::span<const double> chord) {
  switch (voice) {
  case Voice::letter:
    return {scaleNote(root, index)};
  case Voice::low:
    return {low};
  case Voice::big:
    break;
  }
  return {chord.begin(), chord.end()};
}

// The three partials of a mallet (kalimba, xylo) for each note, the notes kChordStagger apart,
// then the strike noise.
struct Mallet {
  std::array<double, 3> ratio;
  double decay;  // of the fundamental
  double attack; // of the fundamental
  std::array<double, 2> overtoneGain;
  std::array<double, 2> overtoneDecay;
  NoiseLayer strike;
};

std::vector<Layer> malletLayers(const Mallet& mallet, std::span<const double> frequencies) {
  std::vector<Layer> layers;
  const double count = static_cast<double>(frequencies.size());
  for (std::size_t j = 0; j < frequencies.size(); ++j) {
    const double f = frequencies[j];
    const double at = kChordStagger * static_cast<double>(j);
    // The fundamentals share a total gain of 1.12: a single note gets all of it, each of three
    // gets 0.373. The overtone gains below are not divided, so overtones weigh more in a chord.
    layers.push_back(ModeLayer{mallet.ratio[0] * f, 0.8 / count * 1.4, mallet.decay, 0, 0.01, 0,
                               mallet.attack, at});
    for (std::size_t k = 0; k < 2; ++k) {
      layers.push_back(ModeLayer{mallet.ratio[k + 1] * f, mallet.overtoneGain[k],
                                 mallet.overtoneDecay[k], 0, 0.01, 0, 0.0006, at});
    }
  }
  // Added once, outside the loop, so a chord has a single strike: one note makes 4 layers, three
  // notes make 10.
  layers.push_back(mallet.strike);
  return layers;
}

// Letters with different t get different noise, even where their pitch repeats, as for scale
// letters 0 and 10.
std::uint64_t seed(std::int64_t t, std::int64_t offset) {
  return static_cast<std::uint64_t>(t + offset);
}

std::vector<float> drop(Voice voice, double u, double m, std::int64_t t) {
  // Letter index 5 with detune 0.3 gives 1.012 × 925 = 936.1 Hz. Only letters use u.
  const double f = (1 + 0.04 * m) * (voice == Voice::letter ? 700 + 45 * u : 520);
  const Layer layers[] = {
      ModeLayer{f, 1, 0.035, 1.6, 0.012, 0, 0.001, 0},
      ModeLayer{2.02 * f, 0.12, 0.012, 1.6, 0.012, 0, 0.0006, 0},
      NoiseLayer{0.12, 0.0015, 0, 1, 3000, 0, 0},
  };
  // After the seed come duration, high-pass, low-pass and peak, so this cuts below 200 Hz and has
  // no low-pass.
  return render(layers, seed(t, 3), 0.12, 200, 0, 0.8);
}

std::vector<float> kalimba(Voice voice, std::int64_t index, std::int64_t t) {
  static constexpr Mallet mallet{{1, 5.95, 2}, 0.32,          0.0015,
                                 {0.1, 0.05},  {0.025, 0.08}, {0.06, 0.002, 3500, 1, 0, 0, 0}};
  const auto frequencies = notes(voice, index, kKalimbaRoot, kKalimbaLow, kKalimbaChord);
  return render(malletLayers(mallet, frequencies), seed(t, 9), 0.6, 120, 9000, 0.75);
}

std::vector<float> xylo(Voice voice, std::int64_t index, std::int64_t t) {
  static constexpr Mallet mallet{{1, 3.93, 9.2}, 0.18,          0.001,
                                 {0.18, 0.05},   {0.03, 0.008}, {0.12, 0.0015, 2500, 1, 0, 0, 0}};
  const auto frequencies = notes(voice, index, kXyloRoot, kXyloLow, kXyloChord);
  return render(malletLayers(mallet, frequencies), seed(t, 6), 0.45, 90, 8000, 0.75);
}

std::vector<float> marble(Voice voice, double m, std::int64_t t) {
  const double v = (1 + 0.05 * m) * (voice == Voice::letter ? 1.0 : 0.7);
  // The second hit starts 24.8 to 31.4 ms after the first, depending on the detune. Its four
  // layers repeat the first four at 30 % of their gain, so a change to one set belongs in the
  // other too.
  const double bounce = 0.028 + 0.004 * m;
  const Layer layers[] = {
      ModeLayer{3150 * v, 0.6, 0.03, 0, 0.01, 0, 0.0006, 0},
      ModeLayer{5230 * v, 0.35, 0.018, 0, 0.01, 0, 0.0006, 0},
      ModeLayer{7900 * v, 0.18, 0.01, 0, 0.01, 0, 0.0006, 0},
      NoiseLayer{0.4, 0.0006, 0, 1, 4000, 0, 0},
      ModeLayer{3150 * v, 0.18, 0.03, 0, 0.01, 0, 0.0006, bounce},
      ModeLayer{5230 * v, 0.105, 0.018, 0, 0.01, 0, 0.0006, bounce},
      ModeLayer{7900 * v, 0.054, 0.01, 0, 0.01, 0, 0.0006, bounce},
      NoiseLayer{0.12, 0.0006, 0, 1, 4000, 0, bounce},
  };
  return render(layers, seed(t, 17), 0.11, 600, 0, 0.65);
}

// The seeds do not overlap: letters use 20 to 31, the low note 17 and the chord 11 to 13.
std::vector<float> harp(Voice voice, std::int64_t index) {
  switch (voice) {
  case Voice::letter:
    return pluck(seed(index, 20), scaleNote(kKalimbaRoot, index), 0.55, 0.996);
  case Voice::low:
    return pluck(17, kKalimbaLow, 0.6, 0.996);
  case Voice::big:
    break;
  }
  std::array<PluckedPart, kHarpChord.size()> strings;
  for (std::size_t j = 0; j < kHarpChord.size(); ++j) {
    // The strings start at 0, 0.035 and 0.07 s, so the last one ends at 0.77 s.
    strings[j] = {11 + j, kHarpChord[j], 0.7, 0.997, 0.6, 0.035 * static_cast<double>(j)};
  }
  return strum(strings);
}

std::vector<float> blub(Voice voice, double u, double m, std::int64_t t) {
  const double f = (1 + 0.05 * m) * (voice == Voice::letter ? 300 + 28 * u : 220);
  const Layer layers[] = {
      ModeLayer{f, 1, 0.05, 1.2, 0.03, 0, 0.002, 0},
      ModeLayer{2 * f, 0.06, 0.02, 1.2, 0.03, 0, 0.0006, 0},
  };
  // Both layers are sines, so the seed does not affect the result.
  return render(layers, seed(t, 5), 0.14, 80, 3000, 0.85);
}

std::vector<float> pico(Voice voice, double u, double m) {
  const bool letter = voice == Voice::letter;
  const double f = (1 + 0.02 * m) * (letter ? 990 + 60 * u : 660);
  // The blip jumps up by half its frequency: letter index 2 with detune -0.25 goes from 1104.45 to
  // 1656.7 Hz.
  return chirp(f, 1.5 * f, letter ? 0.06 : 0.09);
}

} // namespace

std::int64_t wrap(std::int64_t value, std::int64_t divisor) {
  const std::int64_t r = value % divisor;
  // The % operator rounds toward zero, so -1 % 9 is -1 and becomes 8 here.
  return r < 0 ? r + divisor : r;
}

ToneIndex toneIndex(KeySound sound, const KeyToneKey& key) {
  if (std::holds_alternative<KeyToneKey::Delete>(key.value)) {
    // Outside the scale sounds delete gets the same index as big, so the two share id and samples.
    return {isScale(sound) ? 0 : 1, false};
  }
  const auto* letter = std::get_if<KeyToneKey::Letter>(&key.value);
  // Delete has already returned, so no letter means big.
  if (letter == nullptr) {
    return {1, false};
  }
  // Each product is reduced first: (k · (a mod d)) mod d is (k · a) mod d, without overflow.
  const std::int64_t a = letter->number;
  switch (sound) {
  case KeySound::none:
    return {a, true};
  case KeySound::drop:
    // 37 leaves 1 when divided by 9, so the index is just the number mod 9; 29 and 7 below do the
    // same.
    return {(37 * wrap(a, 9)) % 9, true};
  case KeySound::kalimba:
  case KeySound::xylo:
  case KeySound::harp:
    return {wrap(a, 12), true};
  case KeySound::marble:
    return {0, true};
  case KeySound::blub:
    return {(29 * wrap(a, 7)) % 7, true};
  case KeySound::pico:
    // 13 leaves 3 when divided by 5, so neighbouring keys are spread: 0, 1, 2, 3, 4 become 0, 3,
    // 1, 4, 2.
    return {(13 * wrap(a, 5)) % 5, true};
  }
  return {a, true};
}

int scaleSemitones(std::int64_t index) {
  const std::int64_t r = wrap(index, 10);
  // Five notes make an octave: index 7 is step 2 of the second octave, 4 + 12 = 16.
  return pentatonic[static_cast<std::size_t>(r % 5)] + 12 * static_cast<int>(r / 5);
}

int variationCount(KeySound sound) {
  // Must agree with samples, which sets the detune to 0 for scale sounds and takes the variation
  // mod 4 for the others.
  return isScale(sound) ? 1 : 4;
}

std::string id(KeySound sound, const KeyToneKey& key, std::int64_t variation) {
  const ToneIndex tone = toneIndex(sound, key);
  std::string keyPart;
  if (tone.isLetter) {
    keyPart = "l" + std::to_string(tone.index);
  } else {
    keyPart = tone.index == 0 ? "d" : "b";
  }
  return std::string(toRaw(sound)) + "-" + keyPart + "-v" +
         std::to_string(wrap(variation, variationCount(sound)));
}

std::vector<float> samples(KeySound sound, const KeyToneKey& key, std::int64_t variation) {
  if (sound == KeySound::none) {
    return {};
  }
  const ToneIndex tone = toneIndex(sound, key);
  const Voice voice = voiceOf(tone);
  // The wrap keeps the table index in 0...3 even for a negative variation.
  const double m = isScale(sound) ? 0.0 : detune[static_cast<std::size_t>(wrap(variation, 4))];
  // Below `none` every letter index lies in 0...11, so the seeds never overflow.
  const std::int64_t t = tone.isLetter ? tone.index : 9;
  const double u = static_cast<double>(t);
  switch (sound) {
  case KeySound::none:
    return {};
  case KeySound::drop:
    return drop(voice, u, m, t);
  case KeySound::kalimba:
    return kalimba(voice, tone.index, t);
  case KeySound::marble:
    return marble(voice, m, t);
  case KeySound::xylo:
    return xylo(voice, tone.index, t);
  case KeySound::harp:
    return harp(voice, tone.index);
  case KeySound::blub:
    return blub(voice, u, m, t);
  case KeySound::pico:
    return pico(voice, u, m);
  }
  return {};
}

} // namespace tessel::KeyTone
