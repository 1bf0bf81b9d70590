// The engine, the key sound recipes and the clicks against the samples of a second, independent
// model (tools/key_tones/golden.py), within one 16-bit step: exp, sin, cos and pow may differ by
// an ulp between C libraries.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "TesselCore/look/ClickSound.h"
#include "TesselCore/look/KeyTone.h"
#include "TesselCore/look/KeyToneVoices.h"

namespace tessel {
namespace {

// One recorded line beside what the engine renders for it now; the same index in expected and
// actual means the same sample.
struct Golden {
  std::string line; // the line's first words, for messages
  std::vector<int> expected;
  std::vector<int> actual;
};

// Other texts lose their first character and the rest is the letter number, so "l5" gives letter
// 5; std::stoll throws when no number follows.
KeyToneKey keyOf(const std::string& text) {
  if (text == "d") {
    return {KeyToneKey::Delete{}};
  }
  if (text == "b") {
    return {KeyToneKey::Big{}};
  }
  return KeyToneKey::letter(std::stoll(text.substr(1)));
}

// Takes exactly the three words after "tone", which leaves the stream at the sample count that
// readGolden reads next. The words also go into title, so a failure names its tone.
std::vector<int> tone(std::istringstream& words, std::string& title) {
  std::string sound;
  std::string key;
  std::int64_t variation = 0;
  words >> sound >> key >> variation;
  title += " " + sound + " " + key + " " + std::to_string(variation);
  std::vector<int> pcm;
  const auto parsed = fromRaw<KeySound>(sound);
  if (!parsed) {
    ADD_FAILURE() << "unknown sound " << sound;
    return pcm;
  }
  for (const float x : KeyTone::samples(*parsed, keyOf(key), variation)) {
    pcm.push_back(KeyTone::pcm16(static_cast<double>(x)));
  }
  return pcm;
}

std::vector<int> click(std::istringstream& words, std::string& title) {
  std::string name;
  words >> name;
  title += " " + name;
  const auto pcm = ClickSound::samples(name == "tick" ? ClickSound::tick() : ClickSound::seat());
  return {pcm.begin(), pcm.end()};
}

std::vector<Golden> readGolden() {
  std::ifstream file(TESSEL_TESTDATA "/key_tone_golden.txt");
  std::vector<Golden> all;
  std::string line;
  while (std::getline(file, line)) {
    if (line.empty() || line.front() == '#') {
      continue;
    }
    std::istringstream words(line);
    Golden golden;
    words >> golden.line;
    // Must come before the count is read: tone or click uses up its own words first, or the count
    // and the values after it would shift.
    golden.actual = golden.line == "tone" ? tone(words, golden.line) : click(words, golden.line);
    std::size_t count = 0;
    words >> count;
    // Runs to the end of the line; the check below catches a line with too few or too many values.
    for (int value = 0; words >> value;) {
      golden.expected.push_back(value);
    }
    EXPECT_EQ(golden.expected.size(), count) << golden.line;
    all.push_back(std::move(golden));
  }
  return all;
}

TEST(KeyToneGolden, EverySoundAndBothClicksMatchTheModel) {
  const auto all = readGolden();
  // A file that cannot be opened yields no lines, and this check keeps the loop below from passing
  // on nothing.
  ASSERT_EQ(all.size(), 9U); // seven sounds, two clicks
  for (const Golden& golden : all) {
    SCOPED_TRACE(golden.line);
    ASSERT_EQ(golden.actual.size(), golden.expected.size());
    std::size_t off = 0;
    // Stays one past the end until a sample differs. The message below may index with it because
    // GoogleTest evaluates the message only when the check fails.
    std::size_t first = golden.actual.size();
    for (std::size_t i = 0; i < golden.actual.size(); ++i) {
      if (std::abs(golden.actual[i] - golden.expected[i]) > 1) {
        off += 1;
        first = std::min(first, i);
      }
    }
    EXPECT_EQ(off, 0U) << "first at sample " << first << ": " << golden.actual[first] << " against "
                       << golden.expected[first];
  }
}

} // namespace
} // namespace tessel
