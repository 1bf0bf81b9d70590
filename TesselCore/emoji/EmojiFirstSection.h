#pragma once
// The first section of the emoji board: the favourites, then the recent emoji that are not
// already among them in any tone or spelling.

#include <string>
#include <vector>

namespace tessel::EmojiFirstSection {

// The recents unchanged when there are no favourites; otherwise the favourites followed by the
// recents whose comparison key (no skin tone, no U+FE0F) no favourite shares.
std::vector<std::string> list(const std::vector<std::string>& favorites,
                              const std::vector<std::string>& recents);

} // namespace tessel::EmojiFirstSection
