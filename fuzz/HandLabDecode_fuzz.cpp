// Arbitrary bytes as the hand lab's stored texts: the whole input as a personal rule and as a
// miss list; then, line by line, the first line as a personal rule, the second as a miss list and
// every line as an entry of the session log. Decoding never crashes; the log gives exactly the
// entries that read on their own, in order; every rule and recording it accepts encodes and
// decodes back equal to itself, and every miss list encodes and decodes back as its last
// missLimit misses (the writer keeps no more); writing again gives the same text. The rule adapted
// to the misses keeps all but its threshold, and it and the effective rule guess the hand of each
// recording, as the keyboard does.

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "DecodeRoundTrip.h"
#include "TesselCore/geometry/HandLab.h"
#include "TesselCore/geometry/HandRule.h"

namespace {

using namespace tessel::HandLab;

void check(bool holds) {
  if (!holds) {
    std::abort();
  }
}

std::vector<std::string> linesOf(std::string_view text) {
  std::vector<std::string> lines;
  for (std::size_t start = 0; start <= text.size();) {
    const auto end = std::min(text.find('\n', start), text.size());
    lines.emplace_back(text.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

// Each check below also writes what it read back again: equality takes -0 for 0, the stored
// text must not.
std::optional<Rule> checkRule(std::string_view text) {
  tessel::fuzz::checkDecodeRoundTrip<Rule>(
      reinterpret_cast<const std::uint8_t*>(text.data()), text.size(),
      [](std::string_view stored) { return Rule::decode(std::string(stored)); },
      [](const Rule& rule) { return rule.encoded(); });
  auto rule = Rule::decode(std::string(text));
  if (rule) {
    const auto encoded = rule->encoded();
    check(Rule::decode(encoded)->encoded() == encoded);
  }
  return rule;
}

std::vector<Miss> checkMisses(std::string_view text) {
  const auto misses = decodeMisses(std::string(text));
  const auto encoded = encodeMisses(misses);
  check(encoded.has_value());
  const auto kept = misses.size() > missLimit
                        ? misses.end() - static_cast<std::ptrdiff_t>(missLimit)
                        : misses.begin();
  const auto decoded = decodeMisses(encoded);
  check(decoded == std::vector<Miss>(kept, misses.end()) && encodeMisses(decoded) == encoded);
  return misses;
}

std::vector<Session> checkLog(const std::vector<std::string>& entries) {
  const auto sessions = decode(entries);
  std::vector<Session> alone;
  for (const auto& entry : entries) {
    const auto read = decode({entry});
    check(read.size() <= 1);
    alone.insert(alone.end(), read.begin(), read.end());
  }
  check(sessions == alone);
  for (const auto& session : sessions) {
    const auto encoded = encode(session);
    check(encoded.has_value());
    const auto decoded = decode({*encoded});
    check(decoded == std::vector{session} && encode(decoded[0]) == encoded);
  }
  return sessions;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  checkRule(text);
  checkMisses(text);
  const auto lines = linesOf(text);
  const auto personal = checkRule(lines[0]);
  const auto misses = lines.size() > 1 ? checkMisses(lines[1]) : std::vector<Miss>{};
  const auto sessions = checkLog(lines);

  const Rule rule = effectiveRule(personal, misses);
  const Rule base = personal.value_or(sharedRule());
  const Rule adaptedBase = adapted(base, misses);
  check(adaptedBase.feature == base.feature && adaptedBase.rightAbove == base.rightAbove &&
        adaptedBase.margin == base.margin);
  for (const auto& session : sessions) {
    (void)rule.predict(session.samples);
    (void)adaptedBase.predict(session.samples);
  }
  return 0;
}
