// Arbitrary bytes as a name index and a key. Lookups never read outside the bytes and always
// end; every word they give is non-empty UTF-8 from a line of that reading. Once the lines are
// put in reading order, the bisection finds exactly what a walk over every line finds.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fuzzer/FuzzedDataProvider.h>
#include <string>
#include <string_view>
#include <vector>

#include "TesselCore/base/Scalars.h"
#include "TesselCore/tokenizer/NameIndex.h"

namespace {

using namespace tessel;

constexpr std::size_t maxKeyLength = 16;
constexpr int maxWords = 20;

void check(bool holds) {
  if (!holds) {
    std::abort();
  }
}

struct Line {
  std::string_view reading;
  std::string_view rest; // from the first tab on, or empty
};

std::vector<Line> linesOf(std::string_view text) {
  std::vector<Line> lines;
  while (!text.empty()) {
    const std::size_t end = std::min(text.find('\n'), text.size());
    const std::string_view line = text.substr(0, end);
    const std::size_t tab = std::min(line.find('\t'), line.size());
    lines.push_back({line.substr(0, tab), line.substr(tab)});
    text.remove_prefix(std::min(end + 1, text.size()));
  }
  return lines;
}

bool isUtf8(std::string_view text) {
  return fromScalars(scalars(text)) == text;
}

// The words of every line of the reading, in order, by a walk over all lines.
std::vector<std::string> walkedWords(const std::vector<Line>& lines, std::string_view key,
                                     int max) {
  std::vector<std::string> words;
  for (const Line& line : lines) {
    if (static_cast<int>(words.size()) >= max) {
      break;
    }
    if (line.reading != key || line.rest.size() < 2) {
      continue;
    }
    const std::string_view word = line.rest.substr(1);
    if (isUtf8(word)) {
      words.emplace_back(word);
    }
  }
  return words;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider input(data, size);
  const std::string key = input.ConsumeRandomLengthString(maxKeyLength);
  const int max = input.ConsumeIntegralInRange(-1, maxWords);
  const std::string text = input.ConsumeRemainingBytesAsString();

  const NameIndex index(text);
  const std::vector<Line> lines = linesOf(text);
  for (const std::string& word : index.words(key, max)) {
    check(!word.empty() && isUtf8(word));
    check(std::any_of(lines.begin(), lines.end(), [&](const Line& line) {
      return line.reading == key && line.rest.size() > 1 && line.rest.substr(1) == word;
    }));
  }

  std::vector<Line> sorted = lines;
  std::stable_sort(sorted.begin(), sorted.end(),
                   [](const Line& a, const Line& b) { return a.reading < b.reading; });
  std::string sortedText;
  for (const Line& line : sorted) {
    sortedText.append(line.reading).append(line.rest).push_back('\n');
  }
  const NameIndex sortedIndex(sortedText);
  const std::vector<std::string> expected =
      key.empty() || max < 1 ? std::vector<std::string>{} : walkedWords(sorted, key, max);
  check(sortedIndex.words(key, max) == expected);
  return 0;
}
