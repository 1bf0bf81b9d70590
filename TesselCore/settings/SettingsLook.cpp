// The key look and key theme as the keyboard reads and writes them, and their move onto palette
// looks: members of TesselSettings.

#include "TesselCore/settings/TesselSettings.h"

namespace tessel {
namespace {

void moveOntoPalette(std::optional<KeyTheme>& theme, std::optional<KeyLook>& look) {
  auto moved = KeyTheme::movedToPalette(theme, look);
  theme = std::move(moved.theme);
  look = std::move(moved.look);
}

} // namespace

KeyLook TesselSettings::keyLook() const {
  return look.value_or(KeyLook::standard());
}

void TesselSettings::setKeyLook(const KeyLook& newLook) {
  // This must run before look changes, because keyLook() still has to return the old look for the
  // comparison.
  if (theme) {
    theme->dropColors(keyLook(), newLook);
  }
  // The standard look is stored as absent, so this choice has a single stored form.
  if (newLook.isStandard()) {
    look.reset();
  } else {
    look = newLook;
  }
}

std::optional<KeyTheme> TesselSettings::keyTheme() const {
  // Absent and plain standard differ: nothing stored reads as the default look, a stored plain
  // standard theme as no theme.
  if (!theme) {
    return KeyTheme::defaultLook();
  }
  if (theme->isPlainStandard()) {
    return std::nullopt;
  }
  return theme;
}

void TesselSettings::setKeyTheme(const std::optional<KeyTheme>& newTheme) {
  // Storing nullopt itself would read back as the default look, so no theme is written as a plain
  // KeyTheme.
  theme = newTheme.value_or(KeyTheme{});
}

bool TesselSettings::usesStandardLook() const {
  return theme && theme->isPlainStandard();
}

void TesselSettings::moveToPalette() {
  moveOntoPalette(theme, look);
  // The gallery snapshots and saved designs hold themes of their own, so they must move along with
  // the current one.
  if (gallery) {
    moveOntoPalette(gallery->base.theme, gallery->base.look);
    if (gallery->previous) {
      moveOntoPalette(gallery->previous->theme, gallery->previous->look);
    }
  }
  if (myDesigns) {
    for (auto& design : *myDesigns) {
      auto moved = KeyTheme::movedToPalette(design.theme, design.look);
      design.theme = std::move(moved.theme);
      design.look = std::move(moved.look);
    }
  }
}

} // namespace tessel
