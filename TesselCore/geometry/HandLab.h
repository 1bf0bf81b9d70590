#pragma once
// The hand lab's vocabulary: which hand holds the phone, the motion samples and touches recorded
// around the user's touches, labelled lab recordings, wrong automatic guesses, their JSON texts,
// and the preference keys and limits that go with them. Plain values and pure functions; nothing
// here reads or writes a preference store.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "TesselCore/base/JsonFields.h"
#include "TesselCore/base/RawEnum.h"

namespace tessel::HandLab {

// The hand that holds the phone.
enum class Hand { right, left };

// Japanese display title of the hand.
std::string_view title(Hand hand);

// One motion sample: time, gravity, attitude and rotation rate.
struct Sample {
  double t = 0; // seconds, on the axis of decideAt
  double gx = 0;
  double gy = 0;
  double gz = 0;
  double roll = 0;
  double pitch = 0;
  double rx = 0;
  double ry = 0;
  double rz = 0;

  bool operator==(const Sample&) const = default;
};

// One touch: time on the sample axis, position, displacement and radius.
struct Touch {
  double t = 0;
  double x = 0;
  double y = 0;
  double dx = 0;
  double dy = 0;
  double radius = 0;

  bool operator==(const Touch&) const = default;
};

// One labelled lab recording.
struct Session {
  double at = 0;           // moment of the recording in seconds
  Hand hand = Hand::right; // the hand that really held the phone
  double width = 0;
  double height = 0;
  std::string motion; // free label of the conditions; never interpreted
  std::vector<Sample> samples;
  std::vector<Touch> touches;

  bool operator==(const Session&) const = default;
};

// One automatic guess that turned out wrong: the rule's feature value and the true hand.
struct Miss {
  double value = 0;
  Hand hand = Hand::right;

  bool operator==(const Miss&) const = default;
};

// Preference keys and values that the keyboard and its host app use.
inline constexpr std::string_view key = "tessel.lab.hand";
inline constexpr std::string_view guessValue = "guess";
inline constexpr std::string_view logKey = "tessel.lab.handLog";
inline constexpr std::string_view guessLogKey = "tessel.lab.handGuessLog";
inline constexpr std::string_view ruleKey = "tessel.lab.handRule";
inline constexpr std::string_view autoKey = "tessel.handAuto.on";
inline constexpr std::string_view missKey = "tessel.handAuto.misses";

// Limits of the recorder.
inline constexpr std::size_t logLimit = 60;
inline constexpr double window = 1.0;
inline constexpr std::size_t touchLimit = 20;
// Samples up to this time (seconds) count for a guess.
inline constexpr double decideAt = 0.2;
// Most misses kept, and the fewest misses of one hand that move the rule.
inline constexpr std::size_t missLimit = 20;
inline constexpr std::size_t missesToAdapt = 3;

// Session log: one compact JSON text per recording, members sorted by name; absent when a number
// is not finite.
std::optional<std::string> encode(const Session& session);
// The recordings that read back, in the order of the texts; unreadable texts are skipped.
std::vector<Session> decode(const std::vector<std::string>& texts);

// Miss list: the last missLimit misses as one compact JSON array; absent when a number is not
// finite.
std::optional<std::string> encodeMisses(const std::vector<Miss>& misses);
// The misses in array order; empty for an absent text or one that is not such an array in full.
std::vector<Miss> decodeMisses(const std::optional<std::string>& text);

// The values in ascending order, not-a-number values last (a total order, safe to sort by).
std::vector<double> sortedAscending(std::vector<double> values);

} // namespace tessel::HandLab

namespace tessel {

template <>
inline constexpr auto rawCases<HandLab::Hand> =
    rawTable<HandLab::Hand>({{HandLab::Hand::right, "right"}, {HandLab::Hand::left, "left"}});

template <>
inline constexpr auto jsonFields<HandLab::Sample> =
    std::tuple{field("t", &HandLab::Sample::t),       field("gx", &HandLab::Sample::gx),
               field("gy", &HandLab::Sample::gy),     field("gz", &HandLab::Sample::gz),
               field("roll", &HandLab::Sample::roll), field("pitch", &HandLab::Sample::pitch),
               field("rx", &HandLab::Sample::rx),     field("ry", &HandLab::Sample::ry),
               field("rz", &HandLab::Sample::rz)};

template <>
inline constexpr auto jsonFields<HandLab::Touch> =
    std::tuple{field("t", &HandLab::Touch::t),   field("x", &HandLab::Touch::x),
               field("y", &HandLab::Touch::y),   field("dx", &HandLab::Touch::dx),
               field("dy", &HandLab::Touch::dy), field("radius", &HandLab::Touch::radius)};

template <>
inline constexpr auto jsonFields<HandLab::Session> = std::tuple{
    field("at", &HandLab::Session::at),          field("hand", &HandLab::Session::hand),
    field("width", &HandLab::Session::width),    field("height", &HandLab::Session::height),
    field("motion", &HandLab::Session::motion),  field("samples", &HandLab::Session::samples),
    field("touches", &HandLab::Session::touches)};

template <>
inline constexpr auto jsonFields<HandLab::Miss> =
    std::tuple{field("value", &HandLab::Miss::value), field("hand", &HandLab::Miss::hand)};

} // namespace tessel
