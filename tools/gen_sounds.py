#!/usr/bin/env python3
"""Writes the game's sound groups as small procedural WAV clips: content/sounds/<group>/<group>_<n>.wav.

Each group is a recipe of tone sweeps and noise bursts; variations shift the recipe slightly.
Deterministic: running it again gives the same files.
"""
import math
import os
import random
import struct
import sys

RATE = 22050

# name: (variations, parts); a part is (kind, start_s, length_s, f0, f1, gain)
RECIPES = {
    "attack_in_shield": (2, [("square", 0, 0.08, 1400, 900, 0.5), ("noise", 0, 0.12, 0, 0, 0.3)]),
    "bomb_explode": (2, [("noise", 0, 0.6, 0, 0, 0.9), ("sine", 0, 0.5, 90, 35, 0.8)]),
    "bullet_hit": (2, [("noise", 0, 0.07, 0, 0, 0.6), ("square", 0, 0.05, 700, 300, 0.3)]),
    "chain_break": (1, [("square", 0, 0.05, 2200, 1800, 0.4), ("square", 0.07, 0.06, 1900, 1500, 0.4)]),
    "click_button": (1, [("sine", 0, 0.04, 1200, 1000, 0.6)]),
    "click_open": (1, [("sine", 0, 0.05, 800, 1300, 0.6)]),
    "collect_money": (2, [("sine", 0, 0.08, 1318, 1318, 0.5), ("sine", 0.07, 0.14, 1760, 1760, 0.5)]),
    "double_kill": (1, [("square", 0, 0.12, 440, 440, 0.4), ("square", 0.14, 0.12, 660, 660, 0.4)]),
    "enemy_get_hit": (3, [("noise", 0, 0.09, 0, 0, 0.6), ("sine", 0, 0.12, 260, 120, 0.7)]),
    "first_blood": (1, [("square", 0, 0.25, 330, 220, 0.4)]),
    "gate": (1, [("noise", 0, 0.5, 0, 0, 0.25), ("sine", 0, 0.5, 70, 90, 0.6)]),
    "godlike": (1, [("square", 0, 0.15, 523, 523, 0.4), ("square", 0.16, 0.15, 659, 659, 0.4),
                    ("square", 0.32, 0.3, 784, 784, 0.4)]),
    "monster_kill": (1, [("square", 0, 0.3, 220, 180, 0.45), ("noise", 0, 0.2, 0, 0, 0.2)]),
    "player_get_hit": (2, [("sine", 0, 0.18, 420, 160, 0.7), ("noise", 0, 0.06, 0, 0, 0.4)]),
    "rampage": (1, [("square", 0, 0.35, 180, 300, 0.45)]),
    "rock_break": (2, [("noise", 0, 0.3, 0, 0, 0.7), ("sine", 0, 0.2, 140, 60, 0.5)]),
    "show_money": (1, [("sine", 0, 0.1, 988, 988, 0.5), ("sine", 0.09, 0.1, 1318, 1318, 0.5)]),
    "spider_shoot": (2, [("sine", 0, 0.12, 1800, 500, 0.6), ("noise", 0, 0.05, 0, 0, 0.2)]),
    "sword_enemy_hit": (2, [("noise", 0, 0.1, 0, 0, 0.5), ("square", 0, 0.08, 1600, 1100, 0.35)]),
    "sword_enemy_hit_2": (1, [("noise", 0, 0.12, 0, 0, 0.5), ("square", 0, 0.1, 1300, 900, 0.35)]),
    "triple_kill": (1, [("square", 0, 0.1, 440, 440, 0.4), ("square", 0.11, 0.1, 554, 554, 0.4),
                        ("square", 0.22, 0.12, 659, 659, 0.4)]),
    "ultra_kill": (1, [("square", 0, 0.3, 300, 600, 0.45)]),
    "unlock_skin": (1, [("sine", 0, 0.1, 784, 784, 0.5), ("sine", 0.1, 0.1, 988, 988, 0.5),
                        ("sine", 0.2, 0.2, 1175, 1175, 0.5)]),
    "unstoppable": (1, [("square", 0, 0.35, 250, 500, 0.45), ("noise", 0, 0.1, 0, 0, 0.2)]),
    "wicked_sick": (1, [("square", 0, 0.4, 600, 200, 0.45)]),
    "win": (1, [("sine", 0, 0.12, 523, 523, 0.5), ("sine", 0.12, 0.12, 659, 659, 0.5),
                ("sine", 0.24, 0.25, 1046, 1046, 0.5)]),
    "wood_box_break": (2, [("noise", 0, 0.25, 0, 0, 0.6), ("square", 0, 0.15, 200, 90, 0.35)]),
    "wood_cylinder_break": (1, [("noise", 0, 0.2, 0, 0, 0.55), ("sine", 0, 0.2, 160, 80, 0.5)]),
    "you_lose": (1, [("sine", 0, 0.2, 392, 392, 0.5), ("sine", 0.2, 0.35, 262, 220, 0.5)]),
    "you_win": (1, [("sine", 0, 0.15, 659, 659, 0.5), ("sine", 0.15, 0.3, 880, 880, 0.5)]),
}


def render(parts, shift, rng):
    length = max(p[1] + p[2] for p in parts) + 0.02
    out = [0.0] * int(length * RATE)
    for kind, start, dur, f0, f1, gain in parts:
        phase = 0.0
        n = int(dur * RATE)
        base = int(start * RATE)
        for i in range(n):
            t = i / n
            env = min(1.0, i / (0.004 * RATE)) * (1.0 - t) ** 2
            f = (f0 + (f1 - f0) * t) * shift
            phase += 2 * math.pi * f / RATE
            if kind == "sine":
                s = math.sin(phase)
            elif kind == "square":
                s = 1.0 if math.sin(phase) >= 0 else -1.0
            else:
                s = rng.uniform(-1, 1)
            out[base + i] += s * env * gain
    peak = max(1e-9, max(abs(v) for v in out))
    scale = 0.8 / peak if peak > 0.8 else 1.0
    return [int(max(-1, min(1, v * scale)) * 32767) for v in out]


def write_wav(path, samples):
    data = struct.pack("<%dh" % len(samples), *samples)
    with open(path, "wb") as f:
        f.write(b"RIFF" + struct.pack("<I", 36 + len(data)) + b"WAVE")
        f.write(b"fmt " + struct.pack("<IHHIIHH", 16, 1, 1, RATE, RATE * 2, 2, 16))
        f.write(b"data" + struct.pack("<I", len(data)) + data)


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "content", "sounds")
    for name, (variations, parts) in sorted(RECIPES.items()):
        folder = os.path.join(root, name)
        os.makedirs(folder, exist_ok=True)
        for v in range(variations):
            rng = random.Random(sum(map(ord, name)) * 31 + v)
            write_wav(os.path.join(folder, "%s_%d.wav" % (name, v + 1)), render(parts, 1.0 + 0.06 * v, rng))
    print("wrote %d groups to %s" % (len(RECIPES), os.path.normpath(root)))


if __name__ == "__main__":
    main()
