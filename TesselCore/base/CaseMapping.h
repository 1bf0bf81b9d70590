#pragma once
// Locale-independent full case mapping (ß upper-cases to SS). Ill-formed UTF-8 bytes are
// copied as they are; should ICU fail, the text comes back unchanged.

#include <string>
#include <string_view>

namespace tessel {

std::string lowercased(std::string_view text);
std::string uppercased(std::string_view text);

} // namespace tessel
