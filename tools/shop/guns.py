#!/usr/bin/env python3
"""Generates the fifty guns of the shop: the gun table (data/tables/guns.json) and each gun's
pixel-art sprite (data/sprites/Gun<N>.txt). Python 3, no third-party modules.

    python3 tools/shop/guns.py data/tables/guns.json data/sprites

Guns come in ten kinds, each with its own way of firing, and five grades per kind; the shop
lists them grade by grade, so neighbouring pages always differ in kind. Prices grow by a fixed
ratio from gun to gun (see PRICE_* and the README's note on the curve).
"""
import json, os, sys

# Price of item i (0-based): 0 for the first gun, then PRICE_SECOND * PRICE_RATIO^(i - 1).
PRICE_SECOND = 40
PRICE_RATIO = 1.125

KINDS = ["pistol", "smg", "burst", "shotgun", "cannon", "revolver", "blaster", "needler",
         "launcher", "rifle"]

# (title, description) by kind and grade: each line says what the gun does in a fall.
NAMES = {
    "pistol": [("Pea Shooter", "A trusty pistol. Four shots, each one back on its own."),
               ("Field Pistol", "Five quick shots and a reload that keeps up with a fall."),
               ("Copper Sidearm", "Snappier trigger, a little more kick per shot."),
               ("Marshal .45", "Six heavy rounds; each one stops the fall dead."),
               ("Gilded Duelist", "A pistol for experts: fast, hard and always ready.")],
    "smg": [("Rattler", "Sprays light shots; the whole clip comes back at once."),
            ("Buzzsaw", "Twelve feathery shots that barely slow you down."),
            ("Hornet SMG", "A longer clip and a faster hum."),
            ("Typhoon", "Sixteen shots in a heartbeat, then one long reload."),
            ("Storm Weaver", "A wall of lead; hover by holding nothing at all.")],
    "burst": [("Twin Tap", "Every pull fires two bullets, one right after the other."),
              ("Triplet", "Three bullets a pull; only the first one kicks."),
              ("Chatterbox", "Quick three-round bursts from a five-shot clip."),
              ("Cascade", "Four-round bursts that fan out under you."),
              ("Hailbringer", "Five bullets a pull, six pulls a clip.")],
    "shotgun": [("Scattergun", "Two shells of buckshot that brake the fall hard."),
                ("Pump Baron", "A spray of pellets and a shove like a wall."),
                ("Double Barrel", "Two blasts, then a quick pair of shells back."),
                ("Thunderclap", "Six pellets a blast; bats below have no chance."),
                ("Dragon's Breath", "Three shells of fire; each blast nearly lifts you.")],
    "cannon": [("Hand Cannon", "One huge shot that stops you cold. Slow to reload."),
               ("Mortar Mitt", "A single shell with a kick that throws you upward."),
               ("Iron Maw", "Two cannonballs in the chamber, both back together."),
               ("Siege Breaker", "The heaviest recoil in the shop, twice a clip."),
               ("Titan's Fist", "Three shots of pure stopping power.")],
    "revolver": [("Six Gun", "Six rounds; the whole cylinder swings back in one go."),
                 ("Peacemaker", "A faster hammer and a faster cylinder."),
                 ("Longhorn", "Long barrel, strong kick, six at a time."),
                 ("Desert Hawk", "Fans the hammer: shots come nearly as fast as you tap."),
                 ("Silver Judge", "Seven heavy rounds and a reload in a blink.")],
    "blaster": [("Ray Gun", "Eight light bolts and a charge that refills quickly."),
                ("Photon Pistol", "Quicker bolts and a quicker recharge."),
                ("Plasma Caster", "Ten bolts with a little more push."),
                ("Ion Lance", "A steady stream of bolts that never seems to run dry."),
                ("Nova Emitter", "Twelve bright bolts, recharged almost at once.")],
    "needler": [("Needler", "Tiny darts, lots of them; a feather of recoil."),
                ("Stinger", "Each pull spits two darts from a long magazine."),
                ("Porcupine", "Thirty darts and a slow, full reload."),
                ("Swarm Caster", "Darts in threes; almost no kick at all."),
                ("Hive Queen", "Forty darts, three at a pull: a storm below you.")],
    "launcher": [("Pop Launcher", "Lobs two grenades a pull; big, slow kick."),
                 ("Boomstick", "Three shells, each with a follow-up blast."),
                 ("Flak Tube", "Bursts of three shells that wreck anything under you."),
                 ("Rocket Fist", "Heavy rockets in pairs; recoil like a jump."),
                 ("Doomsday Drum", "Four rockets a clip, three blasts a pull.")],
    "rifle": [("Carbine", "Accurate, steady, five rounds each loaded by hand."),
              ("Ranger Rifle", "Six rounds and a quicker bolt."),
              ("Marksman", "Heavy rounds that brake well, fed one by one."),
              ("Longshot", "Seven rounds, fast bolt, firm recoil."),
              ("Eagle Eye", "The rifle perfected: eight quick, heavy rounds.")],
}


def values(kind, g):
    """Gun values of kind at grade g (0 to 4)."""
    v = dict(ClipSize=4, KnockbackPerShot=3.0, TimeBetweenShots=1.0, BurstSize=0,
             TimeBetweenBursts=0.0, ReloadTime=2.0, GunReloadType="Single", DamagePerBullet=1.0)
    if kind == "pistol":
        v.update(ClipSize=[4, 5, 5, 6, 6][g], KnockbackPerShot=[3, 3.2, 3.6, 4.4, 4.8][g],
                 TimeBetweenShots=[1, 0.7, 0.55, 0.5, 0.4][g], ReloadTime=[2, 1.6, 1.4, 1.3, 1.1][g],
                 DamagePerBullet=[1, 1, 1.2, 1.5, 1.8][g])
    elif kind == "smg":
        v.update(ClipSize=[10, 12, 14, 16, 18][g], KnockbackPerShot=[1.2, 1.3, 1.4, 1.5, 1.7][g],
                 TimeBetweenShots=[0.12, 0.1, 0.09, 0.08, 0.07][g],
                 ReloadTime=[2.6, 2.4, 2.2, 2.1, 1.9][g], GunReloadType="Clip",
                 DamagePerBullet=[0.5, 0.5, 0.6, 0.6, 0.7][g])
    elif kind == "burst":
        v.update(ClipSize=[4, 5, 5, 6, 6][g], KnockbackPerShot=[3, 3.2, 3.4, 3.6, 4][g],
                 TimeBetweenShots=[0.8, 0.75, 0.6, 0.6, 0.5][g], BurstSize=[1, 2, 2, 3, 4][g],
                 TimeBetweenBursts=[0.1, 0.09, 0.07, 0.07, 0.06][g],
                 ReloadTime=[1.8, 1.7, 1.5, 1.4, 1.3][g], DamagePerBullet=[1, 1, 1, 1.1, 1.2][g])
    elif kind == "shotgun":
        v.update(ClipSize=[2, 2, 2, 3, 3][g], KnockbackPerShot=[6, 6.5, 7, 7.2, 8][g],
                 TimeBetweenShots=[0.9, 0.85, 0.5, 0.8, 0.7][g], BurstSize=[3, 4, 4, 5, 5][g],
                 TimeBetweenBursts=[0.02, 0.02, 0.02, 0.015, 0.015][g],
                 ReloadTime=[1.6, 1.5, 1.1, 1.4, 1.2][g], DamagePerBullet=[0.8, 0.8, 0.9, 0.9, 1][g])
    elif kind == "cannon":
        v.update(ClipSize=[1, 1, 2, 2, 3][g], KnockbackPerShot=[8, 10, 8.5, 11, 9.5][g],
                 TimeBetweenShots=[1.2, 1.3, 1.1, 1.2, 1.0][g],
                 ReloadTime=[2.8, 3.0, 2.6, 2.6, 2.4][g], GunReloadType="Clip",
                 DamagePerBullet=[4, 5, 4.5, 6, 5.5][g])
    elif kind == "revolver":
        v.update(ClipSize=[6, 6, 6, 6, 7][g], KnockbackPerShot=[4, 4.2, 5, 4.6, 5.4][g],
                 TimeBetweenShots=[0.55, 0.45, 0.5, 0.25, 0.35][g],
                 ReloadTime=[3, 2.6, 2.6, 2.4, 1.8][g], GunReloadType="Clip",
                 DamagePerBullet=[1.5, 1.5, 2, 1.8, 2.2][g])
    elif kind == "blaster":
        v.update(ClipSize=[8, 8, 10, 10, 12][g], KnockbackPerShot=[2.4, 2.6, 2.9, 3, 3.2][g],
                 TimeBetweenShots=[0.3, 0.25, 0.25, 0.2, 0.18][g],
                 ReloadTime=[1.2, 1.0, 1.0, 0.8, 0.6][g], GunReloadType="Clip",
                 DamagePerBullet=[0.8, 0.9, 1, 1, 1.1][g])
    elif kind == "needler":
        v.update(ClipSize=[20, 24, 30, 30, 40][g], KnockbackPerShot=[0.8, 0.8, 0.9, 0.7, 0.9][g],
                 TimeBetweenShots=[0.06, 0.1, 0.05, 0.09, 0.08][g], BurstSize=[0, 1, 0, 2, 2][g],
                 TimeBetweenBursts=[0, 0.04, 0, 0.03, 0.03][g],
                 ReloadTime=[2.5, 2.4, 3.0, 2.2, 2.6][g], GunReloadType="Clip",
                 DamagePerBullet=[0.3, 0.3, 0.35, 0.35, 0.4][g])
    elif kind == "launcher":
        v.update(ClipSize=[2, 3, 3, 2, 4][g], KnockbackPerShot=[6.5, 6.8, 7, 9, 8][g],
                 TimeBetweenShots=[1.0, 0.9, 0.8, 1.0, 0.8][g], BurstSize=[1, 1, 2, 1, 2][g],
                 TimeBetweenBursts=[0.15, 0.14, 0.12, 0.12, 0.1][g],
                 ReloadTime=[2.6, 2.5, 2.3, 2.2, 2.0][g], GunReloadType="Clip",
                 DamagePerBullet=[3, 3, 3.5, 4.5, 4][g])
    elif kind == "rifle":
        v.update(ClipSize=[5, 6, 6, 7, 8][g], KnockbackPerShot=[3.4, 3.6, 5, 4.6, 5.2][g],
                 TimeBetweenShots=[0.45, 0.4, 0.5, 0.3, 0.3][g],
                 ReloadTime=[1.5, 1.3, 1.4, 1.1, 0.9][g], DamagePerBullet=[1.5, 1.6, 2.2, 2, 2.4][g])
    return v


def price(i):
    if i == 0:
        return 0
    p = PRICE_SECOND * PRICE_RATIO ** (i - 1)
    step = 5 if p < 200 else (10 if p < 1000 else 50)
    return int(round(p / step)) * step


# ---- sprites ----

# Metal, dark, light and accent colours by grade.
GRADES = [
    dict(k="#1F2428", m="#6C7A89", l="#A9B6C2", a="#8A5A3C", name="iron"),
    dict(k="#1E2230", m="#4F6D8F", l="#9CC3E6", a="#3B3F4E", name="blued steel"),
    dict(k="#2A1C12", m="#B07D3A", l="#F0C872", a="#6B3A22", name="brass"),
    dict(k="#10241C", m="#2F8F6A", l="#8DE3B8", a="#1D4A3A", name="jade"),
    dict(k="#231A05", m="#D9A520", l="#FFF1A6", a="#7A1E2C", name="gold"),
]
ENERGY = ["#4FD8FF", "#FF5FD2", "#7CFF6B", "#FFB347", "#B48CFF"]


def canvas(w, h):
    return [["."] * w for _ in range(h)]


def rect(c, x0, y0, x1, y1, ch):
    for y in range(y0, y1 + 1):
        for x in range(x0, x1 + 1):
            if 0 <= y < len(c) and 0 <= x < len(c[0]):
                c[y][x] = ch


def outline(c):
    """Wraps every filled pixel in a dark outline ('k') where it meets transparency, on a
    canvas grown by one pixel a side, then crops the empty rows and columns."""
    c = [["."] * (len(c[0]) + 2)] + [["."] + row + ["."] for row in c] + [["."] * (len(c[0]) + 2)]
    h, w = len(c), len(c[0])
    out = [row[:] for row in c]
    for y in range(h):
        for x in range(w):
            if c[y][x] != ".":
                continue
            for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)):
                nx, ny = x + dx, y + dy
                if 0 <= nx < w and 0 <= ny < h and c[ny][nx] not in ".k":
                    out[y][x] = "k"
                    break
    rows = [r for r in out if any(ch != "." for ch in r)]
    cols = [x for x in range(w) if any(r[x] != "." for r in rows)]
    return [r[cols[0]:cols[-1] + 1] for r in rows]


def draw(kind, g):
    """Rows of the gun's picture, muzzle to the right, grip down."""
    if kind == "pistol":
        w, h = 11 + (g > 2), 7
        c = canvas(w, h)
        rect(c, 1, 1, w - 2, 2, "m")
        rect(c, 1, 1, w - 2, 1, "l")
        rect(c, 2, 3, 4, 5, "a")
        if g >= 3:
            rect(c, w - 3, 0, w - 3, 0, "l")
    elif kind == "smg":
        w, h = 13 + (g > 2), 7
        c = canvas(w, h)
        rect(c, 2, 1, w - 2, 2, "m")
        rect(c, 2, 1, w - 2, 1, "l")
        rect(c, 6, 3, 7, 5 if g < 3 else 6 - 0, "m")
        rect(c, 3, 3, 4, 4, "a")
        rect(c, 1, 1, 1, 3, "a")
    elif kind == "burst":
        w, h = 14, 7
        c = canvas(w, h)
        rect(c, 1, 2, w - 2, 3, "m")
        rect(c, 4, 1, w - 4, 1, "l")
        rect(c, 3, 4, 4, 5, "a")
        rect(c, 7, 4, 8, 5, "m")
        for i in range(g + 1):
            if 6 + 2 * i < w - 2:
                c[2][6 + 2 * i] = "e"
    elif kind == "shotgun":
        w, h = 15, 6
        c = canvas(w, h)
        rect(c, 1, 1, w - 2, 1, "m")
        rect(c, 5, 2, w - 2, 2, "l" if g % 2 else "m")
        rect(c, 1, 2, 4, 3, "a")
        rect(c, 1, 3, 2, 4, "a")
        rect(c, 7, 3, 9, 3, "a")
    elif kind == "cannon":
        w, h = 13, 8
        c = canvas(w, h)
        rect(c, 1, 1, w - 2, 4, "m")
        rect(c, 1, 1, w - 2, 1, "l")
        rect(c, w - 3, 0, w - 2, 5, "m")
        rect(c, 3, 5, 5, 6, "a")
        rect(c, 4, 2, 4 + g, 2, "e")
    elif kind == "revolver":
        w, h = 12 + (g >= 2), 7
        c = canvas(w, h)
        rect(c, 5, 1, w - 2, 1, "m")
        rect(c, 3, 1, 6, 3, "m")
        rect(c, 4, 2, 5, 2, "l")
        rect(c, 1, 3, 3, 5, "a")
        c[0][3] = "m"
    elif kind == "blaster":
        w, h = 12, 7
        c = canvas(w, h)
        rect(c, 2, 1, w - 3, 3, "m")
        rect(c, w - 2, 2, w - 2, 2, "e")
        rect(c, 4, 2, 4 + g, 2, "e")
        rect(c, 3, 4, 4, 5, "a")
        rect(c, 2, 0, 3, 0, "l")
    elif kind == "needler":
        w, h = 13, 7
        c = canvas(w, h)
        rect(c, 2, 2, w - 2, 2, "m")
        rect(c, 3, 1, 8, 3, "m")
        for x in range(4, 8):
            c[1][x] = "e" if (x + g) % 2 else "l"
        rect(c, 4, 4, 5, 5, "a")
    elif kind == "launcher":
        w, h = 15, 8
        c = canvas(w, h)
        rect(c, 1, 1, w - 2, 4, "m")
        rect(c, 1, 1, w - 2, 1, "l")
        rect(c, 0, 2, 0, 3, "a")
        rect(c, 5, 5, 6, 6, "a")
        rect(c, 9, 5, 10, 5, "m")
        rect(c, 11, 2, 11, 3, "e")
    else:  # rifle
        w, h = 16, 6
        c = canvas(w, h)
        rect(c, 4, 1, w - 1, 1, "m")
        rect(c, 1, 2, 9, 2, "a")
        rect(c, 1, 2, 2, 4, "a")
        rect(c, 5, 3, 6, 4, "m")
        if g >= 2:
            rect(c, 6, 0, 9, 0, "l")
    return ["".join(r) for r in outline(c)]


def write_sprite(folder, name, rows, palette, comment):
    used = sorted(set("".join(rows)))
    lines = ["# " + comment, "ppu 16", "palette"]
    for ch in used:
        lines.append(f"{ch} {'transparent' if ch == '.' else palette[ch]}")
    lines.append("pixels")
    lines.extend(rows)
    with open(os.path.join(folder, name + ".txt"), "w") as f:
        f.write("\n".join(lines) + "\n")


def article(word):
    return "an" if word[0] in "aeiou" else "a"


def guns():
    """The fifty guns in shop order: grade by grade, the ten kinds within each grade."""
    out = []
    for g in range(5):
        for kind in KINDS:
            out.append((kind, g))
    return out


def main():
    table_path = sys.argv[1] if len(sys.argv) > 1 else "data/tables/guns.json"
    sprites = sys.argv[2] if len(sys.argv) > 2 else "data/sprites"
    entries = {}
    for i, (kind, g) in enumerate(guns()):
        title, description = NAMES[kind][g]
        sprite = f"Gun{i + 1}"
        grade = GRADES[g]
        palette = dict(k=grade["k"], m=grade["m"], l=grade["l"], a=grade["a"],
                       e=ENERGY[KINDS.index(kind) % len(ENERGY)])
        write_sprite(sprites, sprite, draw(kind, g), palette,
                     f"{title}: {article(grade['name'])} {grade['name']} {kind}, muzzle right "
                     "(generated by tools/shop).")
        entry = {"Title": title, "Sprite": sprite, "ConceptDescription": description,
                 "Price": price(i)}
        entry.update(values(kind, g))
        entries[f"ShopItem{i + 1}"] = entry
    prices = [e["Price"] for e in entries.values()]
    assert all(a < b for a, b in zip(prices, prices[1:])), "prices must rise"
    assert len({e["Title"] for e in entries.values()}) == 50, "titles must differ"
    with open(table_path, "w") as f:
        json.dump({"ShopItemDictionary": entries}, f, indent=2)
        f.write("\n")


if __name__ == "__main__":
    main()
