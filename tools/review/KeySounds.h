#pragma once
// The key sounds as WAV files, to be heard: both clicks and every tone the keyboard can play.

#include <filesystem>

namespace tessel::review {

// Writes click-tick.wav and click-seat.wav, and key-tones/<id>.wav once for every tone id of the
// twelve letters, delete and big over four variations that has sound, into the folder; false
// when a file could not be written.
bool writeKeySounds(const std::filesystem::path& folder);

} // namespace tessel::review
