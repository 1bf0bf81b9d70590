// Arbitrary bytes as a keyword source: building the index and searching it never crash, and
// every emoji found stands on some row.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "TesselCore/emoji/EmojiKeywords.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  // The first line doubles as the query.
  const auto query = bytes.substr(0, bytes.find('\n'));
  const tessel::EmojiKeywords index(bytes);
  for (const auto& emoji : index.search(query)) {
    if (std::ranges::none_of(index.rows(), [&](const auto& row) { return row.emoji == emoji; })) {
      std::abort();
    }
  }
  return 0;
}
