#pragma once
// The fixed key tables of the 12-key keyboard: the kana, alphabet and number keys (entry i is
// the centre key with index i, row by row from the top), the transform cycle of the kana key
// "小゛゜" and the case toggle of the alphabet key "a/A". Built once on first use.

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "TesselCore/base/InputMode.h"
#include "TesselCore/input/FlickKey.h"

namespace tessel::KanaTables {

inline constexpr std::size_t keyCount = 12;

const std::vector<FlickKey>& kana();
const std::vector<FlickKey>& alphabet();
const std::vector<FlickKey>& number();

// The table of the mode.
const std::vector<FlickKey>& keys(InputMode mode);

// The transform cycle (small, voiced and half-voiced kana), keyed by the NFC form of a
// character: 65 entries.
const std::unordered_map<std::string, std::string>& transformNext();

// The next form of the character in the transform cycle, or nothing when it has none.
std::optional<std::string> transformNext(std::string_view character);

// The upper-case form of a lower-case character and the other way round, by simple case
// mapping so that one character stays one character; nothing for a character without case.
std::optional<std::string> caseToggled(std::string_view character);

} // namespace tessel::KanaTables
