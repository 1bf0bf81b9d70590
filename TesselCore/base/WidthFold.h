#pragma once
// Full-width and half-width forms (ICU's Fullwidth-Halfwidth transform and its inverse):
// ＡＢＣ１２３ ↔ ABC123, ガ ↔ ｶﾞ, the ideographic space ↔ the space. Ill-formed UTF-8
// becomes U+FFFD. Should ICU fail, the text comes back unchanged (Text.h).

#include <string>
#include <string_view>

namespace tessel {

std::string toHalfWidth(std::string_view text);
std::string toFullWidth(std::string_view text);

} // namespace tessel
