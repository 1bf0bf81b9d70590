#pragma once
// The timing of a line of glyphs waving in: a soft band sweeps along the line, and each glyph
// it passes is revealed, drops from an offset of 6 into place, loses its blur and bobs on a
// travelling wave. Positions x lie on the line's axis, where 0 to 1 is fully swept; progress t
// is the elapsed time divided by `duration`.

namespace tessel::WaveIn {

// Seconds the whole animation takes.
inline constexpr double duration = 1.6;

struct Glyph {
  double reveal = 0; // 0 not yet shown, 1 fully shown
  double dy = 0;     // vertical offset from the resting place: 6 hidden, 0 at rest, plus the wave
  double blur = 0;   // 1 - reveal while running, 0 at the end

  bool operator==(const Glyph&) const = default;
};

// Raised-cosine ease: 0 below 0 (and for NaN), 1 from 1 on.
double eased(double p);
// Ease-out power curve: 0 below 0 (and for NaN), rising steeply, 1 from 1 on.
double easedOut(double p);
// Where the band's centre lies at progress t: -0.1 at t <= 0, 1.4 at t >= 1.
double bandCenter(double t);
// The glyph at x at progress t; every glyph is at rest once t reaches 1.
Glyph glyph(double x, double t);

} // namespace tessel::WaveIn
