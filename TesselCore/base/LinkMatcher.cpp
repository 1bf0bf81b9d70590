#include "TesselCore/base/LinkMatcher.h"

#include <algorithm>
#include <string>

#include <libpsl.h>

#include "TesselCore/base/Ascii.h"
#include "TesselCore/base/SplitText.h"

namespace tessel {
namespace {

bool isLabel(std::string_view label) {
  return !label.empty() &&
         std::ranges::all_of(label, [](char c) { return isAsciiLetterOrDigit(c) || c == '-'; });
}

bool isPort(std::string_view port) {
  return !port.empty() && isAsciiDigits(port);
}

} // namespace

bool isTopLevelDomain(std::string_view label) {
  // The list is compiled into the library: nothing to load, and lookups only read it.
  static const psl_ctx_t* const list = psl_builtin();
  if (list == nullptr || !isLabel(label)) {
    return false;
  }
  std::string lower(label);
  std::ranges::transform(lower, lower.begin(), asciiLower<char>);
  // Without the star rule an unknown label is no suffix; a one-label suffix is a top-level
  // domain.
  return psl_is_public_suffix2(list, lower.c_str(), PSL_TYPE_ICANN | PSL_TYPE_NO_STAR_RULE) != 0;
}

bool isBareLink(std::string_view text) {
  std::string_view authority = text.substr(0, text.find('/'));
  if (const auto colon = authority.find(':'); colon != std::string_view::npos) {
    if (!isPort(authority.substr(colon + 1))) {
      return false;
    }
    authority = authority.substr(0, colon);
  }
  // Empty labels count: "a..com" and ".com" are no hosts.
  const auto lastDot = authority.rfind('.');
  if (lastDot == std::string_view::npos) {
    return false;
  }
  const auto labels = nonEmptyParts(authority, '.');
  const auto dots = static_cast<std::size_t>(std::ranges::count(authority, '.'));
  return labels.size() == dots + 1 && std::ranges::all_of(labels, isLabel) &&
         isTopLevelDomain(authority.substr(lastDot + 1));
}

} // namespace tessel
