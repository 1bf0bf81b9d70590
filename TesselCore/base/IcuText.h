#pragma once
// Glue between the library's UTF-8 text (std::string_view) and ICU, shared by the text
// sources of tessel_base. Internal: no public header includes it.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <unicode/brkiter.h>
#include <unicode/stringpiece.h>
#include <unicode/translit.h>
#include <unicode/unistr.h>
#include <unicode/utf8.h>
#include <unicode/utypes.h>
#include <utility>

#include "TesselCore/base/Ascii.h"
#include "TesselCore/base/Log.h"

namespace tessel::detail {

inline constexpr UChar32 replacementCharacter = 0xFFFD;

// ICU measures text in int32_t; longer texts get each function's fallback.
inline bool fitsIcu(std::string_view text) {
  return text.size() <= static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max());
}

// Only valid when fitsIcu(text).
inline icu::StringPiece toPiece(std::string_view text) {
  return {text.data(), static_cast<std::int32_t>(text.size())};
}

// Kana that never join a neighbour in a cluster nor compose with one: hiragana U+3041..U+3096,
// the spacing sound marks and hiragana iteration marks U+309B..U+309F, katakana U+30A0..U+30FF.
// U+3099 and U+309A are combining marks that extend the cluster before them and compose with
// it, so they need ICU.
constexpr bool isStandaloneKana(UChar32 c) {
  return (c >= 0x3041 && c <= 0x3096) || (c >= 0x309B && c <= 0x30FF);
}

// Decodes the scalar that starts at byte `i` and moves `i` past it. An ill-formed sequence
// (ICU's maximal subpart) yields a negative value.
inline UChar32 nextScalar(std::string_view text, std::size_t& i) {
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
  const std::size_t length = text.size();
  UChar32 c = 0;
  U8_NEXT(bytes, i, length, c);
  return c;
}

// Appends the UTF-8 of a scalar the caller knows to be valid (not a surrogate, <= U+10FFFF).
inline void appendUtf8(std::string& out, UChar32 scalar) {
  char buffer[U8_MAX_LENGTH];
  std::int32_t length = 0;
  U8_APPEND_UNSAFE(buffer, length, scalar);
  out.append(buffer, static_cast<std::size_t>(length));
}

// --- ICU objects built once, cloned per thread.
//
// Building a break iterator or a transliterator loads rules and data, so each is built once per
// process, on first use, from a recipe; the objects keep per-call state, so each thread works on
// clones of its own. A recipe is a type with
//   static constexpr std::string_view name;   // what the object is, for the failure report
//   static T* make(UErrorCode& status);       // a new object, as ICU's factories give it
// When ICU cannot build the object, that is reported once through the log hook and there is no
// object: the caller then answers as Text.h says for ICU failures.

template <class Recipe>
using IcuObject = std::remove_pointer_t<decltype(Recipe::make(std::declval<UErrorCode&>()))>;

inline void reportIcuFailure(std::string_view what, UErrorCode status) {
  logMessage(LogLevel::error, "base.icu",
             "ICU cannot build " + std::string(what) + ": " + u_errorName(status));
}

// The process's one object of the recipe; null when ICU could not build it.
template <class Recipe> const IcuObject<Recipe>* icuPrototype() {
  // Built on first use, not at start-up: word iterators load dictionaries.
  static const std::unique_ptr<const IcuObject<Recipe>> prototype = [] {
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<const IcuObject<Recipe>> made(Recipe::make(status));
    if (U_FAILURE(status) || made == nullptr) {
      reportIcuFailure(Recipe::name, U_FAILURE(status) ? status : U_MEMORY_ALLOCATION_ERROR);
      made.reset();
    }
    return made;
  }();
  return prototype.get();
}

// A clone for the caller alone; null without a prototype or when cloning fails (out of memory).
template <class Recipe> std::unique_ptr<IcuObject<Recipe>> icuClone() {
  const IcuObject<Recipe>* prototype = icuPrototype<Recipe>();
  return std::unique_ptr<IcuObject<Recipe>>(prototype == nullptr ? nullptr : prototype->clone());
}

// The calling thread's clone, made on first use; null as for icuClone. One clone per thread and
// recipe, so only one use at a time on each thread.
template <class Recipe> IcuObject<Recipe>* threadIcuObject() {
  // A function-local thread_local: g++ 12 never destroys an inline thread_local variable
  // template, which would leak one clone per finished thread.
  thread_local std::unique_ptr<IcuObject<Recipe>> clone;
  if (clone == nullptr) {
    clone = icuClone<Recipe>();
  }
  return clone.get();
}

// The recipe of one of ICU's transforms, by its id: Transform<"Fullwidth-Halfwidth">.
template <std::size_t length> struct TransformId {
  constexpr TransformId(const char (&text)[length]) { std::copy_n(text, length, id); }
  char id[length]{};
};

template <TransformId transform> struct Transform {
  static constexpr std::string_view name = transform.id;
  static icu::Transliterator* make(UErrorCode& status) {
    return icu::Transliterator::createInstance(icu::UnicodeString(transform.id, -1, US_INV),
                                               UTRANS_FORWARD, status);
  }
};

// The text through the transliterator; without one (see above), the text unchanged.
inline std::string transliterated(const icu::Transliterator* transliterator,
                                  std::string_view text) {
  if (transliterator == nullptr || !detail::fitsIcu(text)) {
    return std::string(text);
  }
  icu::UnicodeString unicode = icu::UnicodeString::fromUTF8(detail::toPiece(text));
  transliterator->transliterate(unicode);
  std::string out;
  unicode.toUTF8String(out);
  return out;
}

} // namespace tessel::detail
