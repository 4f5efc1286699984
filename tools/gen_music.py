#!/usr/bin/env python3
"""Composes one background-music loop per level theme: content/music/<theme>.ogg.

Each theme is a small score made by rules: a key and mode, a four-chord progression, a tempo, and
which voices play (pad, bass line, arpeggio, lead motif, drums). Notes are chosen from the chord
and scale by a seeded die, so the tool always writes the same music. The loop is rendered with its
tail folded back onto its start, so it repeats without a seam. 22.05 kHz mono, Vorbis quality 1
(the loops are kept small). Needs oggenc (vorbis-tools) to encode.
"""
import math
import os
import random
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(__file__))
import gen_sounds  # noqa: E402

RATE = 22050
TAU = 2 * math.pi
MODES = {"minor": [0, 2, 3, 5, 7, 8, 10], "dorian": [0, 2, 3, 5, 7, 9, 10], "phrygian": [0, 1, 3, 5, 7, 8, 10],
         "major": [0, 2, 4, 5, 7, 9, 11]}

THEMES = {
    # tonic (midi), mode, bpm, progression (scale degrees), voices
    "rooftops": (57, "minor", 88, [0, 5, 3, 4], {"pad": 0.35, "bass": 0.5, "arp": 0.22, "lead": 0.2, "kick": 0.45,
                                                  "snare": 0.25, "hat": 0.08}),
    "warehouse": (52, "dorian", 108, [0, 3, 0, 6], {"pad": 0.18, "bass": 0.6, "arp": 0.15, "lead": 0.18,
                                                    "kick": 0.55, "snare": 0.3, "hat": 0.12}),
    "laboratory": (60, "major", 100, [0, 5, 3, 4], {"pad": 0.25, "bass": 0.4, "arp": 0.3, "lead": 0.0,
                                                    "kick": 0.35, "snare": 0.0, "hat": 0.1}),
    "sewer": (50, "phrygian", 76, [0, 1, 0, 5], {"pad": 0.45, "bass": 0.5, "arp": 0.0, "lead": 0.15,
                                                 "kick": 0.4, "snare": 0.2, "hat": 0.05, "drip": 0.25}),
}


def hz(midi):
    return 440.0 * 2 ** ((midi - 69) / 12)


def note_env(n, a, r):
    a, r = max(1, int(a * RATE)), max(1, int(r * RATE))
    out = []
    for i in range(n):
        e = min(1.0, i / a)
        if i > n - r:
            e *= max(0.0, (n - i) / r)
        out.append(e)
    return out


def add(buf, start, layer, g):
    s = int(start * RATE)
    n = len(buf)
    for i, v in enumerate(layer):
        buf[(s + i) % n] += v * g  # wraps: the loop's tail lands on its start


def pad(freqs, dur):
    n = int(dur * RATE)
    e = note_env(n, dur * 0.3, dur * 0.4)
    out, lp = [0.0] * n, 0.0
    phs = [random.random() * TAU for _ in freqs for _ in (0, 1)]
    incs = [TAU * f * d / RATE for f in freqs for d in (0.997, 1.003)]
    for i in range(n):
        s = 0.0
        for k in range(len(incs)):
            phs[k] += incs[k]
            p = phs[k] % TAU
            s += p / math.pi - 1  # saw
        lp += 0.06 * (s - lp)
        out[i] = lp * e[i] / len(incs)
    return out


def bass(f, dur):
    n = int(dur * RATE)
    e = note_env(n, 0.005, 0.06)
    return [(2 / math.pi * math.asin(math.sin(TAU * f * i / RATE)) + 0.3 * math.sin(TAU * f * 2 * i / RATE)) * e[i]
            * math.exp(-1.5 * i / n) for i in range(n)]


def pluck(f, dur):
    n = int(dur * RATE)
    out = []
    for i in range(n):
        t = i / RATE
        k = math.exp(-t * 9)
        out.append(math.sin(TAU * f * t + 2.5 * k * math.sin(TAU * f * 2 * t)) * k)
    return out


def lead(f, dur):
    n = int(dur * RATE)
    e = note_env(n, 0.02, dur * 0.5)
    return [math.sin(TAU * f * (i / RATE) * (1 + 0.006 * math.sin(TAU * 5 * i / RATE))) * e[i] for i in range(n)]


def kick():
    n = int(0.25 * RATE)
    out, ph = [], 0.0
    for i in range(n):
        t = i / RATE
        ph += TAU * (45 + 110 * math.exp(-t * 30)) / RATE
        out.append(math.sin(ph) * math.exp(-t * 14))
    return out


def snare(rng):
    n = int(0.18 * RATE)
    out, lp = [], 0.0
    for i in range(n):
        t = i / RATE
        w = rng.uniform(-1, 1)
        lp += 0.5 * (w - lp)
        out.append((w - lp) * math.exp(-t * 22) + 0.4 * math.sin(TAU * 190 * t) * math.exp(-t * 30))
    return out


def hat(rng):
    n = int(0.05 * RATE)
    out, prev = [], 0.0
    for i in range(n):
        w = rng.uniform(-1, 1)
        out.append((w - prev) * math.exp(-i / RATE * 70))
        prev = w
    return out


def drip(f):
    n = int(0.3 * RATE)
    return [math.sin(TAU * f * (1 + 1.5 * i / n) * i / RATE) * math.exp(-i / RATE * 18) for i in range(n)]


def compose(name):
    tonic, mode, bpm, prog, v = THEMES[name]
    rng = random.Random(name)
    random.seed(name)
    scale = MODES[mode]
    beat = 60.0 / bpm
    bars = 8
    length = bars * 4 * beat
    buf = [0.0] * int(length * RATE)

    def degree(d, octave=0):
        return tonic + scale[d % 7] + 12 * (d // 7 + octave)

    motif = [rng.choice([0, 2, 4, 2, 4, 6, 7]) for _ in range(8)]
    for bar in range(bars):
        root = prog[(bar // 2) % 4]
        chord = [degree(root + k) for k in (0, 2, 4)]
        t0 = bar * 4 * beat
        if v.get("pad") and bar % 2 == 0:
            add(buf, t0, pad([hz(m) for m in chord], 8 * beat + 0.5), v["pad"])
        if v.get("bass"):
            pattern = [0, 1.5, 2, 3] if name == "warehouse" else [0, 2, 2.75] if name == "rooftops" else [0, 2]
            for b in pattern:
                m = degree(root, -2) + (7 if b == 2.75 else 0)
                add(buf, t0 + b * beat, bass(hz(m), beat * 0.9), v["bass"])
        if v.get("arp"):
            for s in range(8):
                m = chord[[0, 1, 2, 1, 0, 2, 1, 2][s]] + (12 if s >= 4 else 0)
                add(buf, t0 + s * beat / 2, pluck(hz(m), beat * 0.9), v["arp"])
        if v.get("lead") and bar in (1, 3, 5, 7):
            for s in range(4):
                if rng.random() < 0.75:
                    m = degree(root + motif[(bar + s) % 8], 1)
                    add(buf, t0 + s * beat, lead(hz(m), beat * 0.95), v["lead"])
        for b in range(4):
            t = t0 + b * beat
            if v.get("kick") and (b in (0, 2) or (name == "warehouse" and b == 3 and bar % 2)):
                add(buf, t, kick(), v["kick"])
            if v.get("snare") and b in (1, 3):
                add(buf, t, snare(rng), v["snare"])
            if v.get("hat"):
                for h in (0, 0.5):
                    add(buf, t + h * beat, hat(rng), v["hat"] * (1.0 if h == 0.5 else 0.6))
        if v.get("drip") and rng.random() < 0.7:
            add(buf, t0 + rng.choice([1.25, 2.5, 3.5]) * beat, drip(hz(degree(root, 2))), v["drip"])
    peak = max(abs(s) for s in buf) or 1
    return [s * 0.6 / peak for s in buf]  # music sits under the effects


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "content", "music")
    os.makedirs(root, exist_ok=True)
    names = sys.argv[2:] or sorted(THEMES)
    with tempfile.TemporaryDirectory() as tmp:
        for name in names:
            x = compose(name)
            wav = os.path.join(tmp, name + ".wav")
            gen_sounds.RATE, saved = RATE, gen_sounds.RATE
            gen_sounds.write_wav(wav, x)
            gen_sounds.RATE = saved
            subprocess.run(["oggenc", "-Q", "-q", "1", "-o", os.path.join(root, name + ".ogg"), wav], check=True)
            print("%s: %.1f s" % (name, len(x) / RATE))


if __name__ == "__main__":
    main()
