/*
 * Renders the two clicks and the key tones to WAV files, going through sound, key and variation
 * and using the tone ids to write each distinct tone once.
 */
#include "KeySounds.h"

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "ReviewFile.h"
#include "TesselCore/look/ClickSound.h"
#include "TesselCore/look/KeyTone.h"
#include "TesselCore/look/KeyToneVoices.h"

namespace tessel::review {

bool writeKeySounds(const std::filesystem::path& folder) {
  bool written = writeFile(folder / "click-tick.wav", ClickSound::wav(ClickSound::tick()));
  // The write stands to the left of && so that it still runs after an earlier one has failed;
  // written then stays false.
  written = writeFile(folder / "click-seat.wav", ClickSound::wav(ClickSound::seat())) && written;

  std::vector<KeyToneKey> keys = {{KeyToneKey::Delete{}}, {KeyToneKey::Big{}}};
  for (std::int64_t letter = 0; letter < 12; ++letter) {
    keys.push_back(KeyToneKey::letter(letter));
  }
  std::set<std::string> ids;
  for (const KeySound sound : allCases<KeySound>()) {
    for (const KeyToneKey& key : keys) {
      for (std::int64_t variation = 0; variation < 4; ++variation) {
        const std::string id = KeyTone::id(sound, key, variation);
        // Different combinations can share an id; insert reports false for a repeat, which is
        // skipped before its samples are computed.
        if (!ids.insert(id).second) {
          continue;
        }
        const auto tone = KeyTone::samples(sound, key, variation);
        if (!tone.empty()) {
          written =
              writeFile(folder / "key-tones" / (id + ".wav"), KeyTone::wav(tone, 1)) && written;
        }
      }
    }
  }
  return written;
}

} // namespace tessel::review
