// Arbitrary bytes as the language model's answers: the bytes, cut at NUL bytes, give the heard
// text, the answer and edit texts for the tidy guards (whole text, sentence level, number
// repair and merge), the edit guard and the mishearing fix
// (applied under the near policy, then combined). None may crash. The bytes are also decoded as the
// slot, edit and sound records, which must round-trip.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "DecodeRoundTrip.h"
#include "TesselCore/voice/cleanup/EditGuard.h"
#include "TesselCore/voice/cleanup/SentenceGuard.h"
#include "TesselCore/voice/cleanup/TidyGuard.h"
#include "TesselCore/voice/cleanup/VoiceFixApply.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace tessel;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::vector<std::string_view> parts;
  std::size_t from = 0;
  for (std::size_t at = text.find('\0'); at != std::string_view::npos; at = text.find('\0', from)) {
    parts.push_back(text.substr(from, at - from));
    from = at + 1;
  }
  parts.push_back(text.substr(from));
  const std::string_view heard = parts[0];
  const std::string_view answer = parts.size() > 1 ? parts[1] : text;

  TidyGuard::check(heard, answer);
  TidyGuard::check2(heard, answer);
  TidyGuard::restoreNumbers(heard, answer);
  TidyGuard::mergeBySentence(heard, answer);
  EditGuard::check(heard, parts.size() > 2 ? parts[2] : std::string_view{}, answer);

  std::vector<VoiceFix::Edit> edits;
  for (std::size_t i = 1; i + 1 < parts.size(); i += 2) {
    edits.push_back({std::string(parts[i]), std::string(parts[i + 1]), "near"});
  }
  const VoiceFix::Evidence evidence{std::vector<std::string>{std::string(answer)},
                                    std::string(heard)};
  const auto applied =
      VoiceFix::apply(heard, edits, {}, VoiceFix::Policy{VoiceFix::NearRule{}}, evidence);
  VoiceFix::combine(heard, std::string(answer), applied.used, false);

  fuzz::checkJsonRoundTrip<VoiceFix::Slot>(data, size);
  fuzz::checkJsonRoundTrip<VoiceFix::Edit>(data, size);
  fuzz::checkJsonRoundTrip<VoiceFix::Sound>(data, size);
  return 0;
}
