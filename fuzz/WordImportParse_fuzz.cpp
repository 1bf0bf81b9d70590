// Arbitrary text with an arbitrary mapping (negative and huge indexes included) as an import:
// parsing never crashes, keeps at most 5,000 rows and needs the model exactly when it has no
// mapping.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string_view>

#include "TesselCore/words/import/WordImport.h"

using namespace tessel;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // The first byte chooses whether a mapping is given; the next 16 hold its two indexes.
  std::optional<WordImport::Mapping> mapping;
  std::size_t header = 1;
  if (size >= 17 && (data[0] & 1) != 0) {
    std::int64_t word = 0;
    std::int64_t reading = 0;
    std::memcpy(&word, data + 1, sizeof word);
    std::memcpy(&reading, data + 9, sizeof reading);
    mapping = WordImport::Mapping{word, (data[0] & 2) != 0 ? std::optional(reading) : std::nullopt};
    header = 17;
  }
  if (size < header) {
    return 0;
  }
  const std::string_view text(reinterpret_cast<const char*>(data + header), size - header);
  WordBook book;
  book.add("猫舌", "ねこじた", Moment{});
  const auto result = WordImport::parse(text, mapping, book);
  if (result.rows.size() > WordImport::maxRows || result.needsModel == result.mapping.has_value() ||
      (result.needsModel && !result.rows.empty()) ||
      result.sample.size() > WordImport::sampleLines) {
    std::abort();
  }
  if (mapping && result.mapping != mapping) {
    std::abort();
  }
  return 0;
}
