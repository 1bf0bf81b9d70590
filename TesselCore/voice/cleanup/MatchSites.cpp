/*
 * Prepares the match sites of a pattern and makes the cheapest test on them. `matchSites`
 * completes, checks and freezes the sets, then shares them as const; `mayMatch` lets a search
 * reject a whole text before it tries any place in it.
 */
#include "TesselCore/voice/cleanup/MatchSites.h"

#include <cstdint>
#include <string>

#include <unicode/utypes.h>

#include "TesselCore/base/Log.h"
#include "TesselCore/voice/cleanup/PatternCompiler.h"

namespace tessel {

std::shared_ptr<const MatchSites> matchSites(MatchSites sites) {
  auto frozen = std::make_shared<MatchSites>(std::move(sites));
  // Words replace a start set given with them. This has to come before the freeze, since a frozen
  // set ignores changes.
  if (!frozen->words.empty()) {
    frozen->starts = firstCharacters(frozen->words);
  }
  if (frozen->lead.containsSome(frozen->anchor)) {
    logFatal("voice.cleanup", "Match sites whose lead and anchor overlap");
  }
  frozen->starts.freeze();
  frozen->lead.freeze();
  frozen->anchor.freeze();
  frozen->behind.freeze();
  for (auto& need : frozen->needs) {
    need.freeze();
  }
  return frozen;
}

icu::UnicodeSet builtInSet(std::u16string_view pattern, std::string_view ruleSet) {
  const icu::UnicodeString source(false, pattern.data(), static_cast<std::int32_t>(pattern.size()));
  UErrorCode status = U_ZERO_ERROR;
  icu::UnicodeSet set(source, status);
  if (U_FAILURE(status)) {
    logFatal("voice.cleanup", "Built-in character set of " + std::string(ruleSet) +
                                  " does not compile: " + u_errorName(status) + ": " +
                                  toUtf8(source));
  }
  return set;
}

icu::UnicodeSet firstCharacters(const std::vector<icu::UnicodeString>& words) {
  icu::UnicodeSet firsts;
  for (const auto& word : words) {
    if (!word.isEmpty()) {
      // Takes a whole code point, so a surrogate pair counts as one character.
      firsts.add(word.char32At(0));
    }
  }
  return firsts;
}

bool mayMatch(const MatchSites& sites, const icu::UnicodeString& text) {
  for (const auto& need : sites.needs) {
    // The span stops at the first character of the set, so reaching the end means the text has
    // none. An empty text fails if there is any need and passes if there are none.
    if (need.span(text, 0, USET_SPAN_NOT_CONTAINED) >= text.length()) {
      return false;
    }
  }
  return true;
}

} // namespace tessel
