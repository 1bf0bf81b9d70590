/*
 * Reads a path's mode with stat, which follows symbolic links, and drops the file type bits.
 */
#include "TesselCore/testing/FileModes.h"

namespace tessel::test {

mode_t permissionsOf(const std::filesystem::path& path) {
  struct stat status {};
  return ::stat(path.c_str(), &status) == 0 ? (status.st_mode & 07777) : 0;
}

} // namespace tessel::test
