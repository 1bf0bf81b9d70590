#pragma once
// The fixed phrases the keyboard inserts with one tap: the user's list in a preference suite,
// a starter list in Japanese or English until the user saves one, and the clean-up every list
// gets before use.

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "TesselCore/base/PreferenceSuite.h"

namespace tessel::Phrases {

// The preference key of the phrase list, a list of texts.
inline constexpr std::string_view key = "tessel.phrases";
// The most phrases the keyboard offers; a limit for the caller, which clean, load and save do not
// apply.
inline constexpr std::size_t maxCount = 5;

// The Japanese list when some language tag begins with "ja" in any case, else the English one.
std::vector<std::string> starter(std::span<const std::string> languages);
// The starter list for the preferred languages of the process environment.
std::vector<std::string> starter();

// The cleaned stored list (a stored empty list stays empty); the starter list for the given
// languages when there is no suite or it holds no list of texts.
std::vector<std::string> load(const PreferenceSuite* suite, std::span<const std::string> languages);
// The same with the preferred languages of the process environment.
std::vector<std::string> load(const PreferenceSuite* suite);

// Each text trimmed of white space and line breaks at both ends; empty texts and repeats of an
// earlier text dropped; order kept. No length limit.
std::vector<std::string> clean(std::span<const std::string> list);

// Stores the cleaned list; false when there is no suite or it could not be stored.
bool save(std::span<const std::string> list, PreferenceSuite* suite);

} // namespace tessel::Phrases
