#pragma once
// Permission fixtures for the tests of file-writing modules.

#include <filesystem>
#include <sys/stat.h>

namespace tessel::test {

// Sets the process umask for the guard's lifetime.
class UmaskGuard {
public:
  explicit UmaskGuard(mode_t mask) : previous_(::umask(mask)) {}
  ~UmaskGuard() { ::umask(previous_); }
  UmaskGuard(const UmaskGuard&) = delete;
  UmaskGuard& operator=(const UmaskGuard&) = delete;

private:
  mode_t previous_;
};

// The permission bits of a path, 0 when it cannot be read.
mode_t permissionsOf(const std::filesystem::path& path);

} // namespace tessel::test
