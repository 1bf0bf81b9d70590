#pragma once
// The user's preferred languages, read from the locale variables of the environment, as BCP-47
// tags, and the test for Japanese among them.

#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tessel {

// Environment variables by name.
using EnvironmentVariables = std::map<std::string, std::string, std::less<>>;

// The locale variables of the process environment that preferredLanguages reads.
EnvironmentVariables localeEnvironment();

// Most preferred first: the entries of LANGUAGE (a colon-separated list), then the locale for
// messages (LC_ALL, else LC_MESSAGES, else LANG). A POSIX locale name becomes a tag by dropping
// its codeset and modifier and joining its parts with "-" ("ja_JP.UTF-8" gives "ja-JP"); the
// locales "C" and "POSIX", names that are not a language tag, and repeats are left out.
std::vector<std::string> preferredLanguages(const EnvironmentVariables& environment);
// The same for the process environment.
std::vector<std::string> preferredLanguages();

// True when some tag begins with "ja" in any case.
bool prefersJapanese(std::span<const std::string> languages);

} // namespace tessel
