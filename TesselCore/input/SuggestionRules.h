#pragma once
// Whether a suggested word ends in a cut-off (continuative) form, by its connection id.

#include <cstdint>
#include <string_view>

namespace tessel::SuggestionRules {

// True for the connection ids 11, 21, 23, 31, 44 and 45, and for 1283 with a word ending
// in "し".
bool isCutOff(std::string_view word, std::int64_t lcid);

} // namespace tessel::SuggestionRules
