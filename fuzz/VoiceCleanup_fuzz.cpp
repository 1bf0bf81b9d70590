// Arbitrary bytes through the transcript clean-up chain: the filler strip, the name fix with
// the built-in names, the pause ending, the number tokens with their restatements, the
// correction cues and the comma keep (the bytes cut in two as heard and tidied text). None of
// them may crash, whatever the text.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "TesselCore/voice/cleanup/CommaKeep.h"
#include "TesselCore/voice/cleanup/CorrectionCues.h"
#include "TesselCore/voice/cleanup/FillerStrip.h"
#include "TesselCore/voice/cleanup/NumberTokens.h"
#include "TesselCore/voice/cleanup/PauseEnding.h"
#include "TesselCore/voice/cleanup/VoiceNameFix.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace tessel;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const std::string stripped = FillerStrip::strip(text);
  const auto named = VoiceNameFix::apply(stripped, VoiceNameFix::builtIn());
  const std::string ended = PauseEnding::fix(named.text);

  const auto found = TidyGuard::numberTokens(ended);
  const auto restated = TidyGuard::restatedIndexes(found, ended);
  TidyGuard::removing(TidyGuard::tokens(restated, found), ended);
  TidyGuard::hasCorrectionCue(text);
  TidyGuard::correctedWords(text);

  const std::size_t half = size / 2;
  CommaKeep::dropAdded(text.substr(0, half), text.substr(half));
  CommaKeep::dropAdded(text, ended);
  return 0;
}
