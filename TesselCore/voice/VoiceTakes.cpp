/*
 * Counts voiced moments and gives each asked cut a token, so that the take is later judged by the
 * voice heard when the cut was asked. The expected order is heard, then askCut or askKeyCut, then
 * mayTake, and tookCut if that allowed it. The generation number tells a current token from a
 * stale one. Only close is final.
 */
#include "TesselCore/voice/VoiceTakes.h"

#include <limits>

namespace tessel {
namespace {

// One more, held at the top of the range rather than wrapping.
std::int64_t incremented(std::int64_t count) {
  return count == std::numeric_limits<std::int64_t>::max() ? count : count + 1;
}

// count − used, never below 0. Tokens are plain records, so `used` may be anything.
std::int64_t remaining(std::int64_t count, std::int64_t used) {
  if (used >= count) {
    return 0;
  }
  // Rearranged so that the test itself cannot overflow: with count 2 and used at the minimum, 2 >
  // -1 holds and the maximum is returned.
  if (used < 0 && count > std::numeric_limits<std::int64_t>::max() + used) {
    return std::numeric_limits<std::int64_t>::max();
  }
  return count - used;
}

} // namespace

void VoiceTakes::heard() {
  voiced_ = incremented(voiced_);
}

std::optional<VoiceTakes::CutToken> VoiceTakes::askCut() {
  if (closed_ || cutWaiting_) {
    return std::nullopt;
  }
  cutWaiting_ = true;
  return CutToken{generation_, voiced_, hasVoice()};
}

std::optional<VoiceTakes::CutToken> VoiceTakes::askKeyCut() {
  if (closed_) {
    return std::nullopt;
  }
  generation_ = incremented(generation_);
  cutWaiting_ = true;
  return CutToken{generation_, voiced_, hasVoice()};
}

bool VoiceTakes::mayTake(const CutToken& token) {
  // A stale token must leave cutWaiting_ alone, as a newer key cut may be the one waiting.
  if (token.generation != generation_) {
    return false;
  }
  cutWaiting_ = false;
  return !closed_;
}

std::string VoiceTakes::tookCut(const CutToken& token, std::string_view text, bool leftover,
                                bool carried) {
  // Worked out before carry_ changes below, since it depends on the carry left by the earlier
  // take.
  const bool keep = token.had || (carried && carry_);
  if (!leftover) {
    voiced_ = remaining(voiced_, token.voiced);
    // An empty take can set the carry but never clears it; a take with text sets it to whether
    // that text was kept.
    carry_ = text.empty() ? (token.had || carry_) : keep;
  }
  return keep ? std::string(text) : std::string();
}

std::string VoiceTakes::tookAtEnd(std::string_view text, bool carried) const {
  return hasVoice() || (carried && carry_) ? std::string(text) : std::string();
}

void VoiceTakes::dropNoise() {
  voiced_ = 0;
}

void VoiceTakes::restart() {
  generation_ = incremented(generation_);
  voiced_ = 0;
  cutWaiting_ = false;
  carry_ = false;
}

void VoiceTakes::close() {
  closed_ = true;
}

} // namespace tessel
