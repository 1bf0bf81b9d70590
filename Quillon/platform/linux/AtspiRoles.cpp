/*
 * Puts what AT-SPI and the toolkits report about a text field into the relay's terms. Text-field
 * and combo-box roles are mapped by hand, and other valid roles get a name built from libatspi's
 * own. A caller picks a toolkit's units by its name, then measures or indexes UTF-8 text in them.
 * No state is kept between calls.
 */
#include "Quillon/platform/linux/AtspiRoles.h"

#include <atspi/atspi.h>
#include <cctype>

#include "TesselCore/base/Scalars.h"
#include "TesselCore/base/Utf16.h"

namespace quillon::atspi {
namespace {

// "push button" → "AXPushButton".
std::string camelCaseRoleName(std::string_view spacedName) {
  std::string name = "AX";
  bool startOfWord = true;
  for (const char letter : spacedName) {
    // A separator is dropped and only marks the next letter for a capital, so a run of them acts
    // as one.
    if (letter == ' ' || letter == '-' || letter == '_') {
      startOfWord = true;
      continue;
    }
    // toupper is undefined for a negative char, hence the unsigned byte.
    const auto byte = static_cast<unsigned char>(letter);
    name.push_back(static_cast<char>(startOfWord ? std::toupper(byte) : byte));
    startOfWord = false;
  }
  return name;
}

} // namespace

std::optional<std::string> relayRoleName(AtspiRole role, RoleHints hints) {
  // The search hint counts only for single-line fields: a multi-line TEXT stays "AXTextArea" even
  // with it set.
  const auto singleLine = [&]() -> std::string {
    return hints.searchField ? "AXSearchField" : "AXTextField";
  };
  switch (role) {
  case ATSPI_ROLE_INVALID:
    return std::nullopt;
  case ATSPI_ROLE_ENTRY:
  case ATSPI_ROLE_PASSWORD_TEXT:
    return singleLine();
  case ATSPI_ROLE_TEXT:
    // Qt's line edits are TEXT without MULTI_LINE; its text edits and GTK's text views add it.
    return hints.multiLine ? "AXTextArea" : singleLine();
  case ATSPI_ROLE_PARAGRAPH:
  case ATSPI_ROLE_DOCUMENT_TEXT:
    return "AXTextArea";
  case ATSPI_ROLE_COMBO_BOX:
    return "AXComboBox";
  default:
    break;
  }
  gchar* spacedName = atspi_role_get_name(role);
  if (spacedName == nullptr) {
    return "AXUnknown";
  }
  std::string name = camelCaseRoleName(spacedName);
  g_free(spacedName);
  return name;
}

ToolkitUnits toolkitUnits(std::string_view toolkitName) {
  if (toolkitName.size() >= 2 && std::tolower(static_cast<unsigned char>(toolkitName[0])) == 'q' &&
      std::tolower(static_cast<unsigned char>(toolkitName[1])) == 't') {
    // Qt's bridge hands its QString indexes and lengths through unchanged, and pads a text
    // whose insert length exceeds its UTF-16 length with garbage.
    return {TextUnit::utf16, TextUnit::utf16};
  }
  // An empty or unfamiliar name ends here too. Inserting "é" then has length 2 but moves later
  // offsets by 1.
  return {TextUnit::scalar, TextUnit::byte};
}

// "a😀" is 3 long in utf16, 2 in scalar and 5 in byte.
std::size_t lengthIn(TextUnit unit, std::string_view text) {
  switch (unit) {
  case TextUnit::utf16:
    return tessel::utf16Length(text);
  case TextUnit::scalar:
    return tessel::scalars(text).size();
  case TextUnit::byte:
    break;
  }
  return text.size();
}

std::optional<std::size_t> byteOffsetOf(TextUnit unit, std::string_view text, std::size_t offset) {
  switch (unit) {
  case TextUnit::utf16:
    return tessel::byteOffsetOfUtf16(text, offset);
  case TextUnit::scalar: {
    std::size_t byte = 0;
    // Each round steps over one lead byte and its continuation bytes. In "aé" offset 2 gives byte
    // 3, the end, which is valid; offset 3 finds no character left and is absent.
    for (std::size_t counted = 0; counted < offset; ++counted) {
      if (byte >= text.size()) {
        return std::nullopt;
      }
      ++byte;
      while (byte < text.size() && tessel::isUtf8Continuation(text[byte])) {
        ++byte;
      }
    }
    return byte;
  }
  case TextUnit::byte:
    break;
  }
  // The end itself is a valid offset, and is told apart before text[offset] is read.
  if (offset > text.size() || (offset < text.size() && tessel::isUtf8Continuation(text[offset]))) {
    return std::nullopt;
  }
  return offset;
}

} // namespace quillon::atspi
