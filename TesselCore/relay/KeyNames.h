#pragma once
// The named keys a key message may carry.

#include <algorithm>
#include <array>
#include <string_view>

namespace tessel::MacRelay {

inline constexpr std::string_view returnKey = "return";
inline constexpr std::string_view deleteKey = "delete";
inline constexpr std::string_view leftKey = "left";
inline constexpr std::string_view rightKey = "right";
inline constexpr std::string_view upKey = "up";
inline constexpr std::string_view downKey = "down";

inline constexpr std::array<std::string_view, 6> keyNames = {returnKey, deleteKey, leftKey,
                                                             rightKey,  upKey,     downKey};

// True when the name is one of the six key names (exact, case-sensitive).
constexpr bool isKeyName(std::string_view name) {
  return std::find(keyNames.begin(), keyNames.end(), name) != keyNames.end();
}

} // namespace tessel::MacRelay
