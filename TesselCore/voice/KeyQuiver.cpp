/*
 * Turns a voice level into one pose per key by way of damped springs. Each step advances the
 * clock, follows the level with a fast and a slow average, and reports an onset when the fast one
 * runs ahead. The variant then queues pushes that fall due later or, for ripples, kicks the
 * springs as a ring's front passes. Due pushes are fired, the springs move on and the poses are
 * read from them. All randomness comes from one generator, so the number and order of draws affect
 * every later result.
 */
#include "TesselCore/voice/KeyQuiver.h"

#include <algorithm>
#include <cmath>

#include "TesselCore/base/Rounding.h"

namespace tessel {
namespace {

constexpr double stepLimit = 0.05; // seconds
constexpr double fastRate = 30;    // per second
constexpr double slowRate = 2.5;   // per second
// The fast average must exceed the slow one by a fifth plus 0.05: with slow at 0.5 an onset needs
// more than 0.65.
constexpr double onsetFactor = 1.2;
constexpr double onsetMargin = 0.05;
constexpr double onsetSpacing = 0.18; // seconds
constexpr double ampBase = 0.7;
constexpr double ampGain = 0.3;
constexpr double dropThreshold = 0.12;
constexpr double dropRateGain = 1.2;
constexpr double dropRateBase = 0.5;
constexpr double dropsPerSecond = 2;
constexpr double dropsPerOnset = 0.5;
constexpr int farthestTries = 3; // extra start-key draws after the first
constexpr double startSink = 0.8;
constexpr double neighbourSink = 0.35;

constexpr double chainSpacing = 0.45; // seconds between chains
constexpr double rippleSpacing = 0.7; // seconds between rings
constexpr double swellSpacing = 0.8;  // seconds between swells
constexpr double swellSpeed = 420;    // points per second
constexpr double swellChance = 0.7;
constexpr double swellWeightBase = 0.6;
constexpr double swellWeightSpread = 0.25;
constexpr double swellSink = 0.25;

constexpr std::size_t ringLimit = 6;
constexpr double ringYoung = 0.15; // seconds during which a ring takes up a louder level
constexpr double ringSpeedBase = 240;
constexpr double ringSpeedGain = 160;
constexpr double ringReachBase = 90;
constexpr double ringReachGain = 420;
constexpr double ringWidth = 20; // points on either side of the wave front
constexpr double ringFade = 60;  // points past its reach before a ring is dropped
constexpr double ringQuiet = 0.05;
constexpr double ringFalloff = 0.6;
constexpr double ringCentreSink = 0.9;
constexpr double ringSink = 0.45;

constexpr int substeps = 4;

} // namespace

KeyQuiver::KeyQuiver(Variant variant, std::vector<Point> centers, Rect /*area*/, Point origin,
                     std::uint64_t seed)
    : variant_(variant), rng_{seed}, origin_(origin) {
  keys_.reserve(centers.size());
  double farthest = 0;
  for (const Point center : centers) {
    keys_.push_back(Key{center});
    farthest = std::max(farthest, distance(origin, center));
  }
  maxDist_ = keys_.empty() ? 1 : farthest;
}

KeyQuiver::Spring KeyQuiver::kicked(Spring spring, double amount, double cap) {
  if (amount == 0) {
    return spring;
  }
  // Only the room left up to the cap is used: at 0.5 with a cap of 0.9, an amount of 1 asks for
  // 0.9 but gets 0.4.
  double push = amount * cap;
  if (amount > 0) {
    push = std::min(push, std::max(cap - spring.x, 0.0));
  } else {
    push = spring.x > -cap ? std::max(push, -cap - spring.x) : 0;
  }
  spring.v += push * kickGain;
  return spring;
}

// Needs at least one key, which the callers check. The first call draws once; later calls draw
// four times and keep the key farthest from the previous start.
std::size_t KeyQuiver::pickStart() {
  const std::uint64_t count = keys_.size();
  auto best = static_cast<std::size_t>(rng_.index(count));
  if (lastStart_) {
    double bestDistance = distance(keys_[best].center, *lastStart_);
    for (int attempt = 0; attempt < farthestTries; ++attempt) {
      const auto index = static_cast<std::size_t>(rng_.index(count));
      const double candidate = distance(keys_[index].center, *lastStart_);
      if (candidate > bestDistance) {
        best = index;
        bestDistance = candidate;
      }
    }
  }
  lastStart_ = keys_[best].center;
  return best;
}

void KeyQuiver::spreadFrom(std::size_t start, double amp, const Spread& spread) {
  const Point from = keys_[start].center;
  for (std::size_t index = 0; index < keys_.size(); ++index) {
    const double dx = keys_[index].center.x - from.x;
    const double dy = keys_[index].center.y - from.y;
    const double d = std::hypot(dx, dy);
    // With dropSpread and a key 40 points away, falloff is 1 − 0.55 × 40 / 110 = 0.8 and the push
    // falls due 40 / 380 ≈ 0.105 s from now.
    const double falloff = 1 - spread.falloff * d / spread.reach;
    const double at = time_ + d / spread.speed;
    // The start key is at distance 0, so its push is due at once; it takes no draw and gets no
    // tilt.
    if (index == start) {
      pending_.push_back({at, index, startSink * amp * falloff, 0, 0});
      continue;
    }
    if (!(d < spread.reach)) {
      continue;
    }
    const double draw = rng_.unit(); // drawn for every neighbour, whether it passes or not
    if (!(draw < spread.chance)) {
      continue;
    }
    // Below one point the offset stays undivided, which avoids dividing by zero where centres
    // coincide.
    const double nx = d < 1 ? dx : dx / d;
    const double ny = d < 1 ? dy : dy / d;
    const double f = amp * falloff;
    pending_.push_back({at, index, neighbourSink * f, -ny * f, nx * f});
  }
}

// Needs at least one key, since the iterators are dereferenced. One draw picks the side; each key
// then takes a draw to pass and, if it passes, another for its weight. A key 210 points from the
// starting edge is pushed 210 / 420 = 0.5 s later.
void KeyQuiver::swell(double amp) {
  const auto [minKey, maxKey] =
      std::minmax_element(keys_.begin(), keys_.end(),
                          [](const Key& a, const Key& b) { return a.center.x < b.center.x; });
  const double minX = minKey->center.x;
  const double maxX = maxKey->center.x;
  const bool fromLeft = rng_.unit() < 0.5;
  const double side = fromLeft ? 1 : -1;
  for (std::size_t index = 0; index < keys_.size(); ++index) {
    const double x = keys_[index].center.x;
    const double d = fromLeft ? x - minX : maxX - x;
    if (!(rng_.unit() < swellChance)) {
      continue;
    }
    const double weight = swellWeightBase + swellWeightSpread * rng_.unit();
    pending_.push_back(
        {time_ + d / swellSpeed, index, swellSink * amp * weight, 0, side * amp * weight});
  }
}

void KeyQuiver::ripple(bool onset) {
  if (onset && time_ - lastEvent_ > rippleSpacing && !keys_.empty()) {
    lastEvent_ = time_;
    const std::size_t start = pickStart();
    // The size is taken before the new ring is added, so a seventh ring replaces the oldest.
    const bool full = rings_.size() >= ringLimit;
    rings_.push_back({time_, keys_[start].center, fast_});
    if (full) {
      rings_.erase(rings_.begin());
    }
  }
  for (auto& ring : rings_) {
    // A raised level also makes the ring faster and lets it reach farther, since both derive from
    // it.
    if (time_ - ring.t < ringYoung && fast_ > ring.level) {
      ring.level = fast_;
    }
  }
  const auto speedOf = [](const Ring& ring) { return ringSpeedBase + ringSpeedGain * ring.level; };
  const auto reachOf = [](const Ring& ring) { return ringReachBase + ringReachGain * ring.level; };
  for (std::size_t order = 0; order < rings_.size(); ++order) {
    const Ring& ring = rings_[order];
    const double level = ring.level;
    const double reach = reachOf(ring);
    const double radius = (time_ - ring.t) * speedOf(ring);
    const std::int64_t identity = saturatedInt64(ring.t * 1000) + static_cast<std::int64_t>(order);
    const double ratio =
        level < ringQuiet ? std::min(fast_ / ringQuiet, 1.0) : std::min(fast_ / level, 1.0);
    // A ring of level 0.5 has strength 0.675 while the voice holds, and 0.675 × 0.65 ≈ 0.44 once
    // it is silent.
    const double strength = (0.35 + 0.65 * level) * (0.65 + 0.35 * ratio);
    for (auto& key : keys_) {
      const double dist = distance(ring.center, key.center);
      if (!(dist < reach) || !(std::fabs(radius - dist) < ringWidth) || key.hitRing == identity) {
        continue;
      }
      key.hitRing = identity;
      const double f = (1 - ringFalloff * dist / reach) * strength;
      if (dist < 1) {
        key.sink = kicked(key.sink, ringCentreSink * f, sinkCap);
        continue;
      }
      const double nx = (key.center.x - ring.center.x) / dist;
      const double ny = (key.center.y - ring.center.y) / dist;
      key.sink = kicked(key.sink, ringSink * f, sinkCap);
      key.tx = kicked(key.tx, -ny * f, tiltCap);
      key.ty = kicked(key.ty, nx * f, tiltCap);
    }
  }
  // At level 0.5 a ring runs at 320 points per second with a reach of 300, so it is dropped beyond
  // 360 points, after 1.125 s.
  std::erase_if(rings_, [&](const Ring& ring) {
    return (time_ - ring.t) * speedOf(ring) > reachOf(ring) + ringFade;
  });
}

void KeyQuiver::fire() {
  // The predicate both applies a push and removes it, so each acts once. Key indices stay valid
  // because keys are neither added nor removed after construction.
  std::erase_if(pending_, [&](const Push& push) {
    if (!(time_ >= push.at)) {
      return false;
    }
    Key& key = keys_[push.key];
    key.sink = kicked(key.sink, push.sink, sinkCap);
    key.tx = kicked(key.tx, push.tx, tiltCap);
    key.ty = kicked(key.ty, push.ty, tiltCap);
    return true;
  });
}

void KeyQuiver::settle(double dt) {
  const double h = dt / substeps;
  const auto advance = [h](Spring& spring) {
    // The position uses the velocity just updated (semi-implicit Euler), so the order of these two
    // lines matters.
    spring.v += h * (-stiffness * spring.x - damping * spring.v);
    spring.x += h * spring.v;
  };
  for (int substep = 0; substep < substeps; ++substep) {
    for (auto& key : keys_) {
      advance(key.sink);
      advance(key.tx);
      advance(key.ty);
    }
  }
}

std::vector<KeyQuiver::Pose> KeyQuiver::poses() const {
  std::vector<Pose> poses;
  poses.reserve(keys_.size());
  for (const auto& key : keys_) {
    // Only the poses are clamped; the springs keep their own values. Scale follows the larger of
    // sink and relative tilt: sink 0.3 and tilt 0.29 give max(0.3, 0.5), so 1.075.
    const double sink = std::clamp(key.sink.x, 0.0, maxSink);
    const double tilt = std::max(std::fabs(key.tx.x), std::fabs(key.ty.x)) / maxTilt;
    poses.push_back({std::clamp(key.tx.x, -maxTilt, maxTilt),
                     std::clamp(key.ty.x, -maxTilt, maxTilt), sink,
                     1 + maxGrow * std::min(std::max(sink, tilt), 1.0)});
  }
  return poses;
}

std::vector<KeyQuiver::Pose> KeyQuiver::step(double dt, double level, bool waiting) {
  const double delta = dt > 0 ? std::min(dt, stepLimit) : 0;
  time_ += delta;
  // A NaN would pass through clamp and then stay in both averages for good.
  const double voice = waiting || std::isnan(level) ? 0 : std::clamp(level, 0.0, 1.0);
  // At 60 steps per second the fast average closes half its gap to the voice each step, the slow
  // one about 4%. The limit of 1 prevents overshoot in long steps, where 30 × 0.05 is 1.5.
  fast_ += (voice - fast_) * std::min(fastRate * delta, 1.0);
  slow_ += (voice - slow_) * std::min(slowRate * delta, 1.0);

  bool onset = false;
  // The last onset and event times start at −1, so the spacing does not hold back the first ones.
  if (fast_ > slow_ * onsetFactor + onsetMargin && time_ - lastOnset_ > onsetSpacing) {
    lastOnset_ = time_;
    ++onsets_;
    onset = true;
  }
  const double amp = ampBase + ampGain * fast_;
  // The rate jumps from 0 to 0.5 at a fast level of 0.12 and reaches 1 at about 0.54.
  const double rate = fast_ < dropThreshold
                          ? 0
                          : std::min((fast_ - dropThreshold) * dropRateGain + dropRateBase, 1.0);

  switch (variant_) {
  case Variant::drops:
    kickDebt_ += dropsPerSecond * delta * rate + (onset ? dropsPerOnset : 0);
    // Whole drops are paid off and the rest carries over: a debt of 1.5 gives one drop and leaves
    // 0.5.
    while (kickDebt_ >= 1 && !keys_.empty()) {
      kickDebt_ -= 1;
      spreadFrom(pickStart(), amp, dropSpread);
    }
    break;
  case Variant::chain:
    if (onset && time_ - lastEvent_ > chainSpacing && !keys_.empty()) {
      lastEvent_ = time_;
      spreadFrom(pickStart(), amp, chainSpread);
    }
    break;
  case Variant::ripples:
    ripple(onset);
    break;
  case Variant::swell:
    if (onset && time_ - lastEvent_ > swellSpacing && !keys_.empty()) {
      lastEvent_ = time_;
      swell(amp);
    }
    break;
  }
  // Firing comes after the variant, so pushes due now act at once, and before settling, so they
  // already show in this step's poses.
  fire();
  settle(delta);
  return poses();
}

std::string_view name(KeyQuiver::Variant variant) {
  switch (variant) {
  case KeyQuiver::Variant::drops:
    return "1 しずく";
  case KeyQuiver::Variant::chain:
    return "2 連なり";
  case KeyQuiver::Variant::ripples:
    return "3 波紋";
  // Swell leaves the switch for the final return, so every path yields a label.
  case KeyQuiver::Variant::swell:
    break;
  }
  return "4 うねり";
}

} // namespace tessel
