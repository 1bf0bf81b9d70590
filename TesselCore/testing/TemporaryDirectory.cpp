/*
 * Makes a uniquely named directory, writes files into it and deletes the whole tree at the end,
 * with an empty path_ marking a directory that was never made.
 */
#include "TesselCore/testing/TemporaryDirectory.h"

#include <fstream>
#include <stdlib.h>
#include <string>
#include <system_error>

namespace tessel::test {

TemporaryDirectory::TemporaryDirectory(std::string_view prefix) {
  std::error_code error;
  const auto base = std::filesystem::temp_directory_path(error);
  std::string pattern = (base / (std::string(prefix) + "-XXXXXX")).string();
  // mkdtemp creates the directory and overwrites the X's in pattern with the name it chose, so
  // path_ is copied only afterwards.
  if (!error && ::mkdtemp(pattern.data()) != nullptr) {
    path_ = pattern;
  }
}

TemporaryDirectory::~TemporaryDirectory() {
  if (!path_.empty()) {
    std::error_code ignored;
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::filesystem::remove_all(path_, ignored);
  }
}

std::filesystem::path TemporaryDirectory::file(const std::filesystem::path& name,
                                               std::string_view contents) const {
  const auto path = path_ / name;
  std::error_code ignored;
  std::filesystem::create_directories(path.parent_path(), ignored);
  // The stream is a temporary, closed at the end of this statement, so the contents are flushed
  // before the path is returned.
  std::ofstream(path, std::ios::binary | std::ios::trunc)
      .write(contents.data(), static_cast<std::streamsize>(contents.size()));
  return path;
}

} // namespace tessel::test
