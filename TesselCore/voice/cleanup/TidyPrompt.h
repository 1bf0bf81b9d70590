#pragma once
// The tidy pass of dictated transcripts on the host's language model: the system instructions,
// the rule for text around the cursor, and the user message built for each transcript.

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "TesselCore/base/NameHint.h"

namespace tessel::TidyPrompt {

// The version tag of this wording of the instructions and this message format.
inline constexpr std::string_view version = "v4q";

// The system instructions (TidyPromptInstructions.cpp).
extern const std::string_view instructions;

// The rule for the before and after blocks; begins with a line feed so that the host can append
// it to `instructions` as one more section (TidyPromptInstructions.cpp).
extern const std::string_view contextInstructions;

// The text in the field around the cursor.
struct Context {
  static constexpr std::size_t beforeLimit = 120; // characters kept from the end of `before`
  static constexpr std::size_t afterLimit = 40;   // characters kept from the start of `after`

  std::string before;
  std::string after;

  bool isEmpty() const { return before.empty() && after.empty(); }

  // `before` cut to its last 120 characters and `after` to its first 40, then both escaped
  // (< and > to full width, line feeds to spaces) and trimmed of spaces and tabs.
  Context trimmed() const;

  bool operator==(const Context&) const = default;
};

// The user message: names block, before block, after block (each only when it has content) and
// the heard block, which holds the transcript as given. Only the context is escaped.
std::string prompt(std::string_view heard, std::span<const NameHints::Hint> names,
                   const std::optional<Context>& context);

} // namespace tessel::TidyPrompt
