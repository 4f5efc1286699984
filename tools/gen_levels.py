#!/usr/bin/env python3
"""Writes the placeholder level layouts: closed rooms with a few ledges, a hero start, camera
limits and the enemies to beat. Real layouts replace these files one by one; rerun only for levels
not yet designed."""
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
LEDGE_THICKNESS = 0.6
# Enemy template names; an enemy's origin is at its feet.
SWORD = "Enemies/SwordNormalEnemy"
AXE = "Enemies/AxeNormalEnemy"
SHIELD = "Enemies/ShieldNormalEnemy"
GUN = "Enemies/GunNormalEnemy"
GUN_SWORD = "Enemies/GunSwordNormalEnemy"
BOMB = "Enemies/BombNormalEnemy"
# Harder kinds join as the levels go on.
KINDS_BY_LEVEL = [(1, [SWORD, GUN]), (11, [SWORD, GUN, AXE, GUN_SWORD]),
                  (26, [SWORD, GUN, AXE, GUN_SWORD, SHIELD, BOMB])]
# Floor enemies keep this far from the hero's start, so a level never opens with a blow.
FLOOR_ENEMY_X = 3.5


def room(seed, height, ledges):
    """The room's shapes, the ledges as (x, top y, length) and the side (-1 or 1) of the ramp."""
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
    tops = []
    for _ in range(ledges):
        if y > height - 3:
            break
        length = round(rnd.uniform(2.5, 4.5), 1)
        x = round(side * (w - length / 2), 2)
        geo.append({"type": "box", "position": [x, round(y, 2)], "size": [length, LEDGE_THICKNESS],
                    "tag": "Ground", "palette": "platform"})
        tops.append((x, round(y + LEDGE_THICKNESS / 2, 2), length))
        side = -side
        y += rnd.uniform(3.5, 5.0)
    # A ramp in one bottom corner.
    s = rnd.choice([-1, 1])
    geo.append({"type": "polygon", "position": [s * (w - 1.5), 0],
                "points": [[-1.5 * s, 0], [1.5 * s, 0], [1.5 * s, 1.5]], "tag": "Ground", "palette": "wall"})
    return geo, tops, s


def enemy(template, x, y, direction, **overrides):
    return {"template": template, "position": [x, y, 0], "overrides": {"direction": direction, **overrides}}


def kinds_for(n):
    kinds = KINDS_BY_LEVEL[0][1]
    for first, k in KINDS_BY_LEVEL:
        if n >= first:
            kinds = k
    return kinds


def level_enemies(n, tops, ramp_side):
    """One enemy on the floor, away from the ramp and facing the hero, then one per ledge (facing
    the room's middle) until the level's count is reached: more enemies as the levels go on."""
    rnd = random.Random(5000 + n)
    kinds = kinds_for(n)
    count = min(1 + n // 12, 1 + len(tops))
    floor_x = -ramp_side * FLOOR_ENEMY_X
    out = [enemy(rnd.choice(kinds), floor_x, 0, "Left" if floor_x > 0 else "Right")]
    for x, top, _ in tops[:count - 1]:
        out.append(enemy(rnd.choice(kinds), x, top, "Left" if x > 0 else "Right"))
    return out


def level(name, seed, height, ledges, enemies_for=None):
    geo, tops, ramp_side = room(seed, height, ledges)
    return {
        "version": 1,
        "name": name,
        "hero": {"position": [0, HERO_START_Y, 0], "rotation": [0, 90, 0]},
        "camera": {"minPos": [0, 0, 0], "maxPos": [0, height, 0]},
        "geometry": geo,
        "objects": enemies_for(tops, ramp_side) if enemies_for else [],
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
        write(f"level{n}.json",
              level(f"Level {n}", n, height, 2 + n % 5, lambda tops, side, n=n: level_enemies(n, tops, side)))
    for n in range(1, 4):
        # One standing sword enemy on the floor, facing the hero: the first thing to learn is a kill.
        write(f"tutorial{n}.json",
              level(f"Tutorial {n}", 1000 + n, 14, 1,
                    lambda tops, side: [enemy(SWORD, -side * FLOOR_ENEMY_X, 0,
                                              "Left" if side < 0 else "Right", movable=False)]))
    return 0


if __name__ == "__main__":
    sys.exit(main())
