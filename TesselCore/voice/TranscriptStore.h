#pragma once
// The recogniser's transcript as pieces on the audio timeline: provisional results are replaced
// by their revisions, pieces become final once the finalisation point passes them, and text is
// handed out once, either the final text up to a cut or everything at the end. A value record
// with no clock and no input or output; its owner feeds results in and takes text out.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tessel {

class TranscriptStore {
public:
  // One recognised span. Pieces are kept in the order of their starts; equal starts keep the
  // order in which they arrived.
  struct Piece {
    double start = 0; // seconds on the audio timeline
    double end = 0;
    std::string text;
    bool isFinal = false; // the recogniser will not revise it any more
    bool taken = false;   // it has been handed out

    bool operator==(const Piece&) const = default;
  };

  // The result of a ranged take.
  struct Taken {
    std::string text;
    // The start of the earliest piece not yet taken when the take began; absent when every
    // piece had been taken.
    std::optional<double> start;
    // Some piece that starts before the cut is still not taken (it was not final).
    bool leftover = false;

    bool operator==(const Taken&) const = default;
  };

  explicit TranscriptStore(bool english = false) : english(english) {}

  const std::vector<Piece>& pieces() const { return pieces_; }
  // The highest finalisation point reported so far; never decreases.
  double finalizedThrough() const { return finalizedThrough_; }

  // Takes one result for [start, end); it is final when end ≤ finalizationTime. A final result
  // replaces every overlapping untaken piece, a provisional one only overlapping untaken
  // provisional pieces; a result that still overlaps a piece after that (a taken piece, or a
  // final one a provisional result may not replace) is dropped. An empty text is never stored.
  // Spans that only touch do not overlap.
  void apply(double start, double end, double finalizationTime, std::string_view text);

  // Untaken final pieces, untaken provisional pieces, and all untaken pieces, each joined.
  std::string finals() const;
  std::string volatile_() const;
  std::string all() const;

  // Some untaken piece is not final.
  bool hasVolatile() const;
  // Some untaken, non-final piece starts before the moment.
  bool hasVolatile(double before) const;
  // Some untaken piece starts before the moment.
  bool hasUntaken(double before) const;
  // The start of the first untaken piece, absent when there is none.
  std::optional<double> earliestUntaken() const;

  // Takes the untaken final pieces that start before the cut; returns their joined text.
  std::string takeFinals(double through);
  // The same take, with where it began and whether untaken text is left before the cut.
  Taken takeFinalsRanged(double through);
  // Takes every untaken piece, final or not, and marks them all final.
  std::string takeAll();
  Taken takeAllRanged();

  // Whether the text is English; it only changes how pieces are joined (VoiceLink::join).
  bool english = false;

  bool operator==(const TranscriptStore&) const = default;

private:
  std::vector<Piece> pieces_;
  double finalizedThrough_ = 0;
};

} // namespace tessel
