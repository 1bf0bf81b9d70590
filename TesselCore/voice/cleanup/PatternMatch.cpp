#include "TesselCore/voice/cleanup/PatternMatch.h"

namespace tessel {

icu::UnicodeString PatternMatch::group(const icu::UnicodeString& text, std::size_t index) const {
  if (index >= groups.size() || groups[index].start < 0) {
    return {};
  }
  // A copy, not an alias: the caller may change or drop the text while it holds the group.
  return {text, groups[index].start, groups[index].end - groups[index].start};
}

icu::UnicodeString replacedMatches(const icu::UnicodeString& text,
                                   const std::vector<PatternMatch>& matches,
                                   const MatchWriter& write) {
  icu::UnicodeString out;
  std::int32_t copied = 0;
  for (const auto& match : matches) {
    out.append(text, copied, match.start() - copied);
    write(match, out);
    copied = match.end();
  }
  out.append(text, copied, text.length() - copied);
  return out;
}

} // namespace tessel
