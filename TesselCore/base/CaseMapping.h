#pragma once
// Locale-independent full case mapping (ß upper-cases to SS). Ill-formed UTF-8 bytes are
// copied as they are; should ICU fail, the text comes back unchanged.

#include <string>
#include <string_view>

namespace tessel {

std::string lowercased(std::string_view text);
std::string uppercased(std::string_view text);

// Simple (one-to-one) case mapping, scalar by scalar: every scalar maps to one scalar, so a
// character stays one character (ß stays ß, ŉ stays ŉ). Ill-formed bytes are copied as they are.
std::string simpleLowercased(std::string_view text);
std::string simpleUppercased(std::string_view text);

} // namespace tessel
