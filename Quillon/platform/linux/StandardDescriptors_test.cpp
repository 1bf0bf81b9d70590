#include "Quillon/platform/linux/StandardDescriptors.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

namespace quillon {
namespace {

// Exit statuses of the child that checks the descriptors.
constexpr int allGood = 0;
constexpr int notFilled = 1;
constexpr int notDevNull = 2;
constexpr int openOneTookAStandardNumber = 3;
constexpr int openOneLost = 4;

bool isDevNull(int descriptor) {
  struct stat status {};
  struct stat devNull {};
  return ::fstat(descriptor, &status) == 0 && ::stat("/dev/null", &devNull) == 0 &&
         status.st_rdev == devNull.st_rdev && S_ISCHR(status.st_mode);
}

// In a child process: closes the descriptors, fills them, and checks that the closed ones now
// hold /dev/null, the open one is untouched, and a new socket pair takes none of 0 to 2.
[[noreturn]] void closeFillAndCheck(const std::vector<int>& closed) {
  // A pipe stands for the descriptor that stays open, so that it can be told from /dev/null.
  int kept[2] = {-1, -1};
  if (::pipe(kept) != 0) {
    ::_exit(openOneLost);
  }
  for (int descriptor = 0; descriptor < 3; ++descriptor) {
    if (std::find(closed.begin(), closed.end(), descriptor) == closed.end()) {
      ::dup2(kept[0], descriptor);
    } else {
      ::close(descriptor);
    }
  }
  if (!fillClosedStandardDescriptors()) {
    ::_exit(notFilled);
  }
  for (int descriptor = 0; descriptor < 3; ++descriptor) {
    const bool wasClosed = std::find(closed.begin(), closed.end(), descriptor) != closed.end();
    if (wasClosed && !isDevNull(descriptor)) {
      ::_exit(notDevNull);
    }
    if (!wasClosed && isDevNull(descriptor)) {
      ::_exit(openOneLost);
    }
  }
  int ends[2] = {-1, -1};
  if (::socketpair(AF_UNIX, SOCK_STREAM, 0, ends) != 0 || ends[0] <= 2 || ends[1] <= 2) {
    ::_exit(openOneTookAStandardNumber);
  }
  ::_exit(allGood);
}

TEST(StandardDescriptorsDeathTest, ClosedOnesGetDevNullAndTheAppsOwnNeverTakeTheirNumbers) {
  const std::vector<std::vector<int>> cases = {
      {1, 2}, {2}, {0}, {0, 1, 2}, {1}, {0, 2}, {},
  };
  for (const auto& closed : cases) {
    std::string name = "closed:";
    for (const int descriptor : closed) {
      name += " " + std::to_string(descriptor);
    }
    SCOPED_TRACE(name);
    EXPECT_EXIT(closeFillAndCheck(closed), testing::ExitedWithCode(allGood), "");
  }
}

} // namespace
} // namespace quillon
