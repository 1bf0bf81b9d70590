#pragma once
// Small text steps shared by the prompt builders and the guards on model answers.

#include <span>
#include <string>
#include <string_view>

#include "TesselCore/base/NameHint.h"

namespace tessel::AnswerText {

// The text without every occurrence of each marker, markers removed in the given order.
std::string removingMarkers(std::string_view text, std::span<const std::string_view> markers);

// Field text made safe inside a tag block: < and > become ＜ and ＞, line feeds spaces.
std::string escapedForTags(std::string_view text);

// "<tag>body</tag>" and a line feed; nothing for an empty body.
std::string tagBlock(std::string_view tag, std::string_view body);

// Each hint as reading=word, joined by 、; empty for no hints.
std::string hintList(std::span<const NameHints::Hint> hints);

// Non-overlapping occurrences of `part`, searched from the start; 0 for an empty part.
std::size_t occurrences(std::string_view text, std::string_view part);

// The text without leading and trailing space separators and tabs.
std::string_view trimmedSpaces(std::string_view text);

} // namespace tessel::AnswerText
