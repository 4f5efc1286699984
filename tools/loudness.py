#!/usr/bin/env python3
"""Prints the loudness of every sound group under content/sounds (or the folder given).

Method ("active RMS"): each clip is cut into 20 ms frames; frames within 20 dB of the clip's
loudest frame are the active part; the clip's loudness is the RMS over those frames in dBFS,
A-weighting left out (the clips are short and broadband). A group's loudness is the mean of its
clips' values; the spread is the largest difference from the median of all groups.
Reads 16-bit PCM WAV, mono or stereo, any rate.
"""
import math
import os
import statistics
import struct
import sys
import wave


def samples(path):
    with wave.open(path, "rb") as w:
        n, ch, width, rate = w.getnframes(), w.getnchannels(), w.getsampwidth(), w.getframerate()
        raw = w.readframes(n)
    if width != 2:
        raise ValueError("%s: only 16-bit PCM is read" % path)
    data = struct.unpack("<%dh" % (len(raw) // 2), raw)
    mono = [sum(data[i:i + ch]) / (ch * 32768.0) for i in range(0, len(data), ch)]
    return mono, rate


def active_rms_db(x, rate):
    step = max(1, int(rate * 0.02))
    frames = [sum(v * v for v in x[i:i + step]) / step for i in range(0, max(1, len(x) - step + 1), step)]
    if not frames:
        return -120.0
    top = max(frames)
    if top <= 0:
        return -120.0
    active = [f for f in frames if f >= top * 0.01]  # within 20 dB
    return 10 * math.log10(sum(active) / len(active))


def peak_db(x):
    p = max((abs(v) for v in x), default=0)
    return 20 * math.log10(p) if p > 0 else -120.0


def measure(root):
    rows = []
    for group in sorted(os.listdir(root)):
        folder = os.path.join(root, group)
        if not os.path.isdir(folder):
            continue
        clips = sorted(f for f in os.listdir(folder) if f.endswith(".wav"))
        if not clips:
            continue
        vals, peaks, rate = [], [], 0
        for c in clips:
            x, rate = samples(os.path.join(folder, c))
            vals.append(active_rms_db(x, rate))
            peaks.append(peak_db(x))
        rows.append((group, len(clips), rate, sum(vals) / len(vals), max(peaks)))
    return rows


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "content", "sounds")
    rows = measure(root)
    med = statistics.median(r[3] for r in rows)
    print("| group | clips | rate | active RMS dBFS | peak dBFS |")
    print("|---|---|---|---|---|")
    for g, n, rate, db, pk in rows:
        print("| %s | %d | %d | %.1f | %.1f |" % (g, n, rate, db, pk))
    spread = max(abs(r[3] - med) for r in rows)
    print("\nmedian %.1f dBFS, spread +/-%.1f dB (largest difference from the median)" % (med, spread))


if __name__ == "__main__":
    main()
