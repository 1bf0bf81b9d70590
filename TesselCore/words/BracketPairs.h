#pragma once
// Bracket pairs offered for the reading かっこ or for a single opening bracket, and the caret
// step back into a committed pair.

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tessel::BracketPairs {

// The 19 pairs: eleven full-width and CJK brackets, two typographic quotation pairs, six ASCII
// pairs (the last two with equal halves).
inline constexpr std::array<std::string_view, 19> pairs = {
    "\uFF08\uFF09", // （）
    "\u300C\u300D", // 「」
    "\u300E\u300F", // 『』
    "\u3010\u3011", // 【】
    "\u3014\u3015", // 〔〕
    "\uFF3B\uFF3D", // ［］
    "\uFF5B\uFF5D", // ｛｝
    "\u3008\u3009", // 〈〉
    "\u300A\u300B", // 《》
    "\u3018\u3019", // 〘〙
    "\u3016\u3017", // 〖〗
    "\u201C\u201D", // “”
    "\u2018\u2019", // ‘’
    "()",           "[]", "{}", "<>", "\"\"", "''",
};

// The reading that offers the common pairs.
inline constexpr std::string_view kakkoReading = "かっこ";

// What かっこ offers, in this order: （） 「」 『』 【】 () “” ‘’.
inline constexpr std::array<std::string_view, 7> kakkoList = {
    "\uFF08\uFF09", "\u300C\u300D", "\u300E\u300F", "\u3010\u3011",
    "()",           "\u201C\u201D", "\u2018\u2019",
};

// The かっこ list for かっこ; for one opening bracket the pair it opens (never one with equal
// halves); empty otherwise. Readings match whole and canonically, without folding.
std::vector<std::string> candidates(std::string_view reading);

// For a committed text that is one of the pairs, the UTF-16 length of its closing half, so that
// the caret can go back between the halves; absent for any other text.
std::optional<std::size_t> cursorBack(std::string_view text);

} // namespace tessel::BracketPairs
