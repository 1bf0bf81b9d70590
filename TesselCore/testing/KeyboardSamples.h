#pragma once
// The learning records of a well-used keyboard, for benchmarks and the memory report: a
// 5,000-word book, learned readings and usage features at their 20,000-usage cap, and a quiet
// host field and engine to compose with. The same on every run. Header-only: a program that uses
// one also links the library of its record.

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "TesselCore/base/Graphemes.h"
#include "TesselCore/base/Scalars.h"
#include "TesselCore/input/LearnedChoices.h"
#include "TesselCore/input/UsageFeatures.h"
#include "TesselCore/testing/FakeEngine.h"
#include "TesselCore/testing/FakeField.h"
#include "TesselCore/testing/SampleText.h"
#include "TesselCore/words/UserLexicon.h"

namespace tessel::testing {

// 5,000 word-book entries: readings of 2 to 7 kana spread over the syllabary, so that a few
// dozen start with any 3-kana reading, and texts of a few kanji.
inline UserLexicon wordBookOf5000() {
  std::vector<UserLexicon::Entry> entries;
  entries.reserve(5000);
  for (char32_t i = 0; i < 5000; ++i) {
    std::vector<char32_t> reading = {U'か', U'ん', static_cast<char32_t>(U'あ' + i % 80)};
    for (char32_t extra = 0; extra < (i / 80) % 5; ++extra) {
      reading.push_back(static_cast<char32_t>(U'あ' + (i * 7 + extra) % 80));
    }
    if (i % 3 != 0) {
      reading[1] = static_cast<char32_t>(U'あ' + i % 50);
    }
    entries.push_back(
        {fromScalars(reading), fromScalars({static_cast<char32_t>(U'一' + i % 2000),
                                            static_cast<char32_t>(U'一' + i % 1500)})});
  }
  return UserLexicon(entries);
}

// Twenty kana, the digits of the readings below.
inline const std::vector<std::string>& sampleKana() {
  static const std::vector<std::string> kana = {"か", "き", "く", "け", "こ", "さ", "し",
                                                "す", "せ", "そ", "た", "ち", "つ", "て",
                                                "と", "な", "に", "ぬ", "ね", "の"};
  return kana;
}

// A distinct reading for each index below 20^length: its base-20 digits as kana.
inline std::string kanaReadingOf(int index, int length) {
  const auto& kana = sampleKana();
  std::string reading;
  for (int place = 0; place < length; ++place, index /= 20) {
    reading += kana[static_cast<std::size_t>(index % 20)];
  }
  return reading;
}

// `count` 4-kana readings, each with one learned choice.
inline void learnReadings(LearnedChoices& learned, int count) {
  for (int index = 0; index < count; ++index) {
    learned.record(kanaReadingOf(index, 4), "選" + std::to_string(index), Moment{index * 1.0});
  }
}

// Deterministic kana and kanji text of the given length.
inline std::string contextTextOf(std::uint32_t seed, int length) {
  static constexpr std::string_view characters[] = {"あ", "い", "う", "え", "お", "か", "き", "く",
                                                    "日", "本", "語", "を", "は", "の", "、", "で"};
  return sampleText(seed, length, characters);
}

// A typed commit of text `text` for reading `reading` in a full context drawn from `context`,
// with twelve candidates shown.
inline TypingEvent sampleCommit(int reading, int text, std::uint32_t context, double at) {
  std::vector<std::string> shown;
  for (std::uint32_t index = 0; index < 12; ++index) {
    shown.push_back(contextTextOf(context + index, 2));
  }
  return TypingEvent("よみ" + std::to_string(reading), "語" + std::to_string(text),
                     contextTextOf(context, 60), contextTextOf(context * 7 + 1, 20), Moment{at},
                     TypingEvent::Source::typed, shown);
}

// Usage features at the cap: 20,000 usages, 12 per reading, each with 32 keys from two contexts.
inline UsageFeatures fullUsageFeatures() {
  UsageFeatures built;
  double at = 0;
  for (int reading = 0; built.usageCount() < UsageFeatures::maxUsages; ++reading) {
    for (int text = 0; text < 12 && built.usageCount() < UsageFeatures::maxUsages; ++text) {
      built.absorb(
          sampleCommit(reading, text, static_cast<std::uint32_t>(reading * 12 + text), ++at));
      built.absorb(
          sampleCommit(reading, text, static_cast<std::uint32_t>(reading * 13 + text), ++at));
    }
  }
  return built;
}

// A text field that records nothing and keeps nothing, after the text "今日は".
inline std::shared_ptr<test::FakeField> quietField() {
  auto field = std::make_shared<test::FakeField>(nullptr);
  field->context = "今日は";
  return field;
}

// A conversion engine that records nothing and answers at once with `count` candidates 候補0,
// 候補1, ...; every third covers the whole reading, the others all but its last character.
inline std::shared_ptr<test::FakeEngine> sampleEngine(int count) {
  auto engine = std::make_shared<test::FakeEngine>(nullptr);
  engine->answer = [count](std::string_view reading) {
    std::vector<ConversionCandidate> list;
    list.reserve(static_cast<std::size_t>(count));
    const auto length = static_cast<std::int64_t>(graphemeCount(reading));
    for (int index = 0; index < count; ++index) {
      list.emplace_back("候補" + std::to_string(index),
                        index % 3 == 0 ? length : std::max<std::int64_t>(1, length - 1), index);
    }
    return list;
  };
  return engine;
}

} // namespace tessel::testing
