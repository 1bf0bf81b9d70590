#pragma once
// The keysyms of the relay's six key names, for the typing routes that send keysyms.

#include <optional>
#include <string_view>

namespace quillon {

// The keysym that the key name presses ("delete" is BackSpace, which deletes backward); absent
// for a name that is not one of the six.
std::optional<unsigned long> keysymForKeyName(std::string_view name);

} // namespace quillon
