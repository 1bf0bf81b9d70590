#pragma once
// The selection edit on the host's language model: the system instructions and the user message
// that carries the spoken request and the selected text.

#include <string>
#include <string_view>

namespace tessel::EditPrompt {

// The version tag of this wording of the instructions and this message format.
inline constexpr std::string_view version = "e2";

// The system instructions (EditPromptInstructions.cpp).
extern const std::string_view instructions;

// The request block, a line feed and the selection block; nothing is trimmed or escaped.
std::string prompt(std::string_view selection, std::string_view instruction);

} // namespace tessel::EditPrompt
