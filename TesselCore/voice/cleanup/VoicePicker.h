#pragma once
// Whether to ask the precise recognition model, which text to use, and when to stop asking
// after failures in a row.

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>

#include "TesselCore/base/RawEnum.h"
#include "TesselCore/voice/cleanup/WhisperGuard.h"

namespace tessel {

struct VoicePick {
  // Why the platform recogniser's text is used.
  enum class Reason { off, noVoice, timeout, failed, empty, hallucination, hot, lowPower, tripped };

  // Use the precise model's text (trimmed).
  struct Whisper {
    std::string text;
    bool operator==(const Whisper&) const = default;
  };
  // Use the platform recogniser's text, untouched.
  struct Apple {
    std::string text;
    Reason reason = Reason::failed;
    bool operator==(const Apple&) const = default;
  };

  std::variant<Whisper, Apple> choice;

  // The payload text of either case.
  const std::string& text() const;

  bool operator==(const VoicePick&) const = default;
};

template <>
inline constexpr auto rawCases<VoicePick::Reason> = rawTable<VoicePick::Reason>({
    {VoicePick::Reason::off, "off"},
    {VoicePick::Reason::noVoice, "noVoice"},
    {VoicePick::Reason::timeout, "timeout"},
    {VoicePick::Reason::failed, "failed"},
    {VoicePick::Reason::empty, "empty"},
    {VoicePick::Reason::hallucination, "hallucination"},
    {VoicePick::Reason::hot, "hot"},
    {VoicePick::Reason::lowPower, "lowPower"},
    {VoicePick::Reason::tripped, "tripped"},
});

// The host's picker between the two recognisers; a value it owns and updates through `pick`.
struct VoicePicker {
  static constexpr int tripAfter = 3;

  int failuresInRow = 0; // changed only by pick

  // Three or more failures in a row.
  bool tripped() const { return failuresInRow >= tripAfter; }

  // The reason not to ask the precise model (off, tripped, hot, lowPower, noVoice, first match
  // wins), or absent when it should be asked.
  std::optional<VoicePick::Reason> shouldAsk(bool enabled, bool hasVoice, bool hot,
                                             bool lowPower) const;

  // The text to use. No precise result counts a failure (timeout or failed); an empty or
  // hallucinated one falls back without counting; an accepted one resets the count.
  VoicePick pick(std::string_view apple, const std::optional<WhisperResult>& whisper, bool timedOut,
                 double audioSeconds, std::span<const std::string> prompt);

  bool operator==(const VoicePicker&) const = default;
};

} // namespace tessel
