#include "TesselCore/base/PreferredLanguages.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <optional>

#include "TesselCore/base/Ascii.h"
#include "TesselCore/base/SplitText.h"

namespace tessel {
namespace {

constexpr std::string_view languageList = "LANGUAGE";
// In order of precedence: the first one set names the locale for messages.
constexpr std::array<std::string_view, 3> messageLocaleVariables = {"LC_ALL", "LC_MESSAGES",
                                                                    "LANG"};
constexpr std::string_view japanesePrefix = "ja";

// "ll_CC.codeset@modifier" as "ll-CC"; absent for "C", "POSIX" and names that are not made of
// letters and digits between "_" or "-".
std::optional<std::string> languageTag(std::string_view locale) {
  locale = locale.substr(0, locale.find_first_of(".@"));
  if (locale.empty() || locale == "C" || locale == "POSIX") {
    return std::nullopt;
  }
  std::string tag;
  bool partStart = true;
  for (const char c : locale) {
    if (c == '_' || c == '-') {
      if (partStart) {
        return std::nullopt;
      }
      tag += '-';
      partStart = true;
    } else if (isAsciiLetterOrDigit(c)) {
      tag += c;
      partStart = false;
    } else {
      return std::nullopt;
    }
  }
  if (partStart) {
    return std::nullopt;
  }
  return tag;
}

} // namespace

EnvironmentVariables localeEnvironment() {
  EnvironmentVariables environment;
  const auto read = [&](std::string_view name) {
    const std::string variable(name);
    if (const char* value = std::getenv(variable.c_str())) {
      environment.emplace(variable, value);
    }
  };
  read(languageList);
  for (const auto name : messageLocaleVariables) {
    read(name);
  }
  return environment;
}

std::vector<std::string> preferredLanguages(const EnvironmentVariables& environment) {
  std::vector<std::string> languages;
  const auto add = [&](std::string_view locale) {
    auto tag = languageTag(locale);
    if (tag && std::ranges::find(languages, *tag) == languages.end()) {
      languages.push_back(std::move(*tag));
    }
  };
  if (const auto list = environment.find(languageList); list != environment.end()) {
    for (const auto entry : nonEmptyParts(list->second, ':')) {
      add(entry);
    }
  }
  for (const auto name : messageLocaleVariables) {
    if (const auto value = environment.find(name);
        value != environment.end() && !value->second.empty()) {
      add(value->second);
      break;
    }
  }
  return languages;
}

std::vector<std::string> preferredLanguages() {
  return preferredLanguages(localeEnvironment());
}

// Only ASCII letters lower-case to "j" and "a", so an ASCII fold of the first two bytes answers
// the question for any tag.
bool prefersJapanese(std::span<const std::string> languages) {
  return std::ranges::any_of(languages, [](std::string_view tag) {
    return tag.size() >= japanesePrefix.size() &&
           std::equal(
               japanesePrefix.begin(), japanesePrefix.end(), tag.begin(),
               [](char prefixChar, char tagChar) { return prefixChar == asciiLower(tagChar); });
  });
}

} // namespace tessel
