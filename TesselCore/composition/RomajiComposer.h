#pragma once
// Romaji typing into a composition: keeps the kana segments it converted and the Latin letters
// still pending, and rewrites only the end of the composition's reading as letters arrive or
// are deleted, so the reading always shows the pending letters at its end (k, then か).
//
// Before every key it checks that the reading still ends with what it wrote; after a commit, a
// selected candidate or another edit it keeps only what still stands there, or forgets it all.

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "TesselCore/composition/CompositionManager.h"
#include "TesselCore/input/RomajiConverter.h"

namespace tessel {

class RomajiComposer {
public:
  // At most this many converted segments are kept, the newest.
  static constexpr std::size_t segmentLimit = 64;

  // Writes into that composition for its whole life; without one every key is ignored.
  explicit RomajiComposer(std::shared_ptr<CompositionManager> composition);

  // One key's text. Text with an upper-case letter goes into the reading as it is; other text
  // is converted together with the pending letters.
  void type(std::string_view text);
  // Takes back the last pending letter, else turns the last segment back into its letters
  // but one; false when nothing composed by romaji is left, and the caller deletes as usual.
  bool deleteBackward();
  // Forgets the segments and the pending letters.
  void reset();

  const std::shared_ptr<CompositionManager>& composition() const { return composition_; }
  // Segments converted so far, oldest first.
  const std::vector<RomajiConverter::Segment>& segments() const { return segments_; }
  // Letters typed but not yet converted; they stand at the end of the reading.
  const std::string& pending() const { return pending_; }

private:
  void reconcile();
  void append(std::vector<RomajiConverter::Segment> added);

  std::shared_ptr<CompositionManager> composition_;
  std::vector<RomajiConverter::Segment> segments_;
  std::string pending_;
};

} // namespace tessel
