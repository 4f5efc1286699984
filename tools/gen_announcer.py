#!/usr/bin/env python3
"""Voices the kill-streak announcer: content/sounds/<line>/<line>_1.wav, one clip per line.

Each line is spoken by espeak-ng, then shaped by sox into an arena voice: lowered pitch, a touch of
drive, compression, a short slap and reverb tail, band-limited to a speaker's range, 44.1 kHz mono.
Finally the clip is matched to the sound groups' loudness (tools/loudness.py, active RMS).
Needs the Debian packages espeak-ng and sox (only to re-make the clips; the clips are committed).
"""
import os
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(__file__))
import gen_sounds  # noqa: E402
import loudness  # noqa: E402

LINES = {
    "first_blood": "First blood!",
    "double_kill": "Double kill!",
    "triple_kill": "Triple kill!",
    "ultra_kill": "Ultra kill!",
    "unstoppable": "Unstoppable!",
    "rampage": "Rampage!",
    "monster_kill": "Monster kill!",
    "wicked_sick": "Wicked sick!",
    "godlike": "God like!",
}


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "content", "sounds")
    with tempfile.TemporaryDirectory() as tmp:
        for name, text in sorted(LINES.items()):
            raw = os.path.join(tmp, name + "_raw.wav")
            shaped = os.path.join(tmp, name + ".wav")
            subprocess.run(["espeak-ng", "-v", "en-us+m3", "-s", "135", "-p", "38", "-a", "180", "-w", raw, text],
                           check=True)
            subprocess.run(["sox", raw, "-r", str(gen_sounds.RATE), "-c", "1", "-b", "16", shaped,
                            "pitch", "-260", "overdrive", "4", "12",
                            "gain", "-8", "compand", "0.01,0.15", "-60,-60,-30,-14,-10,-6,0,-3", "-8",
                            "equalizer", "180", "1q", "+4", "equalizer", "2800", "1q", "+3",
                            "highpass", "90", "lowpass", "7000",
                            "echo", "0.8", "0.7", "45", "0.25",
                            "reverb", "32", "50", "60", "100", "12",
                            "pad", "0", "0.25", "norm", "-3"], check=True)
            x, rate = loudness.samples(shaped)
            folder = os.path.join(root, name)
            os.makedirs(folder, exist_ok=True)
            for f in os.listdir(folder):
                if f.endswith(".wav"):
                    os.remove(os.path.join(folder, f))
            gen_sounds.write_wav(os.path.join(folder, name + "_1.wav"), gen_sounds.finish(x))
    print("voiced %d announcer lines into %s" % (len(LINES), os.path.normpath(root)))


if __name__ == "__main__":
    main()
