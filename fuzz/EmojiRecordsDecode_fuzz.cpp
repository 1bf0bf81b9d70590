// Arbitrary bytes as stored emoji recents, favourites and tones: decoding never crashes, and
// every record it accepts encodes and decodes back equal to itself.

#include "DecodeRoundTrip.h"
#include "TesselCore/emoji/EmojiFavorites.h"
#include "TesselCore/emoji/EmojiRecents.h"
#include "TesselCore/emoji/EmojiTones.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  tessel::fuzz::checkJsonRoundTrip<tessel::EmojiRecents>(data, size);
  tessel::fuzz::checkJsonRoundTrip<tessel::EmojiFavorites>(data, size);
  tessel::fuzz::checkJsonRoundTrip<tessel::EmojiTones>(data, size);
  return 0;
}
