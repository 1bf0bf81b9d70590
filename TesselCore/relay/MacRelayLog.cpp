/*
 * Keeps the relay's diagnostic lines as one list of text in a preference suite. Each addition
 * reads the whole list, appends a stamped line, trims the oldest from the front and writes the
 * list back. The shorter form first looks up the app group's suite and takes the current moment.
 */
#include "TesselCore/relay/MacRelayLog.h"

#include <memory>
#include <string>
#include <unicode/locid.h>
#include <unicode/smpdtfmt.h>

#include "TesselCore/base/AppGroup.h"

namespace tessel::MacRelayLog {
namespace {

constexpr const char* stampPattern = "MM/dd HH:mm:ss";

// The moment in the process's local time zone, with ASCII digits whatever the user's locale.
std::string localStamp(Moment moment) {
  UErrorCode status = U_ZERO_ERROR;
  const icu::SimpleDateFormat format(icu::UnicodeString(stampPattern), icu::Locale("en_US_POSIX"),
                                     status);
  if (U_FAILURE(status)) {
    // The line is still logged, only without a stamp, so it begins with a space.
    return {};
  }
  icu::UnicodeString formatted;
  // ICU dates count milliseconds, hence the factor of 1000.
  format.format(moment.unixTime() * 1000.0, formatted);
  std::string stamp;
  return formatted.toUTF8String(stamp);
}

} // namespace

void add(std::string_view tag, std::string_view text) {
  if (const auto suite = AppGroupRegistry::shared().suite(appGroup)) {
    add(*suite, tag, text, Moment::now());
  }
}

void add(PreferenceSuite& suite, std::string_view tag, std::string_view text, Moment now) {
  auto lines = suite.stringList(key).value_or(std::vector<std::string>{});
  std::string line = localStamp(now);
  line.append(" ").append(tag).append(" ").append(text);
  lines.push_back(std::move(line));
  if (lines.size() > maxLines) {
    lines.erase(lines.begin(), lines.end() - static_cast<std::ptrdiff_t>(maxLines));
  }
  suite.set(key, toPreferenceList(lines));
}

} // namespace tessel::MacRelayLog
