#pragma once
// Small text steps shared by the prompt builders and the guards on model answers.

#include <span>
#include <string>
#include <string_view>

namespace tessel::AnswerText {

// The text without every occurrence of each marker, markers removed in the given order.
std::string removingMarkers(std::string_view text, std::span<const std::string_view> markers);

// The text without leading and trailing space separators and tabs.
std::string_view trimmedSpaces(std::string_view text);

} // namespace tessel::AnswerText
