/*
 * Reads, writes and removes small files in an app group's directory and holds the rules of
 * dictation that depend only on their arguments. Without a container for the group there is
 * neither a Box nor a level path. The other functions scale a loudness, judge time stamps against
 * a window, pick a locale and decide on spaces between pieces of text; join relies on
 * joinsWithSpace, while needsSpace judges from a single preceding character.
 */
#include "TesselCore/voice/VoiceLink.h"

#include <cmath>

#include "TesselCore/base/AppGroup.h"
#include "TesselCore/base/Ascii.h"
#include "TesselCore/base/FileContents.h"
#include "TesselCore/base/Graphemes.h"
#include "TesselCore/base/Scalars.h"

namespace tessel::VoiceLink {
namespace {

// The level file's name; the two sides reach it only through levelURL.
constexpr std::string_view levelFileName = "voice-level";

// Levels of the display scale, in dBFS.
constexpr float floorDB = -50;
// The scale is full at −50 + 38 = −12 dBFS.
constexpr float spanDB = 38;

// Characters that take no space before them when English pieces are joined.
constexpr std::string_view noSpaceBefore = ",.!?;:)";
// Characters after which a Latin word needs a space.
constexpr std::string_view spaceAfter = ",.!?;:";

// A character is white space when its first scalar is (a space followed by a combining mark is
// still white space).
bool startsWithWhitespace(std::string_view character) {
  const auto first = scalars(firstGraphemes(character, 1));
  return !first.empty() && isWhitespaceOrNewline(first.front());
}

// The character as a single ASCII byte, or absent when it is anything else.
std::optional<char> asciiCharacter(std::string_view character) {
  // The cast matters where char is signed: bytes from 0x80 up would be negative and pass the
  // comparison.
  if (character.size() == 1 && static_cast<unsigned char>(character.front()) < 0x80) {
    return character.front();
  }
  return std::nullopt;
}

// Steps back one whole character from the end, so a space carrying a combining mark is found as
// one. The caller rules out empty text.
bool lastCharacterIsWhitespace(std::string_view text) {
  GraphemeCursor cursor(text, GraphemeCursor::Start::back);
  cursor.previous();
  return startsWithWhitespace(text.substr(cursor.offset()));
}

} // namespace

std::optional<Box> Box::forAppGroup(std::string_view group) {
  auto container = AppGroupRegistry::shared().container(group);
  if (!container) {
    return std::nullopt;
  }
  return Box{std::move(*container)};
}

void Box::remove(std::string_view name) const {
  // Checked before the path is built, since an absolute name would replace the directory in the
  // join.
  if (!isSafeFileName(name)) {
    return;
  }
  // The overload with an error code does not throw on a file system error, so removal is best
  // effort.
  std::error_code ignored;
  std::filesystem::remove(directory / name, ignored);
}

void Box::writeText(std::string_view text, std::string_view name) const {
  writeFileAtomically(directory, name, text); // refuses unsafe names itself
}

std::optional<std::string> Box::readText(std::string_view name) const {
  if (!isSafeFileName(name)) {
    return std::nullopt;
  }
  return readFile(directory / name).bytesIfRead();
}

std::optional<std::filesystem::path> levelURL(std::string_view group) {
  auto container = AppGroupRegistry::shared().container(group);
  if (!container) {
    return std::nullopt;
  }
  return *container / levelFileName;
}

// Converts to decibels and maps −50…−12 dBFS to 0…1: an rms of 0.1 is −20 dBFS and gives 30 ÷ 38,
// about 0.79.
float level(float rms) {
  // Written as a negation so that not-a-number gives 0 too; zero and negative values never reach
  // the logarithm.
  if (!(rms > 0)) {
    return 0;
  }
  const float value = (20 * log10f(rms) + (-floorDB)) / spanDB;
  if (!(value >= 0)) {
    return 0;
  }
  return value >= 1 ? 1 : value;
}

bool isAlive(std::optional<double> aliveAt, double now) {
  if (!aliveAt) {
    return false;
  }
  const double age = now - *aliveAt;
  // A stamp up to aliveLead in the future still counts, while an age of exactly aliveWindow does
  // not.
  return age >= -aliveLead && age < aliveWindow;
}

bool shouldAutoStart(std::optional<double> requestedAt, double now) {
  if (!requestedAt) {
    return false;
  }
  const double age = now - *requestedAt;
  // Unlike isAlive, this accepts no stamp from the future.
  return age >= 0 && age < autoStartWindow;
}

// noKana overrides the setting, and the mode matters only under follow.
std::string_view locale(bool noKana, VoiceLanguage setting, InputMode mode) {
  if (noKana) {
    return english;
  }
  switch (setting) {
  case VoiceLanguage::japanese:
    return japanese;
  case VoiceLanguage::english:
    return english;
  case VoiceLanguage::follow:
    break;
  }
  return mode == InputMode::alphabet ? english : japanese;
}

bool isEnglish(std::string_view locale) {
  return locale.starts_with("en");
}

// "Hello" and "world" need a space; "Hello" and ", world" do not, nor do pieces that already have
// white space at the seam.
bool joinsWithSpace(std::string_view a, std::string_view b, bool english) {
  if (!english || a.empty() || b.empty()) {
    return false;
  }
  const std::string_view first = firstGraphemes(b, 1);
  if (startsWithWhitespace(first)) {
    return false;
  }
  if (const auto c = asciiCharacter(first); c && noSpaceBefore.find(*c) != std::string_view::npos) {
    return false;
  }
  return !lastCharacterIsWhitespace(a);
}

std::string join(std::string_view a, std::string_view b, bool english) {
  std::string joined;
  // One byte more than both pieces, for the possible space.
  joined.reserve(a.size() + b.size() + 1);
  joined.append(a);
  if (joinsWithSpace(a, b, english)) {
    joined.push_back(' ');
  }
  joined.append(b);
  return joined;
}

bool needsSpace(std::optional<std::string_view> before, std::string_view text, bool english) {
  if (!before || !english || text.empty()) {
    return false;
  }
  const auto first = asciiCharacter(firstGraphemes(text, 1));
  // Text starting with anything but an ASCII letter or digit, such as kana or an accented letter,
  // gets no space.
  if (!first || !isAsciiLetterOrDigit(*first)) {
    return false;
  }
  // Absent unless before is exactly one ASCII byte, so a longer string gives no space.
  const auto previous = asciiCharacter(*before);
  // "Next" needs a space after "." or "a", but not after "(" or an existing space.
  return previous &&
         (isAsciiLetterOrDigit(*previous) || spaceAfter.find(*previous) != std::string_view::npos);
}

} // namespace tessel::VoiceLink
