#pragma once
// Text comparison by canonical equivalence: が equals か followed by U+3099, and affix tests
// compare whole clusters, so が neither starts with nor contains か. Stored or returned text is
// never normalised by these functions; only keys are. Ill-formed UTF-8 bytes pass through
// normalisation unchanged; should ICU fail, texts are compared byte by byte as they are (Text.h).

#include <compare>
#include <string>
#include <string_view>

namespace tessel {

// The NFC form of the text: the key for maps and sets of text.
std::string nfcKey(std::string_view text);

// The NFC form of the text without a copy when it is already in NFC: either the text itself
// or `storage` holding its NFC form. For hot paths that compare many texts with one key.
std::string_view nfcView(std::string_view text, std::string& storage);

// The NFD form of the text.
std::string nfd(std::string_view text);

// True when the texts are canonically equivalent.
bool canonicallyEqual(std::string_view a, std::string_view b);

// Order of the NFC forms compared code point by code point.
std::strong_ordering canonicalCompare(std::string_view a, std::string_view b);

// Functor for ordered containers and sorts that must agree with canonicallyEqual.
// Transparent: a map keyed by std::string finds a std::string_view without a copy.
struct CanonicalLess {
  using is_transparent = void;
  bool operator()(std::string_view a, std::string_view b) const {
    return std::is_lt(canonicalCompare(a, b));
  }
};

// True when `text` starts with the clusters of `prefix` (an empty prefix always matches).
bool hasPrefix(std::string_view text, std::string_view prefix);

// hasPrefix for texts the caller has already put in NFC (with nfcKey or nfcView): for hot paths
// that test one prefix against many stored keys.
bool hasNfcPrefix(std::string_view nfcText, std::string_view nfcPrefix);

// True when `text` ends with the clusters of `suffix` (an empty suffix always matches).
bool hasSuffix(std::string_view text, std::string_view suffix);

// True when the clusters of `part` occur as a run of whole clusters in `text`
// (an empty part always matches).
bool contains(std::string_view text, std::string_view part);

} // namespace tessel
