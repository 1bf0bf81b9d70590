#pragma once
// Pictures of the keyboard frames of every phone model and posture, with touch maps.

#include <filesystem>

namespace tessel::review {

// Writes <scene>.svg for every model and posture, and <scene>-touch.svg for each distinct set of
// key metrics, into the folder; false when a file could not be written.
bool writeKeyboardPictures(const std::filesystem::path& folder);

} // namespace tessel::review
