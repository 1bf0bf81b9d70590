// Arbitrary text as the language model's answer: reading it never crashes, and a mapping it
// gives has non-negative columns and never one column for both.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "TesselCore/words/import/ImportColumnModel.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view answer(reinterpret_cast<const char*>(data), size);
  const auto mapping = tessel::ImportColumnModel::parse(answer);
  if (mapping && (mapping->word < 0 || (mapping->reading && *mapping->reading < 0) ||
                  mapping->reading == mapping->word)) {
    std::abort();
  }
  return 0;
}
