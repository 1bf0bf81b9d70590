#pragma once
// A caret move of whole characters and lines; positive moves right and down.

namespace tessel {

struct CursorStep {
  int chars = 0;
  int lines = 0;

  static constexpr CursorStep none() { return {}; }
  constexpr bool isNone() const { return chars == 0 && lines == 0; }

  bool operator==(const CursorStep&) const = default;
};

} // namespace tessel
