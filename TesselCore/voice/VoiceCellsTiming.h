#pragma once
// How long each phase of the voice cells animation takes, and the conversion of elapsed seconds
// into its progress (0 to 1.6: round up to 0.25, split up to 0.6, gather up to 1.6) and back.
// The four durations can be tuned on a test device through diagnostic preference keys.

#include <string_view>

#include "TesselCore/base/PreferenceSuite.h"

namespace tessel {

struct VoiceCellsTiming {
  double round = 0;  // seconds of the round phase, progress 0 to 0.25
  double split = 0;  // seconds of the split phase, progress 0.25 to 0.6
  double gather = 0; // seconds of the gather phase, progress 0.6 to 1.6
  double back = 0;   // seconds of the whole way back, progress 1.6 to 0

  // A closed range of allowed durations.
  struct Range {
    double lower = 0;
    double upper = 0;
  };
  static constexpr Range roundRange{0.02, 0.5};
  static constexpr Range splitRange{0.02, 0.7};
  static constexpr Range gatherRange{0.2, 2.0};
  static constexpr Range backRange{0.2, 2.0};

  // Diagnostic preference keys, each holding seconds.
  struct Key {
    static constexpr std::string_view round = "tessel.diag.voiceCells.round";
    static constexpr std::string_view split = "tessel.diag.voiceCells.split";
    static constexpr std::string_view gather = "tessel.diag.voiceCells.gather";
    static constexpr std::string_view back = "tessel.diag.voiceCells.back3";
  };

  static const VoiceCellsTiming standard;
  static const VoiceCellsTiming mockup;

  // The durations stored in the suite (when one is given), each a finite stored number clamped
  // to its range; anything else takes the standard value.
  static VoiceCellsTiming load(const PreferenceSuite* suite);
  // Writes the four durations, unclamped, when a suite is given.
  void save(PreferenceSuite* suite) const;

  // Progress units per second at a progress.
  double rate(double progress) const;
  // The progress after moving forward by `seconds`, at most 1.6.
  double advance(double progress, double seconds) const;
  // The progress after moving back by `seconds`, at least 0; the whole way back takes `back`.
  double retreat(double progress, double seconds) const;
  // Seconds of the way in.
  double total() const { return round + split + gather; }
  double returnDuration() const { return back; }
  // The share 0…1 of the way-in time that has passed at a progress.
  double realFrac(double progress) const;
  // The face's fade 0…1 at a progress: eased, complete once realFrac reaches 0.55.
  double faceFade(double progress) const;

  bool operator==(const VoiceCellsTiming&) const = default;
};

inline constexpr VoiceCellsTiming VoiceCellsTiming::standard{0.02, 0.02, 0.6, 0.6};
inline constexpr VoiceCellsTiming VoiceCellsTiming::mockup{0.25, 0.35, 1.0, 1.28};

} // namespace tessel
