#!/usr/bin/env python3
"""Makes the promo video's sound track from the game's own sounds, in step with its picture.

Reads the sim trace of the run the picture was taken from, and lays each sound the game played
between START and START + SECONDS (the first clip of its group in content/sounds) at its time over a
quiet bed of a theme's music loop (content/music). Writes 16-bit stereo 44.1 kHz WAV. Decoding the
music and the clips needs ffmpeg.

Usage: promo_soundtrack.py TRACE START SECONDS CONTENT_DIR MUSIC OUT.wav
"""
import array
import json
import os
import subprocess
import sys
import wave

RATE = 44100
MUSIC_GAIN = 0.35  # the bed sits under the game's sounds
SOUND_GAIN = 0.9
FADE_SECONDS = 0.25


def decode(path):
    """16-bit stereo samples at RATE, interleaved."""
    raw = subprocess.run(
        ["ffmpeg", "-hide_banner", "-loglevel", "error", "-i", path, "-f", "s16le", "-ac", "2", "-ar",
         str(RATE), "-"],
        check=True, stdout=subprocess.PIPE).stdout
    out = array.array("h")
    out.frombytes(raw)
    return out


def main():
    if len(sys.argv) != 7:
        sys.exit(__doc__)
    trace, start, seconds, content, music, out_path = sys.argv[1:]
    start, seconds = float(start), float(seconds)
    frames = int(round(seconds * RATE))
    mix = [0.0] * (frames * 2)

    bed = decode(music)
    fade = int(FADE_SECONDS * RATE)
    for i in range(min(frames, len(bed) // 2)):
        g = MUSIC_GAIN * min(1.0, i / fade, (frames - 1 - i) / fade)
        mix[2 * i] += bed[2 * i] * g
        mix[2 * i + 1] += bed[2 * i + 1] * g

    with open(trace, encoding="utf-8") as f:
        sounds = [json.loads(line) for line in f if '"kind":"sound"' in line]
    for s in sounds:
        t = s["t"] - start
        if t < 0 or t >= seconds:
            continue
        folder = os.path.join(content, "sounds", s["name"])
        clips = sorted(c for c in os.listdir(folder) if c.endswith(".wav")) if os.path.isdir(folder) else []
        if not clips:
            sys.exit("%s: no clip for the sound %s" % (trace, s["name"]))
        clip = decode(os.path.join(folder, clips[0]))
        at = int(round(t * RATE)) * 2
        n = min(len(clip), len(mix) - at)
        for i in range(n):
            mix[at + i] += clip[i] * SOUND_GAIN

    pcm = array.array("h", (max(-32768, min(32767, int(round(v)))) for v in mix))
    with wave.open(out_path, "wb") as w:
        w.setnchannels(2)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(pcm.tobytes())
    print("%s: %.2f s, %d sounds" % (out_path, seconds, sum(1 for s in sounds if 0 <= s["t"] - start < seconds)))


if __name__ == "__main__":
    main()
