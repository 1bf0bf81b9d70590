/*
 * Stores a trimmed picture of a text field and later judges whether the field seen now still
 * matches it. The checks run from document to text after the cursor to text before it, and the
 * first mismatch refuses. The text before the cursor is compared with a prediction: the stored
 * text plus what the keyboard typed since. If the host shows nothing there, the blind rules at the
 * end decide.
 */
#include "TesselCore/voice/VoiceTargetSnapshot.h"

#include <algorithm>

#include "TesselCore/base/Canonical.h"
#include "TesselCore/base/Graphemes.h"

namespace tessel {

VoiceTargetSnapshot::VoiceTargetSnapshot(std::string document, std::string_view before,
                                         std::string_view after, std::int64_t ownCount,
                                         std::optional<bool> echo)
    : document(std::move(document)), before(lastGraphemes(before, beforeKept)),
      after(firstGraphemes(after, afterKept)), ownCount(ownCount), echo(echo) {}

namespace VoiceTargetRule {

bool same(const VoiceTargetSnapshot& snapshot, std::string_view document,
          std::optional<std::string_view> before, std::optional<std::string_view> after,
          std::string_view own, bool allowBlind) {
  if (!canonicallyEqual(document, snapshot.document)) {
    return false;
  }
  const std::string_view currentBefore = before.value_or("");
  const std::string_view currentAfter = after.value_or("");

  if (currentAfter.empty() != snapshot.after.empty()) {
    return false;
  }
  if (!currentAfter.empty()) {
    // Compares no more than both sides have, so a host that now shows a shorter stretch can still
    // match.
    const std::size_t compared =
        std::min({afterCompared, graphemeCount(currentAfter), graphemeCount(snapshot.after)});
    if (!canonicallyEqual(firstGraphemes(currentAfter, compared),
                          firstGraphemes(snapshot.after, compared))) {
      return false;
    }
  }

  // Raised to 0 before the cast, as a negative count would turn into a huge unsigned one.
  const std::size_t ownSeen =
      static_cast<std::size_t>(std::max<std::int64_t>(snapshot.ownCount, 0));
  // With 今日は stored, ownCount 2 and own text abいい, the field should now end in 今日はいい.
  const std::string expected =
      snapshot.before + std::string(own.substr(byteOffsetOfGrapheme(own, ownSeen)));

  if (!currentBefore.empty()) {
    // Without this check the compared length would be 0 and any text before the cursor would
    // match.
    if (expected.empty()) {
      return false;
    }
    const std::size_t compared =
        std::min({beforeCompared, graphemeCount(currentBefore), graphemeCount(expected)});
    return canonicallyEqual(lastGraphemes(currentBefore, compared),
                            lastGraphemes(expected, compared));
  }
  if (expected.empty()) {
    // Blank was expected and blank is seen; this is refused only when the context is known to stay
    // blank and blind typing is not allowed.
    return allowBlind || snapshot.echo.value_or(true);
  }
  // Text was expected but none is seen, which fits only a context known to stay blank; an unknown
  // echo does not equal false and so refuses.
  return allowBlind && snapshot.before.empty() && snapshot.echo == false;
}

} // namespace VoiceTargetRule

} // namespace tessel
