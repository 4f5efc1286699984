#!/usr/bin/env python3
"""Writes the placeholder level layouts: closed rooms with a few ledges, a hero start and camera
limits. Real layouts replace these files one by one; rerun only for levels not yet designed."""
import json
import os
import random
import sys

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content", "levels")
HALF_WIDTH = 5.25  # inner faces of the walls; the camera shows 11.5 units across
WALL = 0.5
# The hero's origin is the middle of its body, half a unit above its feet: a start at y = 0 would
# bury the lower half in the floor.
HERO_START_Y = 0.5


def room(seed, height, ledges):
    rnd = random.Random(seed)
    w = HALF_WIDTH
    geo = [
        {"type": "box", "position": [0, -0.5], "size": [2 * (w + WALL), 1], "tag": "Ground", "palette": "ground"},
        {"type": "box", "position": [0, height + 0.5], "size": [2 * (w + WALL), 1], "tag": "Ground",
         "palette": "ceiling"},
        {"type": "box", "position": [-w - WALL / 2, height / 2], "size": [WALL, height + 2], "tag": "Ground",
         "palette": "wall"},
        {"type": "box", "position": [w + WALL / 2, height / 2], "size": [WALL, height + 2], "tag": "Ground",
         "palette": "wall"},
    ]
    y = 4.0
    side = rnd.choice([-1, 1])
    for _ in range(ledges):
        if y > height - 3:
            break
        length = round(rnd.uniform(2.5, 4.5), 1)
        x = round(side * (w - length / 2), 2)
        geo.append({"type": "box", "position": [x, round(y, 2)], "size": [length, 0.6], "tag": "Ground",
                    "palette": "platform"})
        side = -side
        y += rnd.uniform(3.5, 5.0)
    # A ramp in one bottom corner.
    s = rnd.choice([-1, 1])
    geo.append({"type": "polygon", "position": [s * (w - 1.5), 0],
                "points": [[-1.5 * s, 0], [1.5 * s, 0], [1.5 * s, 1.5]], "tag": "Ground", "palette": "wall"})
    return geo


def level(name, seed, height, ledges):
    return {
        "version": 1,
        "name": name,
        "hero": {"position": [0, HERO_START_Y, 0], "rotation": [0, 90, 0]},
        "camera": {"minPos": [0, 0, 0], "maxPos": [0, height, 0]},
        "geometry": room(seed, height, ledges),
        "objects": [],
    }


def write(file_name, data):
    # One key per line and one shape or object per line keeps diffs of hand edits readable.
    lines = []
    for key, value in data.items():
        if isinstance(value, list) and value:
            items = ",\n".join("    " + json.dumps(v) for v in value)
            lines.append(f'  "{key}": [\n{items}\n  ]')
        else:
            lines.append(f'  "{key}": {json.dumps(value)}')
    with open(os.path.join(OUT, file_name), "w", encoding="utf-8") as f:
        f.write("{\n" + ",\n".join(lines) + "\n}\n")


def main():
    os.makedirs(OUT, exist_ok=True)
    for n in range(1, 61):
        height = 16 + (n % 6) * 4
        write(f"level{n}.json", level(f"Level {n}", n, height, 2 + n % 5))
    for n in range(1, 4):
        write(f"tutorial{n}.json", level(f"Tutorial {n}", 1000 + n, 14, 1))
    return 0


if __name__ == "__main__":
    sys.exit(main())
