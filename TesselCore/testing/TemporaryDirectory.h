#pragma once
// A fresh directory for one test, with the files it needs written into it.

#include <filesystem>
#include <string_view>

namespace tessel::test {

class TemporaryDirectory {
public:
  // A new directory "<prefix>-XXXXXX" under the system's temporary directory; its path is empty
  // when it could not be made.
  explicit TemporaryDirectory(std::string_view prefix = "tessel");
  // Removes the directory with everything in it.
  ~TemporaryDirectory();
  TemporaryDirectory(const TemporaryDirectory&) = delete;
  TemporaryDirectory& operator=(const TemporaryDirectory&) = delete;

  const std::filesystem::path& path() const { return path_; }

  // Writes a file of that name (a relative path, its folders made as needed) with the contents
  // and returns its path.
  std::filesystem::path file(const std::filesystem::path& name, std::string_view contents) const;

private:
  std::filesystem::path path_;
};

} // namespace tessel::test
