#!/usr/bin/env python3
"""Writes data/scene/parts/Shaft.json: rooms, templates, pools, ceiling, camera and darkness."""
import json, sys

ROOMS = 5
PEAK = {'PlatformLedge': 5, 'PlatformFloating': 2, 'GameCoin': 3, 'EnemyBat': 2}
ORDER = {'back': -20, 'wall': 0, 'platform': 5, 'spikes': 6, 'coin': 8, 'bat': 10,
         'bullet': 12, 'effect': 14, 'ceiling': 30, 'darkness': 100}
BULLETS = 40  # the character's volleys and every shooting bat's shot in flight at once
EFFECTS = {'EnemyExplosion': 4, 'Fireworks': 1}

LEDGES = [  # name, sprite, colliders (size, offset); the origin is the middle of the top surface
    ('Anchored_4x3', 'LedgeAnchored4x3', [((4, 3), (0, -1.5))]),
    ('Anchored_3x3', 'LedgeAnchored3x3', [((3, 3), (0, -1.5))]),
    ('Anchored_3x2', 'LedgeAnchored3x2', [((3, 2), (0, -1))]),
    ('Anchored_3x1', 'LedgeAnchored3x1', [((3, 1), (0, -0.5))]),
    ('Anchored_2x1', 'LedgeAnchored2x1', [((2, 1), (0, -0.5))]),
    ('Anchored_1x1', 'LedgeAnchored1x1', [((1, 1), (0, -0.5))]),
    ('Special_3x3half', 'LedgeSpecial3x3half', [((3, 1.5), (0, -0.75))]),
    ('Special_4x3half', 'LedgeSpecial4x3half', [((4, 1.5), (0, -0.75))]),
    ('Special_4xDown', 'LedgeSpecial4xDown', [((4, 1), (0, -0.5)), ((0.8, 1.5), (0, -1.75))]),
    ('Special_4xUp', 'LedgeSpecial4xUp', [((3, 1), (0, -0.5)), ((4, 1), (0, -1.5))]),
]
FLOATS = [
    ('Floating_2x1', 'PlatformFloating2x1', [((2, 1), (0, -0.5))]),
    ('Floating_4x1', 'PlatformFloating4x1', [((4, 1), (0, -0.5))]),
    ('Floating_4x2', 'PlatformFloating4x2', [((4, 2), (0, -1))]),
    ('Floating_4x3', 'PlatformFloating4x3', [((4, 3), (0, -1.5))]),
    ('Floating_4x4', 'PlatformFloating4x4', [((4, 4), (0, -2))]),
    ('Special_4xm2', 'PlatformSpecial4xm2', [((4, 1), (0, -0.5)), ((1, 2), (0, -2))]),
    ('Special_4xm1', 'PlatformSpecial4xm1', [((4, 1), (0, -0.5)), ((1, 1), (0, -1.5))]),
]
STRIPS = [('Spikes4', 4), ('Spikes3', 3), ('Spikes2', 2)]


def sprite(name, order, **extra):
    c = {"type": "SpriteRenderer", "sprite": name, "sortingOrder": order}
    c.update(extra)
    return c


def box(size, offset=(0, 0), trigger=False):
    c = {"type": "BoxCollider2D"}
    if trigger:
        c["isTrigger"] = True
    c["size"] = list(size)
    if tuple(offset) != (0, 0):
        c["offset"] = list(offset)
    return c


def platform_template(name, pool, shapes):
    path = f"Shaft/Templates/{name}"
    children = [{"name": s, "tag": "Floor", "active": False,
                 "components": [sprite(spr, ORDER['platform'])] + [box(z, o) for z, o in cols]}
                for s, spr, cols in shapes]
    children += [{"name": n, "tag": "Death", "active": False,
                  "components": [sprite("SpikeStrip", ORDER['spikes'], drawMode="Tiled", size=[w, 0.5]),
                                 box((w - 0.3, 0.35), (0, 0.2), trigger=True)]}
                 for n, w in STRIPS]
    return {"name": name, "components": [{
        "type": "RoomPlatform", "_poolType": pool,
        "_ledgeObjectArray": [f"{path}/{s}" for s, _, _ in shapes],
        "_supportObjectArray": [f"{path}/{n}" for n, _ in STRIPS]}],
        "children": children}


def walls(y, height, back_order, wall_order, colliders):
    def wall(name, x, flip):
        comps = [sprite("ShaftWall", wall_order, drawMode="Tiled", size=[2, height], **({"flipX": True} if flip else {}))]
        if colliders:
            comps.append(box((2, height)))
        o = {"name": name}
        if colliders:
            o["tag"] = "Floor"
        o["position"] = [x, y, 0]
        o["components"] = comps
        return o
    return [{"name": "Back", "position": [0, y, 0],
             "components": [sprite("ShaftBack", back_order, drawMode="Tiled", size=[10, height])]},
            wall("WallLeft", -6, False), wall("WallRight", 6, True)]


templates = {"name": "Templates", "active": False, "children": [
    platform_template("Ledge", "PlatformLedge", LEDGES),
    platform_template("Floating", "PlatformFloating", FLOATS),
    {"name": "Coin", "tag": "Collect", "components": [
        sprite("CoinGold", ORDER['coin']),
        {"type": "CircleCollider2D", "isTrigger": True, "radius": 0.4}]},
    # The coin that flies across the HUD to the counter; the pickup re-parents it there.
    {"name": "UICoin", "rect": True, "sizeDelta": [28, 28], "components": [
        {"type": "Image", "sprite": "HudCoin", "preserveAspect": True, "raycastTarget": False}]},
    {"name": "Bat", "components": [
        {"type": "Enemy"},
        sprite("BatChaser", ORDER['bat']),
        {"type": "Rigidbody2D", "bodyType": "Dynamic", "gravityScale": 0, "freezeRotation": True},
        {"type": "CircleCollider2D", "radius": 0.35},
        {"type": "CircleCollider2D", "isTrigger": True, "radius": 4.5}],
     "children": [{"name": "HitBox", "tag": "Enemy", "components": [box((1, 0.7), trigger=True)]}]},
    {"name": "Bullet", "components": [
        {"type": "Bullet"},
        sprite("Bullet", ORDER['bullet']),
        {"type": "Rigidbody2D", "bodyType": "Kinematic", "gravityScale": 0, "freezeRotation": True},
        {"type": "CircleCollider2D", "isTrigger": True, "radius": 0.15}]},
    {"name": "EnemyExplosion", "components": [
        {"type": "ParticleSystem", "playOnAwake": False, "duration": 0.5, "maxParticles": 40,
         "burstCount": 24, "startLifetime": [0.3, 0.6], "startSpeed": [2, 5], "startSize": [0.12, 0.25],
         "endSize": 0.2, "startColor": "#FFD23FFF", "endColor": "#7A45B000", "radius": 0.2,
         "drag": 2, "sortingOrder": ORDER['effect']}]},
    {"name": "Fireworks", "components": [
        {"type": "ParticleSystem", "playOnAwake": False, "duration": 1, "maxParticles": 80,
         "burstCount": 60, "startLifetime": [0.8, 1.4], "startSpeed": [3, 7], "startSize": [0.1, 0.2],
         "endSize": 0.3, "startColor": "#FFFFFFFF", "endColor": "#FF3B3B00", "gravityModifier": 0.5,
         "drag": 1, "sortingOrder": ORDER['effect']}]},
]}

rooms = {"name": "Rooms", "children": [
    {"name": f"Room{i}", "position": [0, -16 * i, 0], "components": [{"type": "Room"}],
     "children": walls(0, 16, ORDER['back'], ORDER['wall'], True)} for i in range(ROOMS)]}

ceiling = {"name": "CaveCeiling", "position": [0, 10, 0],
           "components": [box((10, 1.5), (0, 0.25))],
           "children": [
               {"name": "Rock", "position": [0, 15.5, 0],
                "components": [sprite("ShaftCeiling", ORDER['ceiling'], drawMode="Tiled", size=[14, 30])]},
               {"name": "Edge", "position": [0, 0.5, 0],
                "components": [sprite("ShaftCeilingEdge", ORDER['ceiling'], drawMode="Tiled", size=[14, 1])]},
           ] + walls(-6, 12, ORDER['back'] - 1, ORDER['wall'] - 1, False)}

pools = {"name": "PoolController", "components": [{"type": "PoolController", "_poolDictionary": [
    {"Type": k, "ObjectTemplate": f"Shaft/Templates/{t}", "Amount": ROOMS * PEAK[k], "CanGrow": True}
    for k, t in (('PlatformLedge', 'Ledge'), ('PlatformFloating', 'Floating'),
                 ('GameCoin', 'Coin'), ('EnemyBat', 'Bat'))] + [
    {"Type": "Bullet", "ObjectTemplate": "Shaft/Templates/Bullet", "Amount": BULLETS, "CanGrow": True},
    # A handful of picked coins are ever in flight at once.
    {"Type": "Coin", "ObjectTemplate": "Shaft/Templates/UICoin", "Amount": PEAK['GameCoin'] * 2, "CanGrow": True}],
    "_poolParticleDictionary": [
    {"Type": k, "ObjectTemplate": f"Shaft/Templates/{k}", "Amount": n, "CanGrow": True}
    for k, n in EFFECTS.items()]}]}

camera = {"name": "Main Camera", "tag": "MainCamera", "position": [0, -2, -10],
          "components": [{"type": "Camera", "orthographicSize": 10, "backgroundColor": "#07050CFF"}],
          "children": [{"name": "DarknessOverlay", "position": [0, 0, 10], "scale": [16, 40, 1],
                        "components": [sprite("ShaftPixel", ORDER['darkness'], color="#06040B00")]}]}

scene = {"objects": [{"name": "Shaft", "children": [templates, rooms, ceiling]}, pools, camera]}


def one(v):
    if isinstance(v, dict):
        return "{ " + ", ".join(json.dumps(k) + ": " + one(x) for k, x in v.items()) + " }"
    if isinstance(v, list):
        return "[" + ", ".join(one(x) for x in v) + "]"
    return json.dumps(v)


def component(c, ind):
    flat = one(c)
    if len(flat) + ind <= 100:
        return " " * ind + flat
    lines, cur = [], " " * ind + "{ "
    for i, (k, x) in enumerate(c.items()):
        part = json.dumps(k) + ": " + one(x) + ("," if i < len(c) - 1 else " }")
        if isinstance(x, list) and x and (len(x) > 3 or isinstance(x[0], dict)) and len(cur) + len(part) > 100:
            if cur.strip() not in ("", "{"):
                lines.append(cur.rstrip())
            lines.append(" " * (ind + 2) + json.dumps(k) + ": [")
            lines.append(",\n".join(" " * (ind + 4) + one(e) for e in x))
            lines.append(" " * (ind + 2) + "]" + ("," if i < len(c) - 1 else " }"))
            cur = " " * (ind + 2)
            continue
        if len(cur) + len(part) > 100 and cur.strip():
            lines.append(cur.rstrip())
            cur = " " * (ind + 2)
        cur += part + " "
    if cur.strip():
        lines.append(cur.rstrip())
    return "\n".join(lines)


def obj(o, ind):
    head = {k: v for k, v in o.items() if k not in ("components", "children")}
    text = " " * ind + "{ " + ", ".join(json.dumps(k) + ": " + one(v) for k, v in head.items())
    parts = []
    if "components" in o:
        comps = [component(c, ind + 4) for c in o["components"]]
        parts.append(" " * (ind + 2) + '"components": [\n' + ",\n".join(comps) + " ]")
    if "children" in o:
        kids = [obj(c, ind + 4) for c in o["children"]]
        parts.append(" " * (ind + 2) + '"children": [\n' + ",\n".join(kids) + " ]")
    if parts:
        text += ",\n" + ",\n".join(parts)
    return text + " }"


def dump(scene):
    return '{\n  "objects": [\n' + ",\n".join(obj(o, 4) for o in scene["objects"]) + "\n  ]\n}"


open(sys.argv[1], "w").write(dump(scene) + "\n")
