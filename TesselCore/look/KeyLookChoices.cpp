// The standard key look, stepping through the choices of each part, and resolution into
// drawable colours: members of KeyLook.

#include <algorithm>

#include "TesselCore/look/KeyLook.h"

namespace tessel {
namespace {

constexpr auto textChoices = allCases<KeyTextColor>();
constexpr auto faceChoices = allCases<KeyFace>();

// The look's field that a colour part edits; null for text and font.
std::optional<std::string> KeyLook::*colorField(KeyLookPart part) {
  switch (part) {
  case KeyLookPart::background:
    return &KeyLook::background;
  case KeyLookPart::key:
    return &KeyLook::key;
  case KeyLookPart::enter:
    return &KeyLook::enter;
  case KeyLookPart::pressed:
    return &KeyLook::pressed;
  case KeyLookPart::text:
  case KeyLookPart::font:
    break;
  }
  return nullptr;
}

// The position of the id in the body colour table, first match; absent when absent or unknown.
std::optional<std::size_t> rowOf(const std::optional<std::string>& id) {
  if (!id) {
    return std::nullopt;
  }
  const auto& colors = KeyLook::colors();
  const auto found = std::ranges::find(colors, *id, &BodyColor::id);
  if (found == colors.end()) {
    return std::nullopt;
  }
  return static_cast<std::size_t>(found - colors.begin());
}

// The colour of the row the id names; absent when absent or unknown.
std::optional<LookRGB> rgbOf(const std::optional<std::string>& id) {
  const auto row = rowOf(id);
  return row ? std::optional(KeyLook::colors()[*row].rgb) : std::nullopt;
}

// The position of the value in the choices; 0 for a value cast from outside the cases.
template <class Choices, class Value> int positionIn(const Choices& choices, Value value) {
  const auto found = std::ranges::find(choices, value);
  return found == choices.end() ? 0 : static_cast<int>(found - choices.begin());
}

} // namespace

std::optional<BodyColor> KeyLook::colorNamed(const std::optional<std::string>& id) {
  const auto row = rowOf(id);
  return row ? std::optional(colors()[*row]) : std::nullopt;
}

const KeyLook& KeyLook::standard() {
  static const KeyLook look{};
  return look;
}

bool KeyLook::isStandard() const {
  return *this == standard();
}

KeyLook KeyLook::effective() const {
  return *this;
}

int KeyLook::count(KeyLookPart part) {
  switch (part) {
  case KeyLookPart::text:
    return static_cast<int>(textChoices.size());
  case KeyLookPart::font:
    return static_cast<int>(faceChoices.size());
  case KeyLookPart::background:
  case KeyLookPart::key:
  case KeyLookPart::enter:
  case KeyLookPart::pressed:
    break;
  }
  return static_cast<int>(colors().size()) + 1;
}

std::int64_t KeyLook::wrap(std::int64_t index, std::int64_t count) {
  if (count <= 0) {
    return 0;
  }
  // The remainder keeps the sign of index and lies in -(count-1)...count-1, so adding count
  // once cannot overflow.
  const std::int64_t remainder = index % count;
  return remainder < 0 ? remainder + count : remainder;
}

int KeyLook::index(KeyLookPart part) const {
  if (const auto field = colorField(part)) {
    const auto row = rowOf(this->*field);
    return row ? static_cast<int>(*row) + 1 : 0;
  }
  return part == KeyLookPart::text ? positionIn(textChoices, text) : positionIn(faceChoices, face);
}

void KeyLook::set(KeyLookPart part, std::int64_t index) {
  const auto choice = static_cast<std::size_t>(wrap(index, count(part)));
  if (const auto field = colorField(part)) {
    this->*field = choice == 0 ? std::nullopt : std::optional(colors()[choice - 1].id);
  } else if (part == KeyLookPart::text) {
    text = textChoices[choice];
  } else {
    face = faceChoices[choice];
  }
}

std::optional<BodyColor> KeyLook::color(KeyLookPart part, std::int64_t index) {
  if (!isColorPart(part)) {
    return std::nullopt;
  }
  const auto choice = static_cast<std::size_t>(wrap(index, count(part)));
  return choice == 0 ? std::nullopt : std::optional(colors()[choice - 1]);
}

bool KeyLook::reset(KeyLookPart part) {
  if (index(part) == 0) {
    return false;
  }
  set(part, 0);
  return true;
}

bool KeyLook::needsAlign() const {
  return rowOf(key) || rowOf(enter) || rowOf(pressed) || text != KeyTextColor::auto_;
}

void KeyLook::align() {
  key.reset();
  enter.reset();
  pressed.reset();
  text = KeyTextColor::auto_;
}

std::optional<ResolvedLook> KeyLook::resolve(bool dark) const {
  return resolve(rgbOf(background), rgbOf(key), rgbOf(enter), rgbOf(pressed), rgb(text), dark);
}

std::optional<ResolvedLook> KeyLook::resolve(std::optional<LookRGB> background,
                                             std::optional<LookRGB> key,
                                             std::optional<LookRGB> enter,
                                             std::optional<LookRGB> pressed,
                                             std::optional<LookRGB> text, bool dark) {
  if (!background && !key && !enter && !pressed && !text) {
    return std::nullopt;
  }
  return ResolvedLook::resolve(
      {.background = background, .key = key, .enter = enter, .pressed = pressed, .text = text},
      dark);
}

} // namespace tessel
