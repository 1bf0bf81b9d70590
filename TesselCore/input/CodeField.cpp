/*
 * Tells code fields from word fields by their reported properties, and keeps alphanumeric
 * composition out of them.
 */
#include "TesselCore/input/CodeField.h"

#include <algorithm>

namespace tessel::CodeField {

bool isCode(std::optional<std::int64_t> keyboardType, std::optional<std::string_view> contentType) {
  if (contentType == codeContentType) {
    return true;
  }
  // The type is tested for presence before it is dereferenced; an absent one is no code type.
  return keyboardType && std::find(codeKeyboardTypes.begin(), codeKeyboardTypes.end(),
                                   *keyboardType) != codeKeyboardTypes.end();
}

bool composesAlnum(bool setting, bool noKana, std::optional<std::int64_t> keyboardType,
                   std::optional<std::string_view> contentType) {
  return setting && !noKana && !isCode(keyboardType, contentType);
}

} // namespace tessel::CodeField
