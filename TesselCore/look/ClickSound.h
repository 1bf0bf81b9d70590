#pragma once
// The two short key clicks: a noise burst ringing a two-pole resonator, optionally over a low
// sine body, rendered straight into WAV bytes.

#include <cstdint>
#include <vector>

namespace tessel::ClickSound {

struct Hit {
  double at = 0;   // start in seconds
  double gain = 0; // weight of the excitation
};

struct Shape {
  double amplitude = 0;  // peak of the finished click, a fraction of full scale
  std::vector<Hit> hits; // excitations
  double decay = 0;      // excitation time constant in seconds; the body decays with twice it
  double center = 0;     // resonator frequency in Hz
  double purity = 0;     // resonator pole radius, 0 to below 1
  double bodyPitch = 0;  // sine body frequency in Hz; 0 for none
  double bodyGain = 0;   // weight of the body
  double brightness = 0; // weight of the previous resonator output subtracted from the current
};

const Shape& tick();
const Shape& seat();

// The click before it is normalised: one value per sample, silent for a negative decay, empty
// for non-finite timing, negative hit times or a count beyond the WAV limit.
std::vector<double> signal(const Shape& shape);
// The click's 16-bit samples, normalised to the shape's amplitude. A decay of 0 gives one
// sample at each hit; a negative decay gives silence; non-finite timing, negative hit times or
// a count beyond the WAV limit give no samples.
std::vector<std::int16_t> samples(const Shape& shape);
// The click as the bytes of a WAV file.
std::vector<std::uint8_t> wav(const Shape& shape);

} // namespace tessel::ClickSound
