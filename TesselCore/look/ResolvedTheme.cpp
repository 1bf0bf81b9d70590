/*
 * Chooses the face to draw for a key role, normal or pressed, falling back from a role's own face
 * to a more general one. The result refers into the theme and must not outlive it.
 */
#include "TesselCore/look/ResolvedTheme.h"

namespace tessel {

namespace {

// The first present face, else the fallback.
const ThemeFace& firstOf(const std::optional<ThemeFace>& first, const ThemeFace& fallback) {
  return first ? *first : fallback;
}

} // namespace

const ThemeFace& ResolvedTheme::faceFor(KeyRole role, bool isPressed) const {
  // Shared by function, space and delete; enter skips it and falls straight back to `pressed`.
  const ThemeFace& pressedOther = firstOf(pressedFunction, pressed);
  switch (role) {
  case KeyRole::key:
    return isPressed ? pressed : key;
  case KeyRole::function:
    return isPressed ? pressedOther : function;
  case KeyRole::enter:
    return isPressed ? firstOf(pressedEnter, pressed) : enter;
  case KeyRole::space:
    return isPressed ? firstOf(pressedSpace, pressedOther) : firstOf(space, function);
  case KeyRole::delete_:
    return isPressed ? firstOf(pressedDelete, pressedOther) : firstOf(delete_, function);
  }
  return key;
}

} // namespace tessel
