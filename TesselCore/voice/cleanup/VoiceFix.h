#pragma once
// The mishearing fix on the host's language model: the context of an utterance, the user
// messages of its requests, and the records in which the model's answers come back.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "TesselCore/base/JsonFields.h"
#include "TesselCore/base/NameHint.h"

namespace tessel::VoiceFix {

// The version tag of this prompt family.
inline constexpr std::string_view version = "f1";
// Edits of one answer that are considered.
inline constexpr std::size_t maxEdits = 4;
// The longest text, in characters, that an edit may replace.
inline constexpr std::size_t maxSpan = 12;

// The instruction texts (VoiceFixInstructions.cpp). The three request texts each hold the
// reference section word for word; it is also given alone for hosts that write their own.
extern const std::string_view referenceRule;
extern const std::string_view editsInstructions;     // free edits: from → to
extern const std::string_view editsKindInstructions; // classified edits: from → to ・ kind
extern const std::string_view pickInstructions;      // one number per suspicious span

// The surroundings of one utterance.
struct Context {
  static constexpr std::size_t beforeLimit = 120;  // characters kept from the end of `before`
  static constexpr std::size_t afterLimit = 40;    // characters kept from the start of `after`
  static constexpr std::size_t previousLimit = 80; // characters kept from the end of `previous`
  static constexpr std::size_t wordsLimit = 8;     // hints kept from the start of `words`

  std::string before;                 // text in the field before the cursor
  std::string after;                  // text after the cursor
  std::string previous;               // the utterance spoken just before
  std::vector<NameHints::Hint> words; // the user's registered words

  bool isEmpty() const {
    return before.empty() && after.empty() && previous.empty() && words.empty();
  }

  // The texts cut and escaped (< and > to full width, line feeds to spaces, nothing trimmed),
  // the first eight words kept as they are.
  Context trimmed() const;

  bool operator==(const Context&) const = default;
};

// One suspicious span of the heard text with its candidates; the first is number 1 in a pick.
struct Slot {
  std::string surface;
  std::vector<std::string> options;

  bool operator==(const Slot&) const = default;
};

// One replacement proposed by the model.
struct Edit {
  std::string from;
  std::string to;
  std::optional<std::string> kind; // "same", "near" or "reword"; absent in free edits

  bool operator==(const Edit&) const = default;
};

// The context block: 前の文, 後ろの文, 直前の発話 and 辞書, each only when it has content.
std::string reference(const Context& context);

// The message of free and classified edits: the context block, the 音の近い語 block of the
// slots that have options, and the heard block.
std::string editsPrompt(std::string_view heard, const Context& context,
                        const std::vector<Slot>& slots);

// The message of picks: the context block, the heard block and one numbered line per slot.
std::string pickPrompt(std::string_view heard, const Context& context,
                       const std::vector<Slot>& slots);

// The tidy message with this context block in front and no cursor context of its own.
std::string tidyPrompt(std::string_view heard, const Context& context,
                       const std::vector<NameHints::Hint>& names);

} // namespace tessel::VoiceFix

namespace tessel {

template <>
inline constexpr auto jsonFields<VoiceFix::Slot> = std::tuple{
    field("surface", &VoiceFix::Slot::surface), field("options", &VoiceFix::Slot::options)};

template <>
inline constexpr auto jsonFields<VoiceFix::Edit> =
    std::tuple{field("from", &VoiceFix::Edit::from), field("to", &VoiceFix::Edit::to),
               field("kind", &VoiceFix::Edit::kind)};

} // namespace tessel
