#pragma once
// Applying a vetted mishearing-fix answer to the heard text, carrying the used fixes over into
// the tidied text, and the final tightening of stray spaces. Spans are found by canonical
// equivalence and whole characters (VoiceFix::occurrences); the text outside the replaced spans
// is kept as it was written.

#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "TesselCore/voice/cleanup/VoiceFix.h"
#include "TesselCore/voice/cleanup/VoiceFixSound.h"
#include "TesselCore/voice/cleanup/VoiceFixVetting.h"

namespace tessel::VoiceFix {

// An edit that was not applied, with its reason code.
struct Dropped {
  Edit edit;
  std::string why;

  bool operator==(const Dropped&) const = default;
};

// The result of applying an answer.
struct Applied {
  std::string text;             // the heard text with the used edits applied
  std::vector<Edit> used;       // in answer order, trimmed
  std::vector<Dropped> dropped; // in answer order, trimmed

  bool operator==(const Applied&) const = default;
};

// How a reading difference is treated: readings equal or the near rule passed, or equal only.
struct SameOnly {
  bool operator==(const SameOnly&) const = default;
};
using Policy = std::variant<NearRule, SameOnly>;

// Vets the first four edits at the strictness and replaces their spans; used edits carry no kind.
Applied apply(std::string_view heard, const std::vector<Edit>& edits,
              const std::set<std::string>& allowed, Strictness strictness);

// Vets at the same reading, giving edits that fail only by sound a second chance by the near
// rule of the policy; used edits keep their kind.
Applied apply(std::string_view heard, const std::vector<Edit>& edits,
              const std::set<std::string>& allowed, const Policy& policy, const Evidence& evidence);

// One edit per slot whose choice names one of its options (from 1), vetted at `near` with all
// options allowed.
Applied applyPicks(std::string_view heard, const std::vector<Slot>& slots,
                   const std::vector<int>& choices);

// The tidied text with the used edits carried over where they can be placed unambiguously.
std::string merge(std::string_view tidied, const std::vector<Edit>& used,
                  const std::optional<std::string>& heard);

// The final text of an utterance, or nothing when there is no change to offer.
std::optional<std::string> combine(std::string_view heard, const std::optional<std::string>& tidied,
                                   const std::vector<Edit>& used, bool english);

// Japanese text without ASCII spaces at its ends and between characters other than Latin
// letters, digit pairs and kanji pairs; English text unchanged.
std::string tightenSpaces(std::string_view text, bool english);

} // namespace tessel::VoiceFix
