#include "TesselCore/base/CalendarFields.h"

#include <cmath>

namespace tessel {
namespace {

constexpr double millisecondsPerSecond = 1000;

} // namespace

std::unique_ptr<icu::Calendar> calendarAt(const icu::Calendar& calendar, Moment moment) {
  // A non-finite time would reach ICU's integer conversions.
  const double milliseconds = moment.unixTime() * millisecondsPerSecond;
  if (!std::isfinite(milliseconds)) {
    return nullptr;
  }
  std::unique_ptr<icu::Calendar> copy(calendar.clone());
  if (copy == nullptr) {
    return nullptr;
  }
  // Out of its range, a strict calendar fails and a lenient one clamps, which would give some
  // other day: both count as no day.
  UErrorCode status = U_ZERO_ERROR;
  copy->setTime(milliseconds, status);
  if (U_FAILURE(status) || copy->getTime(status) != milliseconds || U_FAILURE(status)) {
    return nullptr;
  }
  return copy;
}

std::optional<std::int32_t> calendarField(const icu::Calendar& calendar,
                                          UCalendarDateFields field) {
  UErrorCode status = U_ZERO_ERROR;
  const std::int32_t value = calendar.get(field, status);
  return U_SUCCESS(status) ? std::optional(value) : std::nullopt;
}

} // namespace tessel
