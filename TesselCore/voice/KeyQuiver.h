#pragma once
// Keys that quiver with the voice while the user dictates: they sink, tilt and swell as the
// loudness rises and at the onset of syllables. Deterministic physics in a value record: time
// is the sum of the steps given, randomness comes from its own SplitMix64 generator, so the
// same seed, key centres and inputs always give the same poses. It draws nothing.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "TesselCore/base/Geometry.h"
#include "TesselCore/base/RawEnum.h"
#include "TesselCore/voice/SplitMix.h"

namespace tessel {

class KeyQuiver {
public:
  // Drops fall on random keys and spread to their neighbours; chains of keys fire at syllable
  // onsets; rings ripple outward from a key; a swell sweeps across the keyboard.
  enum class Variant { drops = 0, chain = 1, ripples = 2, swell = 3 };

  // How one key is shown.
  struct Pose {
    double rx = 0;    // tilt about the horizontal axis, −maxTilt…maxTilt
    double ry = 0;    // tilt about the vertical axis, −maxTilt…maxTilt
    double sink = 0;  // how far the key is pressed in, 0…maxSink
    double scale = 1; // 1…1 + maxGrow

    static constexpr Pose rest() { return {}; }
    bool operator==(const Pose&) const = default;
  };

  // A displacement and its velocity.
  struct Spring {
    double x = 0;
    double v = 0;

    bool operator==(const Spring&) const = default;
  };

  struct Key {
    Point center;
    Spring sink;
    Spring tx;                 // tilt about the horizontal axis
    Spring ty;                 // tilt about the vertical axis
    std::int64_t hitRing = -1; // the identity of the last ring that struck the key

    bool operator==(const Key&) const = default;
  };

  static constexpr double maxSink = 1.0;
  static constexpr double maxTilt = 0.58;
  static constexpr double maxGrow = 0.15;
  // Every spring: k = ω² and c = 2ζω with ω = 2π × 0.85 rad/s and ζ = 2, an overdamped spring
  // that returns without overshoot.
  static constexpr double stiffness = 28.523156719148243;
  static constexpr double damping = 21.362830044410593;
  // The reciprocal of the largest displacement such a spring reaches from rest after a unit
  // starting velocity, so that a kick of a makes a resting spring peak at a.
  static constexpr double kickGain = 24.435821000258745;
  // Pushes never carry a spring beyond these displacements.
  static constexpr double sinkCap = 0.9 * maxSink;
  static constexpr double tiltCap = 0.9 * maxTilt;

  // One spring per key motion, resting; `area` and `origin` are kept for the caller only.
  KeyQuiver(Variant variant, std::vector<Point> centers, Rect area, Point origin,
            std::uint64_t seed);

  // Advances by dt seconds (none when dt is not positive or not a number, at most 0.05) with
  // the voice level (limited to 0…1; not a number counts as 0; ignored while waiting) and
  // returns one pose per key, in key order.
  std::vector<Pose> step(double dt, double level, bool waiting);

  Variant variant() const { return variant_; }
  // Onsets of syllables detected so far.
  std::int64_t onsets() const { return onsets_; }
  // Seconds of animation so far.
  double time() const { return time_; }
  const SplitMix& rng() const { return rng_; }
  const std::vector<Key>& keys() const { return keys_; }
  Point origin() const { return origin_; }
  // The largest distance from the origin to a key centre; 1 without keys.
  double maxDist() const { return maxDist_; }

  // The spring after a push of `amount` capped at `cap`: the push adds amount × cap (never
  // past +cap, nor past −cap going down) as velocity times kickGain. An amount of 0 does nothing.
  static Spring kicked(Spring spring, double amount, double cap);

  bool operator==(const KeyQuiver&) const = default;

private:
  struct Ring {
    double t = 0; // when it started
    Point center;
    double level = 0;

    bool operator==(const Ring&) const = default;
  };
  struct Push {
    double at = 0; // when it fires
    std::size_t key = 0;
    double sink = 0;
    double tx = 0;
    double ty = 0;

    bool operator==(const Push&) const = default;
  };
  // How a drop or a chain spreads from its start key.
  struct Spread {
    double reach; // points
    double speed; // points per second
    double falloff;
    double chance;
  };
  static constexpr Spread dropSpread{110, 380, 0.55, 1.0}; // every neighbour passes
  static constexpr Spread chainSpread{170, 260, 0.7, 0.8};

  std::size_t pickStart();
  void spreadFrom(std::size_t start, double amp, const Spread& spread);
  void swell(double amp);
  void ripple(bool onset);
  void fire();
  void settle(double dt);
  std::vector<Pose> poses() const;

  Variant variant_;
  std::vector<Key> keys_;
  SplitMix rng_;
  Point origin_;
  double maxDist_ = 1;
  double fast_ = 0;
  double slow_ = 0;
  double lastOnset_ = -1;
  double lastEvent_ = -1;
  double time_ = 0;
  std::vector<Ring> rings_;
  std::vector<Push> pending_;
  double kickDebt_ = 0;
  std::optional<Point> lastStart_;
  std::int64_t onsets_ = 0;
};

// The raw value of each variant, in declaration order.
template <>
inline constexpr auto rawCases<KeyQuiver::Variant> = rawTable<KeyQuiver::Variant, std::int64_t>({
    {KeyQuiver::Variant::drops, 0},
    {KeyQuiver::Variant::chain, 1},
    {KeyQuiver::Variant::ripples, 2},
    {KeyQuiver::Variant::swell, 3},
});

// The variant's display label ("1 しずく" …).
std::string_view name(KeyQuiver::Variant variant);

} // namespace tessel
