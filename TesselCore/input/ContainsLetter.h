#pragma once
// The letter test shared by the ranker's callers and the user word book.

#include <string_view>

namespace tessel {

// True when some Unicode scalar of the text is a letter (general categories L* and M*).
bool containsLetter(std::string_view text);

} // namespace tessel
