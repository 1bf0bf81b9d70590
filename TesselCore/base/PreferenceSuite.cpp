/*
 * Builds the typed reads on the virtual value(), so a storage has to supply untyped values only.
 * Each read asks for one exact alternative and converts nothing: a stored integer 3 is absent when
 * read through number(). stringList goes one step further and checks the type of every element.
 */
#include "TesselCore/base/PreferenceSuite.h"

#include <algorithm>

namespace tessel {
namespace {

// The stored value when it holds exactly a T; a value of any other type reads as absent.
template <class T> std::optional<T> typedValue(const PreferenceSuite& suite, std::string_view key) {
  // This optional is the function's own, so the content can be moved out below instead of copied.
  auto stored = suite.value(key);
  if (!stored) {
    return std::nullopt;
  }
  if (auto* typed = std::get_if<T>(&stored->storage)) {
    return std::move(*typed);
  }
  return std::nullopt;
}

} // namespace

std::optional<bool> PreferenceSuite::boolean(std::string_view key) const {
  return typedValue<bool>(*this, key);
}

std::optional<std::int64_t> PreferenceSuite::integer(std::string_view key) const {
  return typedValue<std::int64_t>(*this, key);
}

std::optional<double> PreferenceSuite::number(std::string_view key) const {
  return typedValue<double>(*this, key);
}

std::optional<std::string> PreferenceSuite::string(std::string_view key) const {
  return typedValue<std::string>(*this, key);
}

std::optional<Bytes> PreferenceSuite::bytes(std::string_view key) const {
  return typedValue<Bytes>(*this, key);
}

std::optional<Moment> PreferenceSuite::moment(std::string_view key) const {
  return typedValue<Moment>(*this, key);
}

std::optional<PreferenceList> PreferenceSuite::list(std::string_view key) const {
  return typedValue<PreferenceList>(*this, key);
}

std::optional<PreferenceDictionary> PreferenceSuite::dictionary(std::string_view key) const {
  return typedValue<PreferenceDictionary>(*this, key);
}

std::optional<std::vector<std::string>> PreferenceSuite::stringList(std::string_view key) const {
  auto list = typedValue<PreferenceList>(*this, key);
  if (!list) {
    return std::nullopt;
  }
  std::vector<std::string> strings;
  strings.reserve(list->size());
  // One element of another type makes the whole result absent: {"a", 1} gives nullopt, not {"a"}.
  // An empty list skips the loop and gives an empty vector, which callers can tell from absent.
  for (auto& item : *list) {
    auto* text = std::get_if<std::string>(&item.storage);
    if (!text) {
      return std::nullopt;
    }
    strings.push_back(std::move(*text));
  }
  return strings;
}

} // namespace tessel
