#include "Quillon/platform/linux/KeyFile.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <string_view>
#include <sys/stat.h>
#include <utility>

#include "TesselCore/base/AtomicFile.h"
#include "TesselCore/base/FileContents.h"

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
  // Only a path with nothing at it is "missing"; anything else (no permission, a file where a
  // directory should be, a link to nothing, a FIFO, an I/O error) is something there that
  // cannot be read.
  tessel::FileContents contents = tessel::readFile(path_, readLimit + 1);
  switch (contents.status) {
  case tessel::FileContents::Status::missing:
    return {.status = Status::missing};
  case tessel::FileContents::Status::unreadable:
    return {.status = Status::unreadable};
  case tessel::FileContents::Status::read:
    break;
  }
  // A copy or a restore from a backup may have widened the mode; the key is for its owner only.
  // Best effort: the key is still usable when the file belongs to someone else.
  struct stat status {};
  if (::fstat(contents.descriptor.get(), &status) == 0 &&
      (status.st_mode & groupAndOtherBits) != 0) {
    ::fchmod(contents.descriptor.get(), ownerOnlyFile);
  }
  return {.status = Status::found, .bytes = tessel::toBytes(contents.bytes)};
}

bool KeyFile::write(const Bytes& key) {
  const std::string_view contents(reinterpret_cast<const char*>(key.data()), key.size());
  return tessel::writeFileAtomically(path_, contents);
}

} // namespace quillon
