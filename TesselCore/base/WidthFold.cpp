#include "TesselCore/base/WidthFold.h"

#include "TesselCore/base/IcuText.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <unicode/translit.h>
#include <unicode/unistr.h>

namespace tessel {
namespace {

// The transforms are part of ICU's data; one that does not build means a broken ICU install,
// which no fallback could hide, so it stops the program with a message naming the transform.
std::unique_ptr<const icu::Transliterator> buildTransliterator(const char* id) {
  UErrorCode status = U_ZERO_ERROR;
  std::unique_ptr<const icu::Transliterator> transliterator(icu::Transliterator::createInstance(
      icu::UnicodeString(id, -1, US_INV), UTRANS_FORWARD, status));
  if (U_FAILURE(status) || transliterator == nullptr) {
    std::fprintf(stderr, "tessel: cannot build the ICU transliterator \"%s\": %s\n", id,
                 u_errorName(status));
    std::abort();
  }
  return transliterator;
}

// Building a transliterator parses its rules, so it is done once; each thread transforms with
// its own clone, made on first use.
thread_local std::unique_ptr<icu::Transliterator> threadToHalfWidth;
thread_local std::unique_ptr<icu::Transliterator> threadToFullWidth;

const icu::Transliterator* threadClone(std::unique_ptr<icu::Transliterator>& clone,
                                       const icu::Transliterator& prototype) {
  if (clone == nullptr) {
    clone.reset(prototype.clone());
  }
  return clone.get();
}

const icu::Transliterator* toHalfWidthTransliterator() {
  static const auto prototype = buildTransliterator("Fullwidth-Halfwidth");
  return threadClone(threadToHalfWidth, *prototype);
}

const icu::Transliterator* toFullWidthTransliterator() {
  static const auto prototype = buildTransliterator("Halfwidth-Fullwidth");
  return threadClone(threadToFullWidth, *prototype);
}

// A clone that could not be made (out of memory) leaves the text unchanged.
std::string transliterated(const icu::Transliterator* transliterator, std::string_view text) {
  if (transliterator == nullptr || !detail::fitsIcu(text)) {
    return std::string(text);
  }
  icu::UnicodeString unicode = icu::UnicodeString::fromUTF8(detail::toPiece(text));
  transliterator->transliterate(unicode);
  std::string out;
  unicode.toUTF8String(out);
  return out;
}

} // namespace

std::string toHalfWidth(std::string_view text) {
  // ASCII is already half-width: nothing in it has a narrower form.
  if (detail::isAscii(text)) {
    return std::string(text);
  }
  return transliterated(toHalfWidthTransliterator(), text);
}

std::string toFullWidth(std::string_view text) {
  return transliterated(toFullWidthTransliterator(), text);
}

} // namespace tessel
