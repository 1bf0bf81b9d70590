/*
 * Puts bytes into files for the review writers, with both overloads ending in the same code, and
 * turns colours into CSS text.
 */
#include "ReviewFile.h"

#include <cstdio>
#include <fstream>
#include <iostream>
#include <system_error>

namespace tessel::review {

bool writeFile(const std::filesystem::path& file, std::string_view bytes) {
  std::error_code error;
  std::filesystem::create_directories(file.parent_path(), error);
  std::ofstream out(file, std::ios::binary);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // Closing flushes the buffer, so a late write error is seen by the check below. A folder that
  // could not be created shows up there too, as a failed open.
  out.close();
  if (!out) {
    std::cerr << "tessel_review: cannot write " << file << '\n';
    return false;
  }
  return true;
}

bool writeFile(const std::filesystem::path& file, std::span<const std::uint8_t> bytes) {
  return writeFile(file,
                   std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

std::string css(const LookRGB& color) {
  // Exactly room for '#', six digits and the closing NUL.
  char text[8];
  std::snprintf(text, sizeof text, "#%06X", color.hex());
  return text;
}

} // namespace tessel::review
