#pragma once
// The images kept beside the phrases: the list of image ids in a preference suite, and the image
// and thumbnail files of each id in the app group's container. This library names, finds and
// deletes the files; the host app writes them.

#include <cstddef>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "TesselCore/base/PreferenceSuite.h"

namespace tessel::PhraseImages {

// The preference key of the id list, a list of texts in the user's order.
inline constexpr std::string_view key = "tessel.phraseImages";
// The most images; a limit for the caller.
inline constexpr std::size_t maxCount = 12;
// The folder in the app group's container.
inline constexpr std::string_view folderName = "PhraseImages";
inline constexpr std::string_view imageSuffix = ".png";
inline constexpr std::string_view thumbSuffix = "-thumb.png";

// The stored ids; empty without a suite or without a list of texts.
std::vector<std::string> load(const PreferenceSuite* suite);
// Stores the ids unchanged; false when there is no suite or they could not be stored.
bool save(std::span<const std::string> ids, PreferenceSuite* suite);

// The folder; absent when the app group's container is not available.
std::optional<std::filesystem::path> directory();
// The image file (id + ".png") and the thumbnail file (id + "-thumb.png") in the folder; absent
// without a folder, and for an id that is not a plain file-name stem (empty, ".", "..", or
// holding "/", ".." or NUL), which would name a file elsewhere.
std::optional<std::filesystem::path> imageURL(std::string_view id);
std::optional<std::filesystem::path> thumbURL(std::string_view id);

// Deletes the id's image and thumbnail files, ignoring every failure (a missing file included);
// does nothing for an id without file URLs. The id list is the caller's to update.
void remove(std::string_view id);

} // namespace tessel::PhraseImages
