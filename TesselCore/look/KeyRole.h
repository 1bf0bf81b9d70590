#pragma once
// The kinds of keys that have faces of their own.

#include <array>

namespace tessel {

enum class KeyRole {
  key,      // character keys
  function, // the other function keys
  enter,    // return key
  space,
  delete_ // `delete` is a C++ keyword
};

// Every role once, in declaration order.
inline constexpr std::array<KeyRole, 5> allKeyRoles{KeyRole::key, KeyRole::function, KeyRole::enter,
                                                    KeyRole::space, KeyRole::delete_};

} // namespace tessel
