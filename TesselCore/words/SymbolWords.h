#pragma once
// The variants of a typed symbol: ○ offers ● ■ □ and the circled numbers, ¥ offers ￥ 円 $ and
// so on. A symbol with variants starts a composition of its own instead of being inserted.

#include <string>
#include <string_view>
#include <vector>

namespace tessel::SymbolWords {

// ① to ⑩, as AlnumWords::circled writes 1 to 10.
const std::vector<std::string>& circledOneToTen();

// True when the text is one of the 31 symbols with variants (a variant is not itself one).
bool composes(std::string_view text);

// The symbol's variants, itself first, each once, in the table's order; empty for a text that
// is no symbol with variants.
std::vector<std::string> candidates(std::string_view symbol);

} // namespace tessel::SymbolWords
