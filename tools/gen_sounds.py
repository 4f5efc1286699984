#!/usr/bin/env python3
"""Writes the game's sound groups as procedural WAV clips: content/sounds/<group>/<group>_<n>.wav.

Each group is a recipe of layers (tones with pitch curves, FM bells, filtered noise bursts, clicks),
each with its own envelope; every variation re-rolls small pitch, timing and filter changes so a
repeated sound never repeats exactly. Clips are 44.1 kHz mono 16-bit, matched to one loudness
(active RMS, see tools/loudness.py) under a -1 dBFS soft ceiling. The kill-streak announcer's lines
are voiced by tools/gen_announcer.py and left alone here.
Deterministic: running it again gives the same files.
"""
import math
import os
import random
import struct
import sys

sys.path.insert(0, os.path.dirname(__file__))
import loudness  # noqa: E402

RATE = 44100
TARGET_DB = -16.0
CEILING = 10 ** (-1.0 / 20)
TAU = 2 * math.pi


class Clip:
    def __init__(self, seconds):
        self.x = [0.0] * int(seconds * RATE)

    def add(self, start, layer):
        base = int(start * RATE)
        x = self.x
        for i, v in enumerate(layer):
            j = base + i
            if j >= len(x):
                break
            x[j] += v


def env(n, attack, decay_power=2.0, hold=0.0):
    """Fast attack, optional hold, then a power-curve decay to zero over the rest."""
    a = max(1, int(attack * RATE))
    h = int(hold * RATE)
    out = []
    for i in range(n):
        if i < a:
            out.append(i / a)
        elif i < a + h:
            out.append(1.0)
        else:
            t = (i - a - h) / max(1, n - a - h)
            out.append((1 - t) ** decay_power)
    return out


def tone(dur, f0, f1, shape="sine", attack=0.003, power=2.0, hold=0.0, vibrato=0.0, curve=1.0):
    n = int(dur * RATE)
    e = env(n, attack, power, hold)
    out, ph = [], 0.0
    for i in range(n):
        t = i / n
        f = f0 + (f1 - f0) * (t ** curve)
        if vibrato:
            f *= 1 + 0.012 * math.sin(TAU * vibrato * i / RATE)
        ph += TAU * f / RATE
        if shape == "sine":
            s = math.sin(ph)
        elif shape == "tri":
            s = 2 / math.pi * math.asin(math.sin(ph))
        elif shape == "saw":  # band-limited enough: three partials
            s = (math.sin(ph) + math.sin(2 * ph) / 2 + math.sin(3 * ph) / 3) * 0.6
        else:  # soft square: odd partials
            s = (math.sin(ph) + math.sin(3 * ph) / 3 + math.sin(5 * ph) / 5) * 0.8
        out.append(s * e[i])
    return out


def fm(dur, carrier, ratio, index, attack=0.002, power=3.0):
    """A bell or metal ping: the modulation index falls with the envelope."""
    n = int(dur * RATE)
    e = env(n, attack, power)
    out = []
    for i in range(n):
        t = i / RATE
        m = math.sin(TAU * carrier * ratio * t) * index * e[i]
        out.append(math.sin(TAU * carrier * t + m) * e[i])
    return out


def noise(dur, rng, lo=0.0, hi=1.0, attack=0.002, power=2.0, hold=0.0, sweep=None):
    """White noise through a one-pole high-pass (lo) and low-pass (hi); cut-offs as fractions
    0..1 of a coefficient range. `sweep` = (hi0, hi1) moves the low-pass across the burst."""
    n = int(dur * RATE)
    e = env(n, attack, power, hold)
    out, lp, hp_prev, hp = [], 0.0, 0.0, 0.0
    for i in range(n):
        w = rng.uniform(-1, 1)
        k = hi if not sweep else sweep[0] + (sweep[1] - sweep[0]) * i / n
        lp += k * (w - lp)
        hp = lo * (hp + lp - hp_prev) if lo else lp
        hp_prev = lp
        out.append((hp if lo else lp) * e[i])
    return out


def resonant(dur, rng, freq, q=12.0, attack=0.002, power=2.5, sweep=1.0):
    """Noise through a two-pole band-pass: a pitched knock, creak or ring."""
    n = int(dur * RATE)
    e = env(n, attack, power)
    out, y1, y2 = [], 0.0, 0.0
    for i in range(n):
        f = freq * (1 + (sweep - 1) * i / n)
        w = TAU * f / RATE
        r = 1 - w / q
        c1, c2 = 2 * r * math.cos(w), -r * r
        y = rng.uniform(-1, 1) * (1 - r) * 2 + c1 * y1 + c2 * y2
        y2, y1 = y1, y
        out.append(y * e[i])
    return out


def gain(layer, g):
    return [v * g for v in layer]


def finish(x):
    """Loudness-match to TARGET_DB, then a soft ceiling (tanh knee) for peaks."""
    db = loudness.active_rms_db(x, RATE)
    g = 10 ** ((TARGET_DB - db) / 20)
    out = []
    for v in x:
        v *= g
        a = abs(v)
        if a > 0.7 * CEILING:
            k = 0.7 * CEILING
            v = math.copysign(k + (CEILING - k) * math.tanh((a - k) / (CEILING - k)), v)
        out.append(v)
    # Fades so no clip starts or ends on a click.
    f = int(0.002 * RATE)
    for i in range(min(f, len(out))):
        out[i] *= i / f
        out[-1 - i] *= i / f
    return out


def r_attack_in_shield(rng, p):
    c = Clip(0.45)
    c.add(0, gain(fm(0.4, 820 * p, 1.41, 6), 0.6))
    c.add(0, gain(resonant(0.3, rng, 2600 * p, 30), 0.5))
    c.add(0, gain(noise(0.05, rng, hi=0.8), 0.6))
    return c.x


def r_bomb_explode(rng, p):
    c = Clip(1.1)
    c.add(0, gain(noise(1.05, rng, hi=0.25, attack=0.004, power=2.2, sweep=(0.5, 0.03)), 1.2))
    c.add(0, gain(tone(0.7, 110 * p, 32, power=1.6), 1.0))
    c.add(0, gain(noise(0.08, rng, hi=0.9), 0.5))
    c.add(0.06 + rng.uniform(0, 0.04), gain(noise(0.6, rng, hi=0.08, power=3), 0.6))
    return c.x


def r_bullet_hit(rng, p):
    c = Clip(0.22)
    c.add(0, gain(noise(0.06, rng, lo=0.9, hi=0.9), 0.7))
    c.add(0, gain(tone(0.12, 900 * p, 250, curve=0.4), 0.4))
    c.add(0.005, gain(resonant(0.15, rng, 1700 * p, 20), 0.35))
    return c.x


def r_chain_break(rng, p):
    c = Clip(0.5)
    for k, t in enumerate((0, 0.05, 0.11, 0.16)):
        c.add(t + rng.uniform(0, 0.01), gain(fm(0.25, (1900 + 300 * k) * p, 2.76, 3, power=4), 0.5))
    c.add(0, gain(noise(0.08, rng, lo=0.9, hi=0.9), 0.4))
    return c.x


def r_click_button(rng, p):
    c = Clip(0.09)
    c.add(0, gain(tone(0.05, 1500 * p, 900, attack=0.001, power=3), 0.6))
    c.add(0, gain(noise(0.012, rng, lo=0.8, hi=0.9), 0.5))
    return c.x


def r_click_open(rng, p):
    c = Clip(0.2)
    c.add(0, gain(tone(0.1, 600 * p, 1300, attack=0.002, power=1.5, curve=0.5), 0.5))
    c.add(0.05, gain(tone(0.12, 1300 * p, 1500, power=2.5), 0.35))
    c.add(0, gain(noise(0.015, rng, lo=0.8, hi=0.9), 0.4))
    return c.x


def r_collect_money(rng, p):
    c = Clip(0.35)
    c.add(0, gain(fm(0.14, 1568 * p, 3.5, 1.2), 0.5))
    c.add(0.06, gain(fm(0.28, 2093 * p, 3.5, 1.5), 0.55))
    return c.x


def r_enemy_get_hit(rng, p):
    c = Clip(0.3)
    c.add(0, gain(tone(0.18, 190 * p, 70, power=1.8), 0.9))
    c.add(0, gain(noise(0.12, rng, hi=0.35, power=2.5), 0.8))
    c.add(0, gain(noise(0.02, rng, lo=0.7, hi=0.9), 0.4))
    return c.x


def r_gate(rng, p):
    c = Clip(1.0)
    c.add(0, gain(resonant(0.9, rng, 140 * p, 6, attack=0.05, power=1.2, sweep=1.3), 1.2))
    c.add(0, gain(noise(0.9, rng, hi=0.12, attack=0.1, power=1.0), 0.5))
    for t in (0.1, 0.35, 0.62):
        c.add(t + rng.uniform(0, 0.03), gain(resonant(0.12, rng, 900 * p, 25), 0.25))
    c.add(0.85, gain(tone(0.12, 90, 60, power=2), 0.7))
    return c.x


def r_player_get_hit(rng, p):
    c = Clip(0.4)
    c.add(0, gain(tone(0.3, 420 * p, 140, shape="tri", power=1.6), 0.6))
    c.add(0, gain(noise(0.1, rng, hi=0.5), 0.6))
    c.add(0, gain(tone(0.2, 90, 50, power=2), 0.6))
    return c.x


def r_rock_break(rng, p):
    c = Clip(0.6)
    c.add(0, gain(noise(0.5, rng, hi=0.3, power=2.4), 0.9))
    c.add(0, gain(tone(0.25, 150 * p, 55, power=2), 0.7))
    for _ in range(6):
        c.add(rng.uniform(0.02, 0.3), gain(resonant(0.06, rng, rng.uniform(700, 1600) * p, 14), 0.35))
    return c.x


def r_show_money(rng, p):
    c = Clip(0.45)
    for k, f in enumerate((1318, 1568, 2093)):
        c.add(0.07 * k, gain(fm(0.3, f * p, 3.5, 1.3), 0.45))
    return c.x


def r_spider_shoot(rng, p):
    c = Clip(0.3)
    c.add(0, gain(noise(0.22, rng, lo=0.6, hi=0.6, attack=0.004, power=1.8, sweep=(0.9, 0.2)), 0.8))
    c.add(0, gain(tone(0.14, 2200 * p, 500, curve=0.4, power=2), 0.35))
    c.add(0, gain(noise(0.01, rng, lo=0.8, hi=0.9), 0.4))
    return c.x


def r_sword_enemy_hit(rng, p):
    c = Clip(0.35)
    c.add(0, gain(noise(0.12, rng, lo=0.5, hi=0.7, attack=0.02, power=1.5, sweep=(0.3, 0.9)), 0.7))
    c.add(0.09, gain(fm(0.22, 1250 * p, 1.41, 5, power=3.5), 0.5))
    c.add(0.09, gain(noise(0.03, rng, lo=0.8, hi=0.9), 0.4))
    return c.x


def r_sword_enemy_hit_2(rng, p):
    return r_sword_enemy_hit(rng, p * 0.85)


def r_unlock_skin(rng, p):
    c = Clip(0.9)
    for k, f in enumerate((784, 988, 1175, 1568)):
        c.add(0.09 * k, gain(fm(0.45, f * p, 2.0, 1.0, power=2.5), 0.4))
        c.add(0.09 * k, gain(tone(0.4, f * p / 2, f * p / 2, shape="tri", power=2), 0.2))
    c.add(0, gain(noise(0.6, rng, lo=0.95, hi=0.95, attack=0.2, power=1.5), 0.08))
    return c.x


def r_win(rng, p):
    c = Clip(1.0)
    for k, f in enumerate((523, 659, 784)):
        c.add(0.12 * k, gain(tone(0.2, f * p, f * p, shape="tri", power=1.4), 0.5))
    c.add(0.36, gain(tone(0.6, 1046 * p, 1046 * p, shape="tri", hold=0.1, vibrato=5.5, power=1.5), 0.5))
    c.add(0.36, gain(tone(0.6, 523 * p, 523 * p, shape="saw", hold=0.1, power=1.5), 0.2))
    return c.x


def r_you_win(rng, p):
    c = Clip(0.8)
    c.add(0, gain(tone(0.18, 659 * p, 659 * p, shape="tri"), 0.5))
    c.add(0.16, gain(tone(0.55, 880 * p, 880 * p, shape="tri", hold=0.1, vibrato=5), 0.5))
    c.add(0.16, gain(fm(0.5, 1760 * p, 2, 0.8), 0.2))
    return c.x


def r_you_lose(rng, p):
    c = Clip(1.1)
    for k, f in enumerate((392, 370, 349)):
        c.add(0.2 * k, gain(tone(0.22, f * p, f * p, shape="saw", power=1.2), 0.35))
    c.add(0.6, gain(tone(0.5, 330 * p, 247 * p, shape="saw", hold=0.1, vibrato=4, power=1.4), 0.4))
    return c.x


def r_wood_box_break(rng, p):
    c = Clip(0.55)
    c.add(0, gain(resonant(0.2, rng, 420 * p, 8), 1.0))
    c.add(0, gain(noise(0.35, rng, hi=0.45, power=2.6), 0.6))
    for _ in range(5):
        c.add(rng.uniform(0.03, 0.3), gain(resonant(0.08, rng, rng.uniform(500, 900) * p, 10), 0.4))
    return c.x


def r_wood_cylinder_break(rng, p):
    c = Clip(0.5)
    c.add(0, gain(resonant(0.3, rng, 260 * p, 7, sweep=0.8), 1.0))
    c.add(0, gain(noise(0.25, rng, hi=0.35, power=2.5), 0.5))
    c.add(0.08, gain(resonant(0.2, rng, 600 * p, 9), 0.4))
    return c.x


# group: (variations, recipe)
RECIPES = {
    "attack_in_shield": (3, r_attack_in_shield),
    "bomb_explode": (3, r_bomb_explode),
    "bullet_hit": (3, r_bullet_hit),
    "chain_break": (2, r_chain_break),
    "click_button": (2, r_click_button),
    "click_open": (1, r_click_open),
    "collect_money": (3, r_collect_money),
    "enemy_get_hit": (3, r_enemy_get_hit),
    "gate": (1, r_gate),
    "player_get_hit": (3, r_player_get_hit),
    "rock_break": (3, r_rock_break),
    "show_money": (1, r_show_money),
    "spider_shoot": (3, r_spider_shoot),
    "sword_enemy_hit": (3, r_sword_enemy_hit),
    "sword_enemy_hit_2": (2, r_sword_enemy_hit_2),
    "unlock_skin": (1, r_unlock_skin),
    "win": (1, r_win),
    "wood_box_break": (3, r_wood_box_break),
    "wood_cylinder_break": (2, r_wood_cylinder_break),
    "you_lose": (1, r_you_lose),
    "you_win": (1, r_you_win),
}


def write_wav(path, x):
    data = struct.pack("<%dh" % len(x), *(int(max(-1.0, min(1.0, v)) * 32767) for v in x))
    with open(path, "wb") as f:
        f.write(b"RIFF" + struct.pack("<I", 36 + len(data)) + b"WAVE")
        f.write(b"fmt " + struct.pack("<IHHIIHH", 16, 1, 1, RATE, RATE * 2, 2, 16))
        f.write(b"data" + struct.pack("<I", len(data)) + data)


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "content", "sounds")
    for name, (variations, recipe) in sorted(RECIPES.items()):
        folder = os.path.join(root, name)
        os.makedirs(folder, exist_ok=True)
        for f in os.listdir(folder):
            if f.endswith(".wav"):
                os.remove(os.path.join(folder, f))
        for v in range(variations):
            rng = random.Random(sum(map(ord, name)) * 31 + v)
            pitch = 1.0 + (rng.uniform(-0.06, 0.06) if v else 0.0)
            write_wav(os.path.join(folder, "%s_%d.wav" % (name, v + 1)), finish(recipe(rng, pitch)))
    print("wrote %d groups to %s" % (len(RECIPES), os.path.normpath(root)))


if __name__ == "__main__":
    main()
