#pragma once
// The motion quantities the hand lab can guess from, and the best single threshold on each of
// them found in labelled lab recordings.

#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "TesselCore/base/RawEnum.h"
#include "TesselCore/geometry/HandLab.h"

namespace tessel::HandLab {

// A motion quantity, read from one field of each sample. In search order.
enum class Feature { gx, gy, gz, roll, pitch, rz };

// Japanese display title of the quantity.
std::string_view title(Feature feature);

// The feature's field of one sample.
double valueIn(const Sample& sample, Feature feature);

// The mean of the feature over the samples whose time is at most `until` (a not-a-number time
// never counts), summed in order; absent when no sample counts.
std::optional<double> mean(Feature feature, std::span<const Sample> samples, double until);

// The best threshold on one feature. A value v names the right hand exactly when
// (v > threshold) == rightAbove; a not-a-number value is never above.
struct Split {
  Feature feature = Feature::gx;
  double threshold = 0;
  bool rightAbove = true;
  int correct = 0;        // recordings this threshold classifies correctly
  int total = 0;          // recordings with a value for the feature
  int heldOutCorrect = 0; // recordings classified correctly by the split found without them

  // correct / total; 0 without recordings.
  double rate() const;
  // heldOutCorrect / total; 0 without recordings.
  double heldOutRate() const;

  bool operator==(const Split&) const = default;
};

// The feature's mean over the recording's samples up to `until`.
std::optional<double> value(Feature feature, const Session& session, double until);

// At most one split per feature, best first: by held-out rate, then rate, then feature order.
std::vector<Split> splits(std::span<const Session> sessions, double until);

// The split's guess for the recording; absent when it has no value up to `until`.
std::optional<Hand> predict(const Session& session, const Split& split, double until);

// The classification test: right exactly when (value > threshold) == rightAbove.
Hand classify(double value, double threshold, bool rightAbove);

} // namespace tessel::HandLab

namespace tessel {

template <>
inline constexpr auto
    rawCases<HandLab::Feature> = rawTable<HandLab::Feature>({{HandLab::Feature::gx, "gx"},
                                                             {HandLab::Feature::gy, "gy"},
                                                             {HandLab::Feature::gz, "gz"},
                                                             {HandLab::Feature::roll, "roll"},
                                                             {HandLab::Feature::pitch, "pitch"},
                                                             {HandLab::Feature::rz, "rz"}});

} // namespace tessel
