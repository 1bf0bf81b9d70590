#pragma once
// Bookkeeping of dictation takes: long dictation is cut (at a pause or at a key press) and the
// text so far typed while the speaker goes on; a take that held too little voice is noise and
// its text is dropped, unless it continues a take that had voice. A value record driven by its
// owner, which decides what one voiced moment is and when to ask for a cut.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tessel {

class VoiceTakes {
public:
  // Handed out when a cut is asked.
  struct CutToken {
    std::int64_t generation = 0; // the generation in which the cut was asked
    std::int64_t voiced = 0;     // voiced moments counted at that moment
    bool had = false;            // whether they reached voicedNeeded

    bool operator==(const CutToken&) const = default;
  };

  explicit VoiceTakes(std::int64_t voicedNeeded) : voicedNeeded_(voicedNeeded) {}

  // The current generation of cuts; a token of an earlier one is stale.
  std::int64_t generation() const { return generation_; }
  // Dictation has ended: no further cut is handed out or taken.
  bool closed() const { return closed_; }
  // Voiced moments heard since the last counted cut.
  std::int64_t voiced() const { return voiced_; }
  // A cut has been asked and not yet settled by mayTake.
  bool cutWaiting() const { return cutWaiting_; }
  // The last kept take had voice, so text carried over from it counts as voiced.
  bool carry() const { return carry_; }
  std::int64_t voicedNeeded() const { return voicedNeeded_; }
  bool hasVoice() const { return voiced_ >= voicedNeeded_; }

  // One more voiced moment.
  void heard();
  // An ordinary cut; none while closed or while another cut waits.
  std::optional<CutToken> askCut();
  // A cut for a key press: starts a new generation, so a waiting ordinary cut goes stale; none
  // only while closed.
  std::optional<CutToken> askKeyCut();
  // Whether the token's cut may still be taken (its generation is current and dictation open);
  // settles the waiting cut when the generation is current.
  bool mayTake(const CutToken& token);
  // The text to keep of a take (empty when it is dropped as noise). With `leftover` (untaken
  // text remains before the cut) the take is incomplete and the counts stay; otherwise the
  // token's voiced moments are used up and `carry` follows this take.
  std::string tookCut(const CutToken& token, std::string_view text, bool leftover, bool carried);
  // The text to keep of the take at the end of dictation. Changes nothing.
  std::string tookAtEnd(std::string_view text, bool carried) const;
  // Forgets the voice heard so far.
  void dropNoise();
  // Starts a new generation with no voice and no carry; a closed record stays closed.
  void restart();
  // Ends dictation.
  void close();

  bool operator==(const VoiceTakes&) const = default;

private:
  std::int64_t generation_ = 0;
  bool closed_ = false;
  std::int64_t voiced_ = 0;
  bool cutWaiting_ = false;
  bool carry_ = false;
  std::int64_t voicedNeeded_;
};

} // namespace tessel
