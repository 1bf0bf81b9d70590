#include "TesselCore/base/Canonical.h"

#include "TesselCore/base/Graphemes.h"
#include "TesselCore/base/IcuText.h"

#include <algorithm>
#include <unicode/bytestream.h>
#include <unicode/normalizer2.h>
#include <utility>
#include <vector>

namespace tessel {
namespace {

enum class Form { nfc, nfd };

// One of ICU's normalizer instances, or null (reported) when ICU cannot give it.
const icu::Normalizer2* sharedNormalizer(const icu::Normalizer2* (*get)(UErrorCode&),
                                         std::string_view name) {
  UErrorCode status = U_ZERO_ERROR;
  const icu::Normalizer2* instance = get(status);
  if (U_FAILURE(status) || instance == nullptr) {
    detail::reportIcuFailure(name, U_FAILURE(status) ? status : U_MISSING_RESOURCE_ERROR);
    return nullptr;
  }
  return instance;
}

// ICU's normalizer instances are shared singletons, safe to use from any thread.
const icu::Normalizer2* normalizer(Form form) {
  static const icu::Normalizer2* const nfcInstance =
      sharedNormalizer(icu::Normalizer2::getNFCInstance, "the NFC normalizer");
  static const icu::Normalizer2* const nfdInstance =
      sharedNormalizer(icu::Normalizer2::getNFDInstance, "the NFD normalizer");
  return form == Form::nfc ? nfcInstance : nfdInstance;
}

// True for text made only of ASCII and standalone kana, which is in NFC as it is: none of these
// scalars composes with a neighbour. Kana readings are the common keys on hot paths.
bool isNfcAsciiOrKana(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size()) {
    if (static_cast<unsigned char>(text[i]) < 0x80) {
      ++i;
      continue;
    }
    const UChar32 c = detail::nextScalar(text, i);
    if (c < 0 || !detail::isStandaloneKana(c)) {
      return false;
    }
  }
  return true;
}

// Writes the normal form of `text` into `out` and returns true; returns false, leaving `out`
// alone, when the text is already in that form or ICU cannot normalise it, so the caller uses
// the text as it is. Checking first avoids a copy for the common, already normalised text.
bool normalizeInto(Form form, std::string_view text, std::string& out) {
  const icu::Normalizer2* instance = normalizer(form);
  if (isAscii(text) || instance == nullptr || !detail::fitsIcu(text) ||
      (form == Form::nfc && isNfcAsciiOrKana(text))) {
    return false;
  }
  UErrorCode status = U_ZERO_ERROR;
  if (instance->isNormalizedUTF8(detail::toPiece(text), status) && U_SUCCESS(status)) {
    return false;
  }
  std::string normalized;
  normalized.reserve(text.size());
  icu::StringByteSink<std::string> sink(&normalized);
  status = U_ZERO_ERROR;
  instance->normalizeUTF8(0, detail::toPiece(text), sink, nullptr, status);
  if (U_FAILURE(status)) {
    return false;
  }
  out = std::move(normalized);
  return true;
}

std::string normalized(Form form, std::string_view text) {
  std::string out;
  if (normalizeInto(form, text, out)) {
    return out;
  }
  return std::string(text);
}

} // namespace

std::string_view nfcView(std::string_view text, std::string& storage) {
  return normalizeInto(Form::nfc, text, storage) ? std::string_view(storage) : text;
}

std::string nfcKey(std::string_view text) {
  return normalized(Form::nfc, text);
}

std::string nfd(std::string_view text) {
  return normalized(Form::nfd, text);
}

bool canonicallyEqual(std::string_view a, std::string_view b) {
  if (a == b) {
    return true;
  }
  std::string storageA;
  std::string storageB;
  return nfcView(a, storageA) == nfcView(b, storageB);
}

std::strong_ordering canonicalCompare(std::string_view a, std::string_view b) {
  if (a == b) {
    return std::strong_ordering::equal;
  }
  std::string storageA;
  std::string storageB;
  // char_traits<char> compares bytes as unsigned char, and UTF-8 byte order is code point order.
  return nfcView(a, storageA).compare(nfcView(b, storageB)) <=> 0;
}

bool hasPrefix(std::string_view text, std::string_view prefix) {
  if (prefix.empty()) {
    return true;
  }
  std::string textStorage;
  std::string prefixStorage;
  return hasNfcPrefix(nfcView(text, textStorage), nfcView(prefix, prefixStorage));
}

bool hasNfcPrefix(std::string_view nfcText, std::string_view nfcPrefix) {
  return nfcText.starts_with(nfcPrefix) && isGraphemeBoundary(nfcText, nfcPrefix.size());
}

bool hasSuffix(std::string_view text, std::string_view suffix) {
  if (suffix.empty()) {
    return true;
  }
  std::string textStorage;
  std::string suffixStorage;
  const auto nfcText = nfcView(text, textStorage);
  const auto nfcSuffix = nfcView(suffix, suffixStorage);
  return nfcText.ends_with(nfcSuffix) &&
         isGraphemeBoundary(nfcText, nfcText.size() - nfcSuffix.size());
}

bool contains(std::string_view text, std::string_view part) {
  if (part.empty()) {
    return true;
  }
  std::string textStorage;
  std::string partStorage;
  const auto nfcText = nfcView(text, textStorage);
  const auto nfcPart = nfcView(part, partStorage);
  // Boundaries are only worked out once a byte match turns up, and then only once.
  std::vector<std::size_t> boundaries;
  for (auto at = nfcText.find(nfcPart); at != std::string_view::npos;
       at = nfcText.find(nfcPart, at + 1)) {
    if (boundaries.empty()) {
      boundaries = graphemeBoundaries(nfcText);
    }
    if (std::binary_search(boundaries.begin(), boundaries.end(), at) &&
        std::binary_search(boundaries.begin(), boundaries.end(), at + nfcPart.size())) {
      return true;
    }
  }
  return false;
}

} // namespace tessel
