#pragma once
// Links written without a scheme ("example.com", "example.co.jp:8080/path"), told apart from
// other dotted text by their top-level domain, which must be one of the ICANN domains in libpsl's
// built-in public suffix list.
//
// This is narrower than a platform data detector, which also finds links with a scheme, "www."
// links, e-mail addresses and IP addresses; callers that ask only whether a text is a link as a
// whole, after ruling out "://", "www." and "@", lose nothing by it. A dotted-quad address is
// made of digits and dots alone, which no caller's further rule accepts either.

#include <string_view>

namespace tessel {

// True when the label (case ignored) is an ICANN top-level domain: "com", "jp", "xn--wgbh1c".
// False when the built-in list is missing.
bool isTopLevelDomain(std::string_view label);

// True when the whole text is host[:port][/path]: a host of two or more labels of ASCII letters,
// digits and hyphens whose last label is a top-level domain, an optional port of digits, and an
// optional path from its "/" to the end.
bool isBareLink(std::string_view text);

} // namespace tessel
