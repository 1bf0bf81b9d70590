/*
 * Chooses between two recognisers' texts and stops asking the precise one after repeated failures.
 * `shouldAsk` reads the failure count that `pick` keeps, and the count returns to zero only when
 * `pick` accepts a result.
 */
#include "TesselCore/voice/cleanup/VoicePicker.h"

#include <limits>

#include "TesselCore/base/Scalars.h"

namespace tessel {

const std::string& VoicePick::text() const {
  return std::visit([](const auto& payload) -> const std::string& { return payload.text; }, choice);
}

std::optional<VoicePick::Reason> VoicePicker::shouldAsk(bool enabled, bool hasVoice, bool hot,
                                                        bool lowPower) const {
  using Reason = VoicePick::Reason;
  if (!enabled) {
    return Reason::off;
  }
  if (tripped()) {
    return Reason::tripped;
  }
  if (hot) {
    return Reason::hot;
  }
  if (lowPower) {
    return Reason::lowPower;
  }
  if (!hasVoice) {
    return Reason::noVoice;
  }
  return std::nullopt;
}

VoicePick VoicePicker::pick(std::string_view apple, const std::optional<WhisperResult>& whisper,
                            bool timedOut, double audioSeconds,
                            std::span<const std::string> prompt) {
  using Reason = VoicePick::Reason;
  if (!whisper) {
    // The count stops at the largest int, since signed overflow would be undefined behaviour.
    if (failuresInRow < std::numeric_limits<int>::max()) {
      ++failuresInRow;
    }
    return {VoicePick::Apple{std::string(apple), timedOut ? Reason::timeout : Reason::failed}};
  }
  const std::string_view trimmed = trimmedWhitespaceAndNewlines(whisper->text);
  // Tested before the guard, which answers false for empty text and would let it through as
  // accepted.
  if (trimmed.empty()) {
    return {VoicePick::Apple{std::string(apple), Reason::empty}};
  }
  if (WhisperGuard::isHallucination(*whisper, audioSeconds, prompt)) {
    // The count is kept: after two failures and a hallucination, one more missing result still
    // trips the picker.
    return {VoicePick::Apple{std::string(apple), Reason::hallucination}};
  }
  failuresInRow = 0;
  return {VoicePick::Whisper{std::string(trimmed)}};
}

} // namespace tessel
