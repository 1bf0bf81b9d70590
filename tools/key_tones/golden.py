#!/usr/bin/env python3
"""A second, independent model of the key tone engine, the key sound recipes and the two clicks.

It writes TesselCore/look/testdata/key_tone_golden.txt: one tone of every key sound and both
clicks as 16-bit sample values, against which KeyToneGolden_test checks the C++ engine (within
one step, as exp, sin, cos and pow may differ by an ulp between C libraries). The model is
written from the description of the sounds, not from the C++ code, so that a mistake in one of
them shows up as a difference.

    python3 tools/key_tones/golden.py

Plain Python 3, no packages. Python floats are IEEE doubles, like the C++ doubles.
"""

import math
import os
import struct

RATE = 44100
MASK32 = 0xFFFFFFFF


def count(seconds):
    return math.ceil(seconds * RATE)


def index(seconds):
    return math.trunc(seconds * RATE)


def to_float32(x):
    return struct.unpack("<f", struct.pack("<f", x))[0]


def to_pcm(x, amplitude=1.0):
    a = 0.0 if amplitude <= 0 else min(amplitude, 1.0)
    v = x * a
    if v != v:
        return 0
    if v >= 1:
        return 32767
    return math.trunc(max(v, -1.0) * 32767)


class Xorshift:
    def __init__(self, seed):
        self.x = (seed & MASK32) or 1

    def draw(self):
        x = self.x
        x ^= (x << 13) & MASK32
        x ^= x >> 17
        x ^= (x << 5) & MASK32
        self.x = x
        return x / 4294967295 * 2 - 1


class Filter:
    """Direct form I; coefficients already divided by a0."""

    def __init__(self, kind, freq, q=1.0):
        w = 2 * math.pi * min(freq, 19845) / RATE
        s, c = math.sin(w), math.cos(w)
        if kind == "bp":
            alpha = s / (2 * q)
            b = (alpha, 0.0, -alpha)
        else:
            alpha = s / 1.414
            if kind == "hp":
                b = ((1 + c) / 2, -(1 + c), (1 + c) / 2)
            else:
                b = ((1 - c) / 2, 1 - c, (1 - c) / 2)
        a0 = 1 + alpha
        self.b0, self.b1, self.b2 = (v / a0 for v in b)
        self.a1, self.a2 = -2 * c / a0, (1 - alpha) / a0
        self.x1 = self.x2 = self.y1 = self.y2 = 0.0

    def __call__(self, x):
        y = self.b0 * x + self.b1 * self.x1 + self.b2 * self.x2 - self.a1 * self.y1 - self.a2 * self.y2
        self.x2, self.x1 = self.x1, x
        self.y2, self.y1 = self.y1, y
        return y


def finish(xs, peak, fade):
    n = len(xs)
    m = max((abs(x) for x in xs), default=0.0)
    if m <= 0:
        m = 1.0
    k = math.trunc(fade * RATE)
    out = []
    for i, x in enumerate(xs):
        v = x * peak / m
        if k > 0 and i > n - k:
            v *= (n - i) / k
        out.append(to_float32(v))
    return out


def mode(f, g, decay, rise, tau, drop, atk, att):
    return ("mode", f, g, decay, rise, tau, drop, atk, att)


def noise(g, decay, bp, q, hp, lp, att):
    return ("noise", g, decay, bp, q, hp, lp, att)


def render(layers, seed, duration, high_pass, low_pass, peak):
    n = count(duration)
    buf = [0.0] * n
    gen = Xorshift(seed)
    for layer in layers:
        if layer[0] == "mode":
            _, f, g, decay, rise, tau, drop, atk, att = layer
            start = index(att)
            if start >= n:
                continue
            k = max(index(atk), 1)
            phase = 0.0
            i = 0
            while start + i < n:
                t = i / RATE
                e = math.exp(-t / decay)
                if e < 0.0001:
                    break
                freq = f * (1 + rise * (1 - math.exp(-t / tau))) * (1 + drop * math.exp(-t / 0.004))
                phase += 2 * math.pi * freq / RATE
                a = e * i / k if i < k else e
                buf[start + i] += g * a * math.sin(phase)
                i += 1
        else:
            _, g, decay, bp, q, hp, lp, att = layer
            chain = []
            if bp > 0:
                chain.append(Filter("bp", bp, q))
            if hp > 0:
                chain.append(Filter("hp", hp))
            if lp > 0:
                chain.append(Filter("lp", lp))
            start = index(att)
            for i in range(start, n):
                e = math.exp(-((i - start) / RATE) / decay)
                if e < 0.0001:
                    break
                y = e * gen.draw()
                for stage in chain:
                    y = stage(y)
                y = y * g
                buf[i] += 3 * y if bp > 0 else y
    if low_pass > 0:
        lp = Filter("lp", low_pass)
        buf = [lp(x) for x in buf]
    if high_pass > 0:
        hp = Filter("hp", high_pass)
        buf = [hp(x) for x in buf]
    return finish(buf, peak, 0.004)


def pluck(seed, frequency, duration, damping):
    n = count(duration)
    ratio = RATE / frequency
    p = math.floor(ratio + 0.5)  # half away from zero for the positive ratios used here
    if p < 3:
        p = 2
    gen = Xorshift(seed)
    line = [gen.draw() for _ in range(p)]
    out = []
    for j in range(n):
        k = j % p
        out.append(line[k])
        line[k] = (line[k] + line[(k + 1) % p]) * 0.5 * damping
    return finish(out, 0.8, 0.01)


def mix(parts):
    starts = [index(offset) for _, _, offset in parts]
    n = max((s + len(xs) for s, (xs, _, _) in zip(starts, parts)), default=0)
    buf = [0.0] * n
    for s, (xs, gain, _) in zip(starts, parts):
        for i, x in enumerate(xs):
            buf[s + i] += x * gain
    return finish(buf, 0.8, 0)


def chirp(f_from, f_to, duration):
    n = count(duration)
    lp = Filter("lp", 5000)
    phase = 0.0
    out = []
    for i in range(n):
        t = i / RATE
        phase += (f_from if t < 0.35 * duration else f_to) / RATE
        square = 1.0 if phase - math.floor(phase) < 0.5 else -1.0
        s = 0.5 * square * math.exp(-t / (0.45 * duration)) * min(i / 40, 1)
        out.append(lp(s))
    for i in range(max(n - 176, 0), n):
        out[i] *= (n - i) / 176
    return [to_float32(x) for x in out]


# The key sounds.

DETUNE = [-0.8, -0.25, 0.3, 0.85]
STEPS = [0, 2, 4, 7, 9]
SCALE = {"kalimba", "xylo", "harp"}


def tone_index(sound, key):
    """key: ("letter", a), ("delete",) or ("big",); returns (index, is_letter)."""
    if key[0] == "letter":
        a = key[1]
        by_sound = {
            "none": a,
            "drop": 37 * a % 9,
            "kalimba": a % 12, "xylo": a % 12, "harp": a % 12,
            "marble": 0,
            "blub": 29 * a % 7,
            "pico": 13 * a % 5,
        }
        return by_sound[sound], True
    if key[0] == "delete":
        return (0 if sound in SCALE else 1), False
    return 1, False


def semitones(l):
    r = l % 10
    return STEPS[r % 5] + 12 * (r // 5)


def mallet(notes, recipe):
    c = len(notes)
    layers = []
    for j, F in enumerate(notes):
        layers += recipe(F, (0.8 / c) * 1.4, 0.025 * j)
    return layers


def samples(sound, key, variation):
    l, is_letter = tone_index(sound, key)
    m = 0.0 if sound in SCALE else DETUNE[variation % 4]
    t = l if is_letter else 9
    u = float(t)
    kind = "letter" if is_letter else ("delete" if l == 0 else "big")
    if sound == "none":
        return []
    if sound == "drop":
        f = (1 + 0.04 * m) * (700 + 45 * u if is_letter else 520)
        return render([mode(f, 1, 0.035, 1.6, 0.012, 0, 0.001, 0),
                       mode(2.02 * f, 0.12, 0.012, 1.6, 0.012, 0, 0.0006, 0),
                       noise(0.12, 0.0015, 0, 1, 3000, 0, 0)], t + 3, 0.12, 200, 0, 0.8)
    if sound == "kalimba":
        notes = {"letter": [523.25 * 2 ** (semitones(l) / 12)], "delete": [261.625],
                 "big": [523.25, 659.2536893574924, 783.9891779757236]}[kind]
        layers = mallet(notes, lambda F, g, at: [
            mode(F, g, 0.32, 0, 0.01, 0, 0.0015, at),
            mode(5.95 * F, 0.1, 0.025, 0, 0.01, 0, 0.0006, at),
            mode(2 * F, 0.05, 0.08, 0, 0.01, 0, 0.0006, at)])
        layers.append(noise(0.06, 0.002, 3500, 1, 0, 0, 0))
        return render(layers, t + 9, 0.6, 120, 9000, 0.75)
    if sound == "xylo":
        notes = {"letter": [392 * 2 ** (semitones(l) / 12)], "delete": [196],
                 "big": [392, 493.8890515587903, 587.3363741356592]}[kind]
        layers = mallet(notes, lambda F, g, at: [
            mode(F, g, 0.18, 0, 0.01, 0, 0.001, at),
            mode(3.93 * F, 0.18, 0.03, 0, 0.01, 0, 0.0006, at),
            mode(9.2 * F, 0.05, 0.008, 0, 0.01, 0, 0.0006, at)])
        layers.append(noise(0.12, 0.0015, 2500, 1, 0, 0, 0))
        return render(layers, t + 6, 0.45, 90, 8000, 0.75)
    if sound == "marble":
        v = (1 + 0.05 * m) * (1.0 if is_letter else 0.7)
        a = 0.028 + 0.004 * m
        return render([mode(3150 * v, 0.6, 0.03, 0, 0.01, 0, 0.0006, 0),
                       mode(5230 * v, 0.35, 0.018, 0, 0.01, 0, 0.0006, 0),
                       mode(7900 * v, 0.18, 0.01, 0, 0.01, 0, 0.0006, 0),
                       noise(0.4, 0.0006, 0, 1, 4000, 0, 0),
                       mode(3150 * v, 0.18, 0.03, 0, 0.01, 0, 0.0006, a),
                       mode(5230 * v, 0.105, 0.018, 0, 0.01, 0, 0.0006, a),
                       mode(7900 * v, 0.054, 0.01, 0, 0.01, 0, 0.0006, a),
                       noise(0.12, 0.0006, 0, 1, 4000, 0, a)], t + 17, 0.11, 600, 0, 0.65)
    if sound == "harp":
        if kind == "letter":
            return pluck(l + 20, 523.25 * 2 ** (semitones(l) / 12), 0.55, 0.996)
        if kind == "delete":
            return pluck(17, 261.625, 0.6, 0.996)
        chord = [523.25, 659.2536893574924, 879.9980985630123]
        return mix([(pluck(11 + j, F, 0.7, 0.997), 0.6, [0, 0.035, 0.07][j])
                    for j, F in enumerate(chord)])
    if sound == "blub":
        f = (1 + 0.05 * m) * (300 + 28 * u if is_letter else 220)
        return render([mode(f, 1, 0.05, 1.2, 0.03, 0, 0.002, 0),
                       mode(2 * f, 0.06, 0.02, 1.2, 0.03, 0, 0.0006, 0)], t + 5, 0.14, 80, 3000, 0.85)
    if sound == "pico":
        f = (1 + 0.02 * m) * (990 + 60 * u if is_letter else 660)
        return chirp(f, 1.5 * f, 0.06 if is_letter else 0.09)
    raise ValueError(sound)


# The clicks: a noise-driven two-pole resonator, rendered straight to 16 bits.

TICK = dict(amplitude=0.41, hits=[(0, 1)], decay=0.00026, center=11560, purity=0.38,
            body_pitch=700, body_gain=0.033, brightness=1.0)
SEAT = dict(amplitude=0.28, hits=[(0, 1)], decay=0.0004, center=8500, purity=0.75,
            body_pitch=0, body_gain=0, brightness=1.0)


def click(shape):
    hits = shape["hits"]
    decay = shape["decay"]
    last = max((at for at, _ in hits), default=0)
    n = math.trunc((12 * decay + last + 0.002) * RATE)
    c1 = 2 * shape["purity"] * math.cos(2 * math.pi * shape["center"] / RATE)
    c2 = shape["purity"] ** 2
    y1 = y2 = 0.0
    gen = Xorshift(625341585)
    out = []
    for i in range(n):
        t = i / RATE
        w = gen.draw()
        started = [(at, g) for at, g in hits if at <= t]
        exc = sum(g * math.exp(-(t - at) / decay) for at, g in started)
        body = 0.0
        if shape["body_pitch"] > 0:
            body = sum(g * math.sin(2 * math.pi * shape["body_pitch"] * (t - at))
                       * math.exp(-(t - at) / (2 * decay)) for at, g in started)
        y = c1 * y1 - c2 * y2 + w * exc
        out.append((y - shape["brightness"] * y1) + 4 * shape["body_gain"] * body)
        y2, y1 = y1, y
    m = max((abs(x) for x in out), default=1.0)
    d = max(m, 0.0001)
    result = []
    for x in out:
        v = x / d * shape["amplitude"]
        result.append(32767 if v >= 1 else math.trunc(max(v, -1.0) * 32767))
    return result


# One tone of every sound, chosen to cover letters, delete and big, detuned variations, the
# staggered chords of the mallets and the mixed chord of the harp.
TONES = [
    ("drop", ("letter", 8), 3),
    ("kalimba", ("letter", 7), 0),
    ("marble", ("delete",), 1),
    ("xylo", ("big",), 0),
    ("harp", ("big",), 0),
    ("blub", ("letter", 4), 2),
    ("pico", ("letter", 3), 0),
]


def key_text(key):
    return {"letter": lambda: "l%d" % key[1], "delete": lambda: "d", "big": lambda: "b"}[key[0]]()


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    target = os.path.join(here, "..", "..", "TesselCore", "look", "testdata", "key_tone_golden.txt")
    lines = [
        "# Written by tools/key_tones/golden.py; do not edit.",
        "# tone <sound> <key: l<number>, d or b> <variation> <count> <16-bit samples at amplitude 1>",
        "# click <tick or seat> <count> <16-bit samples>",
    ]
    for sound, key, variation in TONES:
        pcm = [to_pcm(x) for x in samples(sound, key, variation)]
        lines.append(" ".join(["tone", sound, key_text(key), str(variation), str(len(pcm))] + [str(v) for v in pcm]))
    for name, shape in (("tick", TICK), ("seat", SEAT)):
        pcm = click(shape)
        lines.append(" ".join(["click", name, str(len(pcm))] + [str(v) for v in pcm]))
    os.makedirs(os.path.dirname(target), exist_ok=True)
    with open(target, "w", encoding="ascii") as out:
        out.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
