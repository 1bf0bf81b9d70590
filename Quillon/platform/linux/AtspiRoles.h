#pragma once
// How AT-SPI describes text fields, in the relay's terms: role names and the units in which a
// toolkit counts text offsets and lengths.

#include <atspi/atspi-constants.h>
#include <optional>
#include <string>
#include <string_view>

namespace quillon::atspi {

// What besides the role tells one kind of text field from another.
struct RoleHints {
  bool multiLine = false;   // ATSPI_STATE_MULTI_LINE
  bool searchField = false; // the element says it is a search box ("xml-roles" attribute)
};

// The relay's name for an AT-SPI role: single-line entries "AXTextField", multi-line text
// "AXTextArea", combo boxes "AXComboBox", search entries "AXSearchField", any other role "AX"
// followed by its AT-SPI name in CamelCase ("AXPushButton"); absent for ATSPI_ROLE_INVALID.
std::optional<std::string> relayRoleName(AtspiRole role, RoleHints hints);

// The unit of text offsets, character counts and insert lengths of a toolkit.
enum class TextUnit {
  utf16,  // Qt: QString indexes
  scalar, // what AT-SPI specifies for offsets (GTK, Gecko, Chromium, …)
  byte,   // UTF-8 bytes: the insert length of GTK's editable text
};

struct ToolkitUnits {
  TextUnit offsets;
  TextUnit insertLength;
};

// The units of the toolkit that libatspi names for an application ("Qt", "GTK", "gtk", …).
ToolkitUnits toolkitUnits(std::string_view toolkitName);

// The length of UTF-8 text in a unit.
std::size_t lengthIn(TextUnit unit, std::string_view text);

// The byte offset in UTF-8 text of an offset counted in a unit; absent when it is past the
// end or inside a character.
std::optional<std::size_t> byteOffsetOf(TextUnit unit, std::string_view text, std::size_t offset);

} // namespace quillon::atspi
