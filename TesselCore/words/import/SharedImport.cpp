#include "TesselCore/words/import/SharedImport.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <ctime>
#include <vector>

#include "TesselCore/base/AppGroup.h"
#include "TesselCore/base/AtomicFile.h"
#include "TesselCore/base/FileContents.h"
#include "TesselCore/base/FileDescriptor.h"

namespace tessel::SharedImport {
namespace {

// The lock lives in a file of its own: the log itself is replaced by rename on every write, so
// a lock on it would guard a file that the next writer no longer opens.
constexpr std::string_view lockName = ".import-log.lock";
constexpr std::size_t timeStampCapacity = 32;
// Years 0001 to 9999 keep the stamp in its four-digit form.
constexpr double earliestUnixTime = -62135596800.0;
constexpr double latestUnixTime = 253402300799.0;

} // namespace

std::string timeStamp(Moment moment) {
  double unixTime = moment.unixTime();
  if (!std::isfinite(unixTime)) {
    unixTime = 0;
  }
  unixTime = std::floor(std::clamp(unixTime, earliestUnixTime, latestUnixTime));
  const auto seconds = static_cast<std::time_t>(unixTime);
  std::tm fields{};
  if (::gmtime_r(&seconds, &fields) == nullptr) {
    return {};
  }
  char buffer[timeStampCapacity] = {};
  const auto length = std::strftime(buffer, sizeof buffer, "%Y-%m-%dT%H:%M:%SZ", &fields);
  return std::string(buffer, length);
}

void log(std::string_view text, std::string_view group, const Clock& clock) {
  const auto container = AppGroupRegistry::shared().container(group);
  if (!container) {
    return;
  }
  const auto folder = *container / logFolder;
  std::error_code error;
  if (!std::filesystem::is_directory(folder, error)) {
    return; // the folder is not ours to create
  }
  const FileDescriptor lock = lockExclusively(folder / lockName);
  const auto path = folder / logName;
  const auto existing = readFile(path).bytesIfRead().value_or("");
  std::vector<std::string_view> lines;
  std::string_view rest = existing;
  while (!rest.empty()) {
    const auto end = rest.find('\n');
    const auto line = rest.substr(0, end);
    if (!line.empty()) {
      lines.push_back(line);
    }
    if (end == std::string_view::npos) {
      break;
    }
    rest.remove_prefix(end + 1);
  }
  const auto moment = clock ? clock() : Moment::now();
  const std::string entry = timeStamp(moment) + " " + std::string(text);
  lines.push_back(entry);
  const auto first = lines.size() > maxLogLines ? lines.size() - maxLogLines : 0;
  std::string contents;
  for (std::size_t index = first; index < lines.size(); ++index) {
    if (index > first) {
      contents += '\n';
    }
    contents += lines[index];
  }
  writeFileAtomically(folder, logName, contents);
}

} // namespace tessel::SharedImport
