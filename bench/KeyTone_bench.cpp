// Key tones: every key sound's longest voice rendered from scratch, and every tone id the keyboard
// can play rendered in one go, as a host does when it fills its cache. The "realtime" counter is
// seconds of sound rendered per second of CPU time; each voice needs 100 or more.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "TesselCore/look/ClickSound.h"
#include "TesselCore/look/KeyTone.h"
#include "TesselCore/look/KeyToneVoices.h"

namespace {

using tessel::KeySound;
using tessel::KeyToneKey;

void reportRealtime(benchmark::State& state, std::size_t samplesPerIteration) {
  const double seconds = static_cast<double>(samplesPerIteration) / tessel::KeyTone::sampleRate;
  state.counters["realtime"] =
      benchmark::Counter(seconds, benchmark::Counter::kIsIterationInvariantRate);
  state.counters["samples"] = static_cast<double>(samplesPerIteration);
}

void voice(benchmark::State& state, KeySound sound, KeyToneKey key) {
  std::size_t count = 0;
  for (auto _ : state) {
    const auto tone = tessel::KeyTone::samples(sound, key, 1);
    count = tone.size();
    benchmark::DoNotOptimize(tone.data());
  }
  reportRealtime(state, count);
}

const KeyToneKey big{KeyToneKey::Big{}};
const KeyToneKey letter = KeyToneKey::letter(7);

// The chords are the longest voices of the scale sounds (the kalimba chord lasts 0.6 s).
BENCHMARK_CAPTURE(voice, kalimba_chord, KeySound::kalimba, big);
BENCHMARK_CAPTURE(voice, kalimba_letter, KeySound::kalimba, letter);
BENCHMARK_CAPTURE(voice, xylo_chord, KeySound::xylo, big);
BENCHMARK_CAPTURE(voice, harp_chord, KeySound::harp, big);
BENCHMARK_CAPTURE(voice, harp_letter, KeySound::harp, letter);
BENCHMARK_CAPTURE(voice, drop_letter, KeySound::drop, letter);
BENCHMARK_CAPTURE(voice, marble_letter, KeySound::marble, letter);
BENCHMARK_CAPTURE(voice, blub_letter, KeySound::blub, letter);
BENCHMARK_CAPTURE(voice, pico_big, KeySound::pico, big);

void click(benchmark::State& state, const tessel::ClickSound::Shape& (*shape)()) {
  std::size_t count = 0;
  for (auto _ : state) {
    const auto pcm = tessel::ClickSound::samples(shape());
    count = pcm.size();
    benchmark::DoNotOptimize(pcm.data());
  }
  reportRealtime(state, count);
}
BENCHMARK_CAPTURE(click, tick, &tessel::ClickSound::tick);
BENCHMARK_CAPTURE(click, seat, &tessel::ClickSound::seat);

// Every distinct id of the twelve letters, delete and big over four variations: 198 ids, 146 of
// them with sound (the 52 of `none` are silent).
void BM_EveryToneId(benchmark::State& state) {
  struct Tone {
    KeySound sound;
    KeyToneKey key;
    std::int64_t variation;
  };
  std::vector<Tone> tones;
  std::set<std::string> ids;
  std::vector<KeyToneKey> keys = {{KeyToneKey::Delete{}}, big};
  for (std::int64_t number = 0; number < 12; ++number) {
    keys.push_back(KeyToneKey::letter(number));
  }
  for (const KeySound sound : tessel::allCases<KeySound>()) {
    for (const KeyToneKey& key : keys) {
      for (std::int64_t variation = 0; variation < 4; ++variation) {
        if (ids.insert(tessel::KeyTone::id(sound, key, variation)).second) {
          tones.push_back({sound, key, variation});
        }
      }
    }
  }
  std::size_t count = 0;
  for (auto _ : state) {
    count = 0;
    for (const Tone& tone : tones) {
      const auto samples = tessel::KeyTone::samples(tone.sound, tone.key, tone.variation);
      count += samples.size();
      benchmark::DoNotOptimize(samples.data());
    }
  }
  state.counters["ids"] = static_cast<double>(tones.size());
  reportRealtime(state, count);
}
BENCHMARK(BM_EveryToneId)->Unit(benchmark::kMillisecond);

} // namespace
