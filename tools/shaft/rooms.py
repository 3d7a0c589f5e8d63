#!/usr/bin/env python3
"""Writes data/tables/rooms.json and checks the layouts: room bounds, gaps and pool counts."""
import json, sys

# Room: centred on its origin, 16 tall (y -8..8); shaft interior x -5..5.
# Platform positions are the middle of the shape's top surface.
SIZES = {  # width, height (the collider's outer box)
    'Anchored_4x3': (4, 3), 'Anchored_3x3': (3, 3), 'Anchored_3x2': (3, 2), 'Anchored_3x1': (3, 1),
    'Anchored_2x1': (2, 1), 'Anchored_1x1': (1, 1), 'Special_3x3half': (3, 3),
    'Special_4x3half': (4, 3), 'Special_4xDown': (4, 3), 'Special_4xUp': (4, 2),
    'Floating_2x1': (2, 1), 'Floating_4x1': (4, 1), 'Floating_4x2': (4, 2), 'Floating_4x3': (4, 3),
    'Floating_4x4': (4, 4), 'Special_4xm2': (4, 3), 'Special_4xm1': (4, 2),
}


def L(shape, x, y, chance=1, diff='Easy'):
    return {"PoolType": "PlatformLedge", "LedgePlatformType": shape, "Position": [x, y, 0],
            "MinimumDifficultyType": diff, "SpawnChance": chance}


def F(shape, x, y, chance=1, diff='Easy'):
    return {"PoolType": "PlatformFloating", "FloatingPlatformType": shape, "Position": [x, y, 0],
            "MinimumDifficultyType": diff, "SpawnChance": chance}


def C(x, y, chance=1, diff='Easy'):
    return {"PoolType": "GameCoin", "Position": [x, y, 0], "MinimumDifficultyType": diff,
            "SpawnChance": chance}


def B(kind, x, y, chance=1, diff='Easy'):
    return {"PoolType": "EnemyBat", "EnemyType": kind, "Position": [x, y, 0],
            "MinimumDifficultyType": diff, "SpawnChance": chance}


LAYOUTS = {
    # Two shelves on opposite walls; a coin in the alcove under the upper one.
    "TwoShelves": [
        L('Anchored_3x2', -3.5, 3.5), L('Anchored_3x2', 3.5, -3),
        C(-4, 4.5), C(-4.3, 0.6, 0.5), C(3.8, -2),
        F('Floating_2x1', 0, -6, 0.6),
        B('Random', 0, -0.5, 0.6, 'Medium'),
        L('Anchored_1x1', -4.5, -5.5, 0.7, 'Hard'), B('Shooter', 3.5, 5.5, 0.5, 'Hard'),
    ],
    # Shelves left, right, left: coins at their tips, a chaser in the lower lane.
    "ThreeShelves": [
        L('Anchored_3x1', -3.5, 5), L('Anchored_3x1', 3.5, 0.5), L('Anchored_3x1', -3.5, -4),
        C(-2.5, 6), C(2.5, 1.5, 0.8), C(-2.5, -3, 0.6),
        B('Chaser', 1.5, -2, 0.5),
        L('Anchored_2x1', 4, -6, 1, 'Hard'), B('Shooter', -3.5, -6.5, 0.6, 'Hard'),
    ],
    # A zigzag of short ledges down both walls.
    "FourLedges": [
        L('Anchored_2x1', -4, 5.5), L('Anchored_2x1', 4, 2.5), L('Anchored_2x1', -4, -0.5),
        L('Anchored_2x1', 4, -3.5),
        C(0, 4), C(4, 3.5, 0.5), C(-3.5, -5.5, 0.6),
        B('Shooter', 0, -1.5, 0.5, 'Medium'),
        L('Anchored_1x1', -4.5, -6, 1, 'Hard'), B('Chaser', -2, 1, 0.5, 'Hard'),
    ],
    # One platform in the middle of the shaft with a lane on each side.
    "MiddleLedge": [
        F('Floating_4x1', 0, 0.5), C(0, 1.5),
        C(-4, -2.5, 0.5), C(4, -2.5, 0.5),
        L('Anchored_2x1', -4, 5, 0.5),
        B('Random', -3.5, -4, 0.5),
        F('Floating_2x1', 0, -5, 0.8, 'Hard'), B('Shooter', 3.5, 4, 0.5, 'Hard'),
    ],
    # Two platforms stacked in the middle with a coin between them.
    "MiddleBurger": [
        F('Floating_4x2', 0, 4), F('Floating_4x1', 0, -1.5), C(0, 0.3),
        L('Anchored_1x1', -4.5, 0.5), C(-4.5, 1.5, 0.6),
        B('Chaser', 3, 0, 0.5),
        L('Anchored_3x1', 3.5, -5.5, 1, 'Hard'), B('Shooter', -3.5, -5, 0.5, 'Hard'),
    ],
    # Two brackets pinch the top into a two-unit neck; the lower shelves pinch it again.
    "Hourglass": [
        L('Special_4x3half', -3, 5.5), L('Special_4x3half', 3, 5.5), C(0, 6.5),
        L('Anchored_3x2', -3.5, -3.5), L('Anchored_3x2', 3.5, -3.5), C(-3.5, -2.5, 0.7),
        C(0, 0.5, 0.5),
        B('Chaser', -3, 0.5, 0.5, 'Medium'), B('Shooter', 0, -6.5, 0.5, 'Hard'),
    ],
    # A big block in the middle, coins in both lanes, a bat on top of it.
    "Donut": [
        F('Floating_4x4', 0, 3), C(-3.5, 1), C(3.5, 1), C(0, 4, 0.5),
        B('Random', 0, 6, 0.6),
        L('Anchored_2x1', -4, -4.5, 0.6),
        L('Anchored_2x1', 4, -5.5, 1, 'Hard'), B('Shooter', 0, -4, 0.5, 'Hard'),
    ],
    # A staircase of ledges and small platforms across the shaft.
    "Diagonal": [
        L('Anchored_3x1', -3.5, 6), F('Floating_2x1', -0.5, 2.5), F('Floating_2x1', 1, -1.5),
        L('Anchored_3x1', 3.5, -5),
        C(1.5, 4), C(-2.5, -3.5, 0.7), C(3.5, -4, 0.5),
        B('Random', -3, -1, 0.5, 'Medium'),
        B('Shooter', 3.5, 2, 0.5, 'Hard'), L('Anchored_1x1', -4.5, -1.5, 1, 'Hard'),
    ],
    # The first run's second room: a column of coins and a place to land.
    "MostlyEmpty": [
        C(0, 3), F('Floating_4x1', 2, -5.5, 0.5), C(0, 0, 0.7), C(0, -3, 0.5),
        L('Anchored_2x1', -4, 2, 0.5),
    ],
    # Overhangs with stalactites close the top to a neck; a mushroom rock below.
    "LowCeiling": [
        L('Special_4xDown', -3, 6), L('Special_4xDown', 3, 6), C(0, 7),
        F('Special_4xm2', 0, -2), C(0, -1), C(-4, -4, 0.6),
        B('Chaser', -2.5, 1, 0.5, 'Medium'),
        B('Shooter', 3.5, -6, 0.5, 'Hard'), L('Anchored_2x1', -4, -6.5, 1, 'Hard'),
    ],
    # A raised ledge, a mushroom off the middle and a bracket turn the fall round.
    "Whirl": [
        L('Special_4xUp', -3, 5), F('Special_4xm1', 1, 0.5), L('Special_3x3half', 3.5, -3.5),
        C(-2.5, 6), C(1, 1.5), C(-1.5, -4, 0.6),
        B('Random', -2.5, -2, 0.6),
        B('Shooter', 3.5, 4, 0.5, 'Hard'), L('Anchored_1x1', -4.5, -1, 1, 'Hard'),
    ],
}


def boxes(d, mirrored):
    """World boxes (x0, x1, y0, y1) of a platform detail in the room."""
    shape = d.get("LedgePlatformType") or d.get("FloatingPlatformType")
    w, h = SIZES[shape]
    x, y = d["Position"][0], d["Position"][1]
    if mirrored and d["PoolType"] == "PlatformLedge":
        x = -x
    return (x - w / 2, x + w / 2, y - h, y)


def check():
    problems = []
    for name, details in LAYOUTS.items():
        for mirrored in (False, True):
            plats = [boxes(d, mirrored) for d in details if d["PoolType"].startswith("Platform")]
            for b in plats:
                if b[0] < -5 - 1e-6 or b[1] > 5 + 1e-6 or b[2] < -7.5 or b[3] > 7:
                    problems.append(f"{name}: platform {b} leaves the room")
            # Every height must keep a gap of 2 or more between solids and walls.
            y = -8.0
            while y <= 8.0:
                spans = sorted((b[0], b[1]) for b in plats if b[2] < y < b[3])
                edges = [-5.0]
                for a, c in spans:
                    edges += [a, c]
                edges.append(5.0)
                gaps = [edges[i + 1] - edges[i] for i in range(0, len(edges), 2)]
                if max(gaps) < 2 - 1e-6:
                    problems.append(f"{name} mirrored={mirrored}: no 2-unit gap at y={y}")
                y += 0.25
            for i, a in enumerate(plats):
                for b in plats[i + 1:]:
                    if a[0] < b[1] and b[0] < a[1] and a[2] < b[3] and b[2] < a[3]:
                        problems.append(f"{name} mirrored={mirrored}: {a} overlaps {b}")
            for d in details:
                if d["PoolType"] in ("GameCoin", "EnemyBat"):
                    x = -d["Position"][0] if mirrored else d["Position"][0]
                    y = d["Position"][1]
                    for b in plats:
                        if b[0] - 0.4 < x < b[1] + 0.4 and b[2] - 0.4 < y < b[3] + 0.4:
                            problems.append(f"{name} mirrored={mirrored}: {d['PoolType']} at {x},{y} in {b}")
        for d in details:
            if not (-7.5 <= d["Position"][1] <= 7.5 and -5 <= d["Position"][0] <= 5):
                problems.append(f"{name}: {d} outside")
    return problems


def counts():
    peak = {}
    for name, details in LAYOUTS.items():
        per = {}
        for d in details:
            per[d["PoolType"]] = per.get(d["PoolType"], 0) + 1
        for k, v in per.items():
            peak[k] = max(peak.get(k, 0), v)
    return peak


if __name__ == "__main__":
    problems = check()
    for p in problems:
        print(p)
    print("peak per room:", counts())
    out = ['{', '  "RoomLayoutDictionary": {']
    names = list(LAYOUTS)
    for i, name in enumerate(names):
        out.append(f'    "{name}": [')
        rows = [json.dumps(d, separators=(", ", ": ")) for d in LAYOUTS[name]]
        out.append(",\n".join("      " + r for r in rows))
        out.append('    ]' + (',' if i < len(names) - 1 else ''))
    out += ['  }', '}']
    open(sys.argv[1], "w").write("\n".join(out) + "\n")
