"""Turret, bullet, status-effect and monster kinds, and the four table files written from them.

Build prices are fixed in the battle code (80 ... 140 below); upgrade prices and refunds are derived
from them here so that every kind follows the same economy.
"""

from dataclasses import dataclass, field

from xmlout import Xml

# Fire kinds as the battle reads them.
FIRE_SHOT, FIRE_AREA, FIRE_PIERCE, FIRE_BEAM, FIRE_STRAIGHT = 0, 1, 3, 4, 5

# Status effects.
BUFF_NONE, BUFF_BURN, BUFF_ICE, BUFF_STUN, BUFF_CLOUD, BUFF_PUDDLE, BUFF_GOO = 0, 1, 2, 3, 4, 5, 6


@dataclass
class TurretLevel:
    atk: int  # damage per hit; per second for beams
    cd: float  # seconds between shots (beams fire every frame; kept for the table)
    r: float  # attack radius
    bullets: int  # bullets per shot
    speed: float  # bullet step, design units per frame
    hit_r: float  # bullet hit radius


@dataclass
class Turret:
    kind: int
    name: str
    price: int
    fire: int
    buff: int
    levels: list
    boom: bool = False  # bullets explode on hit (picture only)
    pierce: bool = False  # bullets go on after a hit
    role: str = ""

    @property
    def is_beam(self):
        return self.fire == FIRE_BEAM

    def upgrade_price(self, level):
        """Gold to go from `level` to level + 1; 0 at the top."""
        if level == 1:
            return round10(self.price * 1.1)
        if level == 2:
            return round10(self.price * 1.6)
        return 0

    def invested(self, level):
        return self.price + sum(self.upgrade_price(lv) for lv in range(1, level))

    def sell(self, level):
        return round5(self.invested(level) * 0.6)

    def head_frames(self, level):
        if self.kind in (3, 5, 11, 15, 17):  # heads without a firing animation
            name = f"Battery_{self.kind}_{level}.png"
            return name, name
        stem = "Battert" if self.kind == 9 else "Battery"
        return f"{stem}_{self.kind}_{level}_1.png", f"{stem}_{self.kind}_{level}_2.png"


def round10(x):
    return int(round(x / 10.0)) * 10


def round5(x):
    return int(round(x / 5.0)) * 5


L = TurretLevel
TURRETS = [
    Turret(1, "Pea shooter", 80, FIRE_SHOT, BUFF_NONE,
           [L(22, 0.8, 125, 1, 7, 10), L(40, 0.75, 135, 1, 7.5, 11), L(66, 0.7, 150, 1, 8, 12)],
           role="cheap single shots, the backbone of chapter 1"),
    Turret(2, "Bubble blower", 100, FIRE_SHOT, BUFF_PUDDLE,
           [L(16, 1.0, 120, 1, 6, 12), L(28, 0.9, 130, 1, 6.5, 13), L(44, 0.8, 140, 1, 7, 14)],
           role="soapy puddles slow what they hit"),
    Turret(3, "Star spinner", 120, FIRE_PIERCE, BUFF_NONE,
           [L(26, 1.3, 115, 3, 6, 14), L(44, 1.2, 125, 4, 6.5, 15), L(68, 1.1, 135, 6, 7, 16)],
           pierce=True, role="spinning head throws piercing stars all round"),
    Turret(4, "Mortar", 140, FIRE_SHOT, BUFF_NONE,
           [L(95, 2.2, 150, 1, 6, 16), L(170, 2.1, 160, 1, 6.5, 17), L(280, 2.0, 175, 1, 7, 18)],
           boom=True, role="slow, heavy explosive shells"),
    Turret(5, "Water cannon", 140, FIRE_BEAM, BUFF_PUDDLE,
           [L(34, 0.1, 115, 1, 0, 10), L(60, 0.1, 125, 1, 0, 11), L(100, 0.1, 135, 1, 0, 12)],
           role="a steady jet that soaks and slows its target"),
    Turret(6, "Fire ring", 160, FIRE_AREA, BUFF_BURN,
           [L(30, 1.8, 105, 1, 0, 0), L(52, 1.7, 115, 1, 0, 0), L(85, 1.6, 125, 1, 0, 0)],
           role="a ring of flame around itself that sets monsters burning"),
    Turret(7, "Crossbow", 160, FIRE_STRAIGHT, BUFF_NONE,
           [L(60, 1.2, 170, 1, 12, 10), L(105, 1.1, 185, 1, 13, 11), L(170, 1.0, 200, 1, 14, 12)],
           role="long straight bolts, fired where the target was"),
    Turret(8, "Frost sprite", 140, FIRE_SHOT, BUFF_ICE,
           [L(18, 1.1, 120, 1, 6, 12), L(30, 1.0, 130, 1, 6.5, 13), L(48, 0.9, 140, 1, 7, 14)],
           role="icy shots that may freeze a monster in place"),
    Turret(9, "Rocket pod", 180, FIRE_SHOT, BUFF_NONE,
           [L(40, 1.6, 160, 2, 6, 12), L(65, 1.5, 170, 2, 6.5, 13), L(100, 1.4, 185, 3, 7, 14)],
           boom=True, role="volleys of homing rockets"),
    Turret(10, "Lance cross", 160, FIRE_STRAIGHT, BUFF_NONE,
           [L(45, 1.2, 150, 4, 10, 12), L(80, 1.1, 160, 4, 10.5, 13), L(110, 1.0, 170, 8, 11, 14)],
           pierce=True, role="never turns: lances fly out in four (then eight) fixed directions"),
    Turret(11, "Tesla coil", 140, FIRE_BEAM, BUFF_NONE,
           [L(45, 0.1, 110, 1, 0, 10), L(80, 0.1, 120, 1, 0, 11), L(130, 0.1, 130, 1, 0, 12)],
           role="short-range lightning beam, strong per gold"),
    Turret(12, "Goo launcher", 140, FIRE_SHOT, BUFF_GOO,
           [L(20, 1.0, 125, 1, 6, 14), L(34, 0.9, 135, 1, 6.5, 15), L(54, 0.8, 145, 1, 7, 16)],
           role="sticky goo that slows hard"),
    Turret(13, "Thunder drum", 160, FIRE_AREA, BUFF_STUN,
           [L(40, 2.0, 110, 1, 0, 0), L(70, 1.9, 120, 1, 0, 0), L(110, 1.8, 130, 1, 0, 0)],
           role="a shock wave around itself that may stun"),
    Turret(14, "Sniper", 140, FIRE_SHOT, BUFF_NONE,
           [L(120, 2.6, 220, 1, 12, 10), L(210, 2.5, 240, 1, 13, 11), L(340, 2.4, 260, 1, 14, 12)],
           role="huge range, slow and hard hitting"),
    Turret(15, "Saw thrower", 200, FIRE_PIERCE, BUFF_NONE,
           [L(80, 1.4, 150, 1, 7, 18), L(140, 1.3, 160, 1, 7.5, 19), L(220, 1.2, 175, 1, 8, 20)],
           pierce=True, role="spinning saw blades that cut through a whole line"),
    Turret(16, "Gatling", 240, FIRE_SHOT, BUFF_NONE,
           [L(18, 0.45, 140, 2, 10, 10), L(26, 0.45, 150, 3, 10.5, 11), L(34, 0.45, 160, 4, 11, 12)],
           role="a hail of small homing bullets"),
    Turret(17, "Sun mirror", 220, FIRE_BEAM, BUFF_BURN,
           [L(60, 0.1, 125, 1, 0, 10), L(105, 0.1, 135, 1, 0, 11), L(170, 0.1, 150, 1, 0, 12)],
           role="focused sunlight that sets its target burning"),
    Turret(18, "Snowball", 140, FIRE_SHOT, BUFF_CLOUD,
           [L(30, 1.2, 130, 1, 6.5, 14), L(52, 1.1, 140, 1, 7, 15), L(84, 1.0, 155, 1, 7.5, 16)],
           role="snowballs that leave a chilling cloud over the head"),
]
TURRET = {t.kind: t for t in TURRETS}

# The battle's own build-price table; the turrets above must agree with it.
BUILD_PRICES = [80, 100, 120, 140, 140, 160, 160, 140, 180, 160, 140, 140, 160, 140, 200, 240, 220, 140]
assert [t.price for t in TURRETS] == BUILD_PRICES


@dataclass
class BuffLevel:
    chance: int  # percent per hit (per frame for beams)
    time: float
    speed: float = 1.0
    life: float = 0.0


@dataclass
class Buff:
    buff: int
    name: str
    frames: list
    levels: list


# Beams roll every frame, so the effects beams carry (burn, puddle) are ones where "always on while
# the beam holds" is the intent; stops are carried only by shots and blasts.
BUFFS = [
    Buff(BUFF_BURN, "burn", [f"Buff_1_{i}.png" for i in range(1, 7)],
         [BuffLevel(60, 2.0, 1.0, 8), BuffLevel(70, 2.5, 1.0, 14), BuffLevel(80, 3.0, 1.0, 22)]),
    Buff(BUFF_ICE, "ice block", ["Buff_2_1.png"],
         [BuffLevel(22, 0.8, 0.0), BuffLevel(28, 1.0, 0.0), BuffLevel(35, 1.2, 0.0)]),
    Buff(BUFF_STUN, "stun stars", [f"Buff_3_{i}.png" for i in range(1, 6)],
         [BuffLevel(18, 0.6, 0.0), BuffLevel(24, 0.8, 0.0), BuffLevel(30, 1.0, 0.0)]),
    Buff(BUFF_CLOUD, "chill cloud", ["Buff_4_1.png"],
         [BuffLevel(35, 2.0, 0.6), BuffLevel(45, 2.5, 0.5), BuffLevel(55, 3.0, 0.4)]),
    Buff(BUFF_PUDDLE, "puddle", ["Buff_5_1.png"],
         [BuffLevel(40, 1.5, 0.65), BuffLevel(50, 2.0, 0.55), BuffLevel(60, 2.5, 0.45)]),
    Buff(BUFF_GOO, "goo", ["Buff_6_1.png"],
         [BuffLevel(45, 2.0, 0.6), BuffLevel(55, 2.5, 0.5), BuffLevel(65, 3.0, 0.4)]),
]
BUFF = {b.buff: b for b in BUFFS}


@dataclass
class Monster:
    kind: int
    name: str
    life: float
    speed: float  # design units per second
    w: int  # picture size in design units (before the half scale of ordinary monsters)
    h: int
    gold: int  # kill gold at level-file factor 1 (the kill pays twice this)
    role: str = ""

    @property
    def chapter(self):
        return (self.kind - 1) // 7 + 1

    @property
    def hit_w(self):
        return round(self.w * 0.34)

    @property
    def hit_h(self):
        return round(self.h * 0.38)


M = Monster
MONSTERS = [
    # chapter 1, meadow
    M(1, "Sprout slime", 70, 38, 84, 76, 5, "plain walker"),
    M(2, "Pebble beetle", 110, 34, 80, 96, 6, "a little tougher"),
    M(3, "Hop rabbit", 60, 64, 84, 100, 5, "fast"),
    M(4, "Cap mushroom", 240, 26, 100, 80, 11, "slow and tough"),
    M(5, "Buzz bee", 45, 56, 96, 80, 3, "comes in swarms"),
    M(6, "Hedge boar", 170, 46, 92, 84, 8, "tough and quick"),
    M(7, "Moss golem", 520, 24, 110, 100, 22, "the chapter's heavy; its boss"),
    # chapter 2, desert canyon
    M(8, "Sand scorpion", 260, 40, 110, 80, 9, "plain walker"),
    M(9, "Cactus walker", 360, 32, 80, 110, 11, "a little tougher"),
    M(10, "Wrapped mummy", 430, 36, 84, 110, 13, "tough"),
    M(11, "Dune lizard", 200, 72, 116, 76, 8, "fast"),
    M(12, "Armour beetle", 820, 26, 100, 84, 22, "slow and very tough"),
    M(13, "Dust wasp", 160, 62, 96, 100, 5, "comes in swarms"),
    M(14, "Stone sphinx", 1600, 24, 112, 116, 45, "the chapter's heavy; its boss"),
    # chapter 3, snow
    M(15, "Snow penguin", 620, 40, 80, 96, 14, "plain walker"),
    M(16, "Frost wolf", 480, 76, 84, 110, 12, "fast"),
    M(17, "Yeti", 1500, 28, 110, 84, 32, "slow and very tough"),
    M(18, "Ice bat", 380, 66, 110, 120, 8, "comes in swarms"),
    M(19, "Frost knight", 1100, 36, 120, 100, 24, "tough"),
    M(20, "Mammoth", 2900, 22, 112, 120, 55, "the chapter's heavy"),
    M(21, "Ice dragon", 4000, 30, 128, 112, 80, "the last boss"),
]
MONSTER = {m.kind: m for m in MONSTERS}


def fmt(x):
    """Numbers as a person would type them: 0.8, 125, 1.5."""
    if isinstance(x, int):
        return str(x)
    s = f"{x:.3f}".rstrip("0").rstrip(".")
    return s if s else "0"


def battery_xml():
    x = Xml("Batterys", GENERATED)
    for t in TURRETS:
        x.comment(f"kind {t.kind}: {t.name}, built for {t.price}: {t.role}")
        editor = 1 if t.is_beam else 0  # beams mark their target with the spinning marker instead
        attrs = [("BatteryID", t.kind), ("Editor", editor)]
        if not editor:
            attrs.append(("EditorPicName", f"Editor/Hit_{t.kind}.png"))
        x.open("Battery", attrs)
        for lv, s in enumerate(t.levels, start=1):
            p1, p2 = t.head_frames(lv)
            x.leaf("Level", [("ID", lv), ("ATK", s.atk), ("CDTime", fmt(s.cd)), ("BuffID", t.buff),
                             ("Fire", t.fire), ("AtkR", fmt(float(s.r))), ("LevelUp", t.upgrade_price(lv)),
                             ("Sell", t.sell(lv)), ("BulletNum", s.bullets), ("PictureName1", p1),
                             ("PictureName2", p2)])
        x.close()
    return x.text()


def bullets_xml():
    x = Xml("Bullet", GENERATED)
    for t in TURRETS:
        what = {FIRE_AREA: "blast picture", FIRE_BEAM: "beam strip"}.get(t.fire, "bullet")
        x.comment(f"kind {t.kind}: {t.name} ({what})")
        x.open("Bullets", [("BulletID", t.kind)])
        for lv, s in enumerate(t.levels, start=1):
            x.leaf("level", [("ID", lv), ("BulletSpeed", fmt(float(s.speed))), ("HitR", fmt(float(s.hit_r))),
                             ("BulletDH", 1), ("PictureName1", f"Bullet_{t.kind}_{lv}_1.png"),
                             ("PictureName2", f"Bullet_{t.kind}_{lv}_2.png"), ("BulletBoom", int(t.boom)),
                             ("BulletRemove", 0 if t.pierce else 1)])
        x.close()
    return x.text()


def buff_xml():
    x = Xml("Buffs", GENERATED)
    for b in BUFFS:
        users = ", ".join(str(t.kind) for t in TURRETS if t.buff == b.buff)
        x.comment(f"effect {b.buff}: {b.name} (turret kinds {users})")
        x.open("Buff", [("BuffID", b.buff)])
        for lv, s in enumerate(b.levels, start=1):
            attrs = [("LevelID", lv), ("BaiFenBi", s.chance), ("BuffTime", fmt(s.time)),
                     ("Speed", fmt(s.speed)), ("Life", fmt(float(s.life))), ("PictureNum", len(b.frames))]
            attrs += [(f"PictureName{i}", name) for i, name in enumerate(b.frames, start=1)]
            x.leaf("Level", attrs)
        x.close()
    return x.text()


def monster_xml():
    x = Xml("Monsters", GENERATED)
    for m in MONSTERS:
        x.comment(f"kind {m.kind}: {m.name}, chapter {m.chapter}, {m.role}")
        x.leaf("Monster", [("MonsterID", m.kind), ("MonsterLife", fmt(float(m.life))),
                           ("MonsterSpeed", fmt(float(m.speed))), ("HitW", fmt(float(m.hit_w))),
                           ("HitH", fmt(float(m.hit_h)))] +
               [(f"PictureName{i}", f"Monster_{m.kind}_{i}.png") for i in (1, 2, 3)])
    return x.text()


GENERATED = "Written by tools/levelgen (python3 tools/levelgen/levelgen.py); change the generator, not this file."
