#pragma once
// Swatch sheets of the resolved themes: every palette in every draw style, every style preset.

#include <filesystem>

namespace tessel::review {

// Writes palette-looks-<draw style>.svg for each draw style and style-themes.svg into the
// folder; false when a file could not be written.
bool writeThemeSwatches(const std::filesystem::path& folder);

} // namespace tessel::review
