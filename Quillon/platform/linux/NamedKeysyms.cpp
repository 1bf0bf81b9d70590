/*
 * Looks up X11 keysyms for the relay's key names in a small constant table, by exact,
 * case-sensitive comparison; a name without a row gives no value.
 */
#include "Quillon/platform/linux/NamedKeysyms.h"

#include <X11/keysym.h>

#include <algorithm>
#include <array>
#include <utility>

#include "TesselCore/relay/KeyNames.h"

namespace quillon {
namespace {

// The count must match the rows: a larger one would leave an entry with an empty name, which an
// empty lookup would match.
constexpr std::array<std::pair<std::string_view, unsigned long>, 6> namedKeysyms = {{
    {tessel::MacRelay::returnKey, XK_Return},
    {tessel::MacRelay::deleteKey, XK_BackSpace},
    {tessel::MacRelay::leftKey, XK_Left},
    {tessel::MacRelay::rightKey, XK_Right},
    {tessel::MacRelay::upKey, XK_Up},
    {tessel::MacRelay::downKey, XK_Down},
}};

} // namespace

std::optional<unsigned long> keysymForKeyName(std::string_view name) {
  const auto key = std::find_if(namedKeysyms.begin(), namedKeysyms.end(),
                                [name](const auto& entry) { return entry.first == name; });
  return key == namedKeysyms.end() ? std::nullopt : std::optional(key->second);
}

} // namespace quillon
