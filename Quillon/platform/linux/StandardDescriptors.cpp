#include "Quillon/platform/linux/StandardDescriptors.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace quillon {
namespace {

// Descriptors 0, 1 and 2.
constexpr int standardDescriptorCount = 3;

bool isClosed(int descriptor) {
  return ::fcntl(descriptor, F_GETFD) == -1 && errno == EBADF;
}

} // namespace

bool fillClosedStandardDescriptors() {
  bool filled = true;
  for (int descriptor = 0; descriptor < standardDescriptorCount; ++descriptor) {
    if (!isClosed(descriptor)) {
      continue;
    }
    // open takes the lowest free number, which is this one: the lower ones are open by now.
    // Not close-on-exec: a child the app starts gets the same stand-in.
    const int opened = ::open("/dev/null", O_RDWR);
    if (opened != descriptor) {
      if (opened >= 0) {
        ::close(opened);
      }
      filled = false;
    }
  }
  return filled;
}

bool ignoreBrokenPipes() {
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  return ::sigaction(SIGPIPE, &ignore, nullptr) == 0;
}

} // namespace quillon
