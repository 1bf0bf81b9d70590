// Arbitrary bytes, well-formed UTF-8 or not, through the romaji conversion. Nothing crashes, the
// Latin letters of the segments followed by the rest give back the lower-cased text, every
// segment stands for something, and the rest is shorter than the longest key. Stripping the
// pending Latin tail keeps a prefix of the text, with ん for a stripped n.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "TesselCore/base/CaseMapping.h"
#include "TesselCore/base/Graphemes.h"
#include "TesselCore/input/RomajiConverter.h"

namespace {

using namespace tessel;

constexpr std::string_view syllabicN = "ん";

void check(bool holds) {
  if (!holds) {
    std::abort();
  }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const RomajiConverter::Conversion conversion = RomajiConverter::convert(text);
  std::string latin;
  for (const RomajiConverter::Segment& segment : conversion.segments) {
    check(!segment.kana.empty() && !segment.latin.empty());
    latin += segment.latin;
  }
  check(latin + conversion.rest == lowercased(text));
  check(graphemeCount(conversion.rest) < RomajiConverter::maxKeyLength);

  // What stays is a prefix of the text, with a ん in place of a stripped n.
  const std::string stripped = RomajiConverter::stripPendingLatin(text);
  std::string_view kept = stripped;
  if (!text.starts_with(kept)) {
    check(kept.ends_with(syllabicN));
    kept.remove_suffix(syllabicN.size());
  }
  check(text.starts_with(kept));
  return 0;
}
