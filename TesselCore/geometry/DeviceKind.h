#pragma once
// The coarse class of the device, from its screen's short side: the open foldable ("duo") has a
// wide inner screen, every other device is a standard phone. Not stored.

namespace tessel {

enum class DeviceKind { duo, standard };

// Shortest screen short side, in points, of a duo device.
inline constexpr double duoMinimumShortSide = 450;

// duo from duoMinimumShortSide on; standard below it and for a value that is not a number.
constexpr DeviceKind deviceKindOf(double screenShortSide) {
  return screenShortSide >= duoMinimumShortSide ? DeviceKind::duo : DeviceKind::standard;
}

} // namespace tessel
