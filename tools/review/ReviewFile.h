#pragma once
// What the review writers share: writing one file, and a colour as CSS.

#include <filesystem>
#include <span>
#include <string>
#include <string_view>

#include "TesselCore/look/LookRGB.h"

namespace tessel::review {

// Writes the bytes to the file, creating its folder; false, after a message on standard error,
// when it cannot.
bool writeFile(const std::filesystem::path& file, std::string_view bytes);
bool writeFile(const std::filesystem::path& file, std::span<const std::uint8_t> bytes);

// The colour as #RRGGBB.
std::string css(const LookRGB& color);

} // namespace tessel::review
