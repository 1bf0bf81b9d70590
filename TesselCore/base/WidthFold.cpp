#include "TesselCore/base/WidthFold.h"

#include "TesselCore/base/IcuText.h"

#include <memory>
#include <unicode/translit.h>

namespace tessel {
namespace {

// Building a transliterator parses its rules, so it is done once; each thread transforms with
// its own clone, made on first use.
thread_local std::unique_ptr<icu::Transliterator> threadToHalfWidth;
thread_local std::unique_ptr<icu::Transliterator> threadToFullWidth;

const icu::Transliterator* toHalfWidthTransliterator() {
  static const auto prototype = detail::buildTransliterator("Fullwidth-Halfwidth");
  return detail::threadClone(threadToHalfWidth, *prototype);
}

const icu::Transliterator* toFullWidthTransliterator() {
  static const auto prototype = detail::buildTransliterator("Halfwidth-Fullwidth");
  return detail::threadClone(threadToFullWidth, *prototype);
}

} // namespace

std::string toHalfWidth(std::string_view text) {
  // ASCII is already half-width: nothing in it has a narrower form.
  if (detail::isAscii(text)) {
    return std::string(text);
  }
  return detail::transliterated(toHalfWidthTransliterator(), text);
}

std::string toFullWidth(std::string_view text) {
  return detail::transliterated(toFullWidthTransliterator(), text);
}

} // namespace tessel
