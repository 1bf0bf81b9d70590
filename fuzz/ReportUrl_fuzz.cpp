// Arbitrary text as an opened URL: reading the report's reading never crashes and never gives
// more than 50 characters; and arbitrary text as a reading: a report URL made from it gives
// back its first 50 characters.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "TesselCore/appstate/ConversionReport.h"
#include "TesselCore/appstate/ReportEntry.h"
#include "TesselCore/base/Graphemes.h"

namespace ReportEntry = tessel::ReportEntry;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  if (const auto reading = ReportEntry::reading(text);
      reading && tessel::graphemeCount(*reading) > tessel::ConversionReport::maxLength) {
    std::abort();
  }
  if (const auto url = ReportEntry::url(text);
      url && ReportEntry::reading(*url) != tessel::ConversionReport::clamp(text)) {
    std::abort();
  }
  return 0;
}
