#include "Quillon/platform/linux/KeyFile.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <cerrno>
#include <fcntl.h>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

#include "TesselCore/base/AtomicFile.h"

namespace quillon {
namespace {

using tessel::Bytes;
using Status = KeyStore::Stored::Status;

constexpr const char* appDirectory = "Quillon";
constexpr const char* keyFileName = "relay.key";
constexpr const char* fallbackDataDirectory = ".local/share";
constexpr mode_t ownerOnlyFile = 0600;
constexpr mode_t groupAndOtherBits = 0077;

std::filesystem::path toPath(const QString& path) {
  // The file system's own encoding, as Qt would use to open the path.
  return std::filesystem::path(QFile::encodeName(path).toStdString());
}

// Closes the descriptor when the read is done, however it ends.
class Descriptor {
public:
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() {
    if (fd_ >= 0) {
      ::close(fd_);
    }
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;

  int get() const { return fd_; }

private:
  int fd_;
};

// The file's bytes up to `limit`: a longer file gives its first `limit` bytes.
std::optional<Bytes> readAtMost(int fd, std::size_t limit) {
  Bytes contents(limit);
  std::size_t filled = 0;
  while (filled < limit) {
    const ssize_t count = ::read(fd, contents.data() + filled, limit - filled);
    if (count == 0) {
      break;
    }
    if (count < 0) {
      if (errno == EINTR) {
        continue;
      }
      return std::nullopt;
    }
    filled += static_cast<std::size_t>(count);
  }
  contents.resize(filled);
  return contents;
}

// Whether nothing at all is at the path. A symbolic link whose target is gone (or that leads
// nowhere) is something: the user's or another program's, and not to be replaced silently.
bool nothingAt(const std::filesystem::path& path) {
  struct stat status {};
  return ::lstat(path.c_str(), &status) != 0 && errno == ENOENT;
}

} // namespace

KeyFile::KeyFile(std::filesystem::path path) : path_(std::move(path)) {}

std::filesystem::path KeyFile::defaultPath() {
  QString dataDirectory = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
  if (dataDirectory.isEmpty()) {
    dataDirectory = QDir::homePath() + u'/' + QLatin1String(fallbackDataDirectory);
  }
  return toPath(dataDirectory) / appDirectory / keyFileName;
}

KeyStore::Stored KeyFile::read() {
  // O_NONBLOCK keeps a FIFO put in the file's place from blocking the app; it changes nothing
  // for a regular file.
  const Descriptor file(::open(path_.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
  if (file.get() < 0) {
    // Only a path with nothing at it is "missing"; anything else (no permission, a file where
    // a directory should be, a link to nothing, an I/O error) is something there that cannot
    // be read.
    return {.status = errno == ENOENT && nothingAt(path_) ? Status::missing : Status::unreadable};
  }
  struct stat status {};
  if (::fstat(file.get(), &status) != 0 || !S_ISREG(status.st_mode)) {
    return {.status = Status::unreadable};
  }
  // A copy or a restore from a backup may have widened the mode; the key is for its owner only.
  // Best effort: the key is still usable when the file belongs to someone else.
  if ((status.st_mode & groupAndOtherBits) != 0) {
    ::fchmod(file.get(), ownerOnlyFile);
  }
  auto contents = readAtMost(file.get(), readLimit + 1);
  if (!contents) {
    return {.status = Status::unreadable};
  }
  return {.status = Status::found, .bytes = std::move(*contents)};
}

bool KeyFile::write(const Bytes& key) {
  const std::string_view contents(reinterpret_cast<const char*>(key.data()), key.size());
  return tessel::writeFileAtomically(path_, contents);
}

} // namespace quillon
