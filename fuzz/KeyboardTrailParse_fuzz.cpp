// Arbitrary text as a keyboard trail line: parsing never crashes, and every trail it accepts
// encodes to a line that parses back equal.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "TesselCore/appstate/KeyboardTrail.h"

using tessel::KeyboardTrail;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view line(reinterpret_cast<const char*>(data), size);
  const auto trail = KeyboardTrail::parse(line);
  if (trail && KeyboardTrail::parse(trail->encoded()) != trail) {
    std::abort();
  }
  return 0;
}
