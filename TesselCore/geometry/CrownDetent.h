#pragma once
// A crown dial over a ring of choices: the raw, continuous dial value becomes a curve that rests
// at each whole value and moves smoothly between them; the dial seats on a choice once the curve
// fully reaches it, and ticks at each third of the way between two choices.

#include <cstdint>
#include <optional>
#include <variant>

namespace tessel {

struct CrownDetent {
  // What one new dial value did.
  struct Event {
    // The dial settled on a new choice: its index on the ring, 0 to count − 1.
    struct Seat {
      std::int64_t index = 0;
      bool operator==(const Seat&) const = default;
    };
    // The dial passed a step between two choices.
    struct Tick {
      bool operator==(const Tick&) const = default;
    };

    std::variant<Seat, Tick> value;

    bool operator==(const Event&) const = default;
  };

  // The part of each unit at both ends where the curve rests.
  static constexpr double hold = 0.15;
  // Steps per detent.
  static constexpr std::int64_t steps = 3;
  // Largest whole dial value fed: beyond it doubles no longer tell the thirds of a detent apart.
  static constexpr double largestDetent = 9007199254740992.0; // 2^53

  std::int64_t count = 0;    // choices on the ring
  std::int64_t seated = 0;   // the detent the dial rests on, unwrapped
  std::int64_t lastStep = 0; // the last step reached, in thirds (3 × detent at a seat)

  CrownDetent() = default;
  // A dial of `count` choices resting on `start` (lastStep 3 × start, held to the 64-bit range).
  CrownDetent(std::int64_t count, std::int64_t start);

  // i on a ring of n: 0 for n ≤ 0, otherwise i modulo n in 0 to n − 1, also for negative i.
  static std::int64_t wrap(std::int64_t index, std::int64_t count);
  // The seated detent on the ring.
  std::int64_t seatedIndex() const { return wrap(seated, count); }
  // How far `value` must turn to reach `index` the short way round a ring of `count`, in
  // [−count / 2, count / 2) (half-way counts as the negative side); not a number for count 0.
  static double distance(double value, std::int64_t index, std::int64_t count);
  // The detent curve: rests at floor(x) for the first `hold` of each unit, a smoothstep to the
  // next whole value, rests there for the last `hold`.
  static double position(double x);

  // Takes a new raw dial value: a seat when the curve reached another whole value (the dial may
  // skip several), else a tick when it reached a new step between two; otherwise nothing. A
  // value that is not finite or lies beyond ±largestDetent changes nothing.
  std::optional<Event> feed(double x);

  bool operator==(const CrownDetent&) const = default;
};

} // namespace tessel
