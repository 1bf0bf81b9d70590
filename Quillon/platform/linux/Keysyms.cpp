/*
 * Converts text to the X keysyms that type it, and such keysyms back to text. keysymFor decides
 * for one scalar, and insertedBy mirrors its ranges, so the two must change together. keysymsFor
 * adds the merging of line breaks and shownByTyping decodes its output, while insertedByTyping
 * asks keysymFor directly, since any line break makes it give up. Named keys come from a fixed
 * table instead.
 */
#include "Quillon/platform/linux/Keysyms.h"

#include <X11/X.h>
#include <X11/keysym.h>

#include <algorithm>
#include <array>
#include <utility>

#include "TesselCore/base/Scalars.h"
#include "TesselCore/relay/KeyNames.h"

namespace quillon::Keysyms {
namespace {

constexpr char32_t lineFeed = 0x0A;
constexpr char32_t carriageReturn = 0x0D;
constexpr char32_t tab = 0x09;
constexpr char32_t firstPrintableAscii = 0x20;
constexpr char32_t lastPrintableAscii = 0x7E;
constexpr char32_t firstPrintableLatin1 = 0xA0; // no-break space; U+007F..U+009F are controls
constexpr char32_t lastLatin1 = 0xFF;
constexpr unsigned long unicodeKeysymBase = 0x01000000;
constexpr char32_t lastScalar = 0x10FFFF;

// The relay's key names and the keysyms they press; "delete" deletes backward.
constexpr std::array<std::pair<std::string_view, unsigned long>, 6> namedKeysyms = {{
    {tessel::MacRelay::returnKey, XK_Return},
    {tessel::MacRelay::deleteKey, XK_BackSpace},
    {tessel::MacRelay::leftKey, XK_Left},
    {tessel::MacRelay::rightKey, XK_Right},
    {tessel::MacRelay::upKey, XK_Up},
    {tessel::MacRelay::downKey, XK_Down},
}};

} // namespace

unsigned long keysymFor(char32_t scalar) {
  if (scalar == lineFeed || scalar == carriageReturn) {
    return XK_Return;
  }
  if (scalar == tab) {
    return XK_Tab;
  }
  if ((scalar >= firstPrintableAscii && scalar <= lastPrintableAscii) ||
      (scalar >= firstPrintableLatin1 && scalar <= lastLatin1)) {
    return scalar; // Latin-1 keysyms are the code points themselves
  }
  // Whatever is still at or below U+00FF here is a control character and falls through to
  // NoSymbol.
  if (scalar > lastLatin1) {
    return unicodeKeysymBase + scalar;
  }
  return NoSymbol;
}

std::optional<char32_t> insertedBy(unsigned long keysym) {
  if ((keysym >= firstPrintableAscii && keysym <= lastPrintableAscii) ||
      (keysym >= firstPrintableLatin1 && keysym <= lastLatin1)) {
    return static_cast<char32_t>(keysym);
  }
  // The lower bound excludes U+00FF and below: 0x01000041 would decode to "A", but keysymFor gives
  // 0x41 for that, so it is refused.
  if (keysym > unicodeKeysymBase + lastLatin1 && keysym <= unicodeKeysymBase + lastScalar) {
    return static_cast<char32_t>(keysym - unicodeKeysymBase);
  }
  return std::nullopt;
}

std::vector<unsigned long> keysymsFor(std::string_view utf8) {
  std::vector<unsigned long> keysyms;
  bool afterCarriageReturn = false;
  for (const char32_t scalar : tessel::scalars(utf8)) {
    // Must be read before the flag is updated, since it asks about the previous scalar. Any scalar
    // in between clears the flag, even one that types nothing: CR, NUL, LF gives two Returns, and
    // so does CR LF LF.
    const bool pairedLineFeed = scalar == lineFeed && afterCarriageReturn;
    afterCarriageReturn = scalar == carriageReturn;
    if (pairedLineFeed) {
      continue;
    }
    if (const unsigned long keysym = keysymFor(scalar); keysym != NoSymbol) {
      keysyms.push_back(keysym);
    }
  }
  return keysyms;
}

std::optional<std::string> insertedByTyping(std::string_view utf8) {
  std::string inserted;
  for (const char32_t scalar : tessel::scalars(utf8)) {
    const unsigned long keysym = keysymFor(scalar);
    // Gives up on the whole text, dropping what was collected so far. An empty text never gets
    // here and yields an empty string, not an absent one.
    if (keysym == XK_Return || keysym == XK_Tab) {
      return std::nullopt;
    }
    if (keysym != NoSymbol) {
      inserted += tessel::fromScalar(scalar);
    }
  }
  return inserted;
}

std::string shownByTyping(std::string_view utf8) {
  std::string shown;
  for (const unsigned long keysym : keysymsFor(utf8)) {
    if (keysym == XK_Return) {
      shown += '\n';
    } else if (keysym == XK_Tab) {
      shown += '\t';
    } else {
      // Return and Tab must be handled before this: their keysyms lie below the base and would be
      // taken for scalars.
      shown += tessel::fromScalar(
          static_cast<char32_t>(keysym >= unicodeKeysymBase ? keysym - unicodeKeysymBase : keysym));
    }
  }
  return shown;
}

std::optional<unsigned long> keysymForKeyName(std::string_view name) {
  const auto key = std::find_if(namedKeysyms.begin(), namedKeysyms.end(),
                                [name](const auto& entry) { return entry.first == name; });
  return key == namedKeysyms.end() ? std::nullopt : std::optional(key->second);
}

} // namespace quillon::Keysyms
