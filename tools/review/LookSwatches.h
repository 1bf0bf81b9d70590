#pragma once
// A swatch sheet of every body colour as the surroundings and as the keys.

#include <filesystem>

namespace tessel::review {

// Writes the sheet as an SVG file; false when it could not be written.
bool writeLookSwatches(const std::filesystem::path& file);

} // namespace tessel::review
