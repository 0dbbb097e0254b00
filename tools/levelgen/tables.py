"""Turret, bullet, status-effect and monster kinds, and the four table files written from them.

Each kind's build price is written into the turret table (the battle reads it there); upgrade
prices and refunds are derived from it here so that every kind follows the same economy.
"""

import os
import re
from dataclasses import dataclass

from xmlout import Xml

# Fire kinds as the battle reads them.
FIRE_SHOT, FIRE_AREA, FIRE_PIERCE, FIRE_BEAM, FIRE_STRAIGHT = 0, 1, 3, 4, 5

# Status effects.
BUFF_NONE, BUFF_BURN, BUFF_ICE, BUFF_STUN, BUFF_CLOUD, BUFF_PUDDLE, BUFF_GOO = 0, 1, 2, 3, 4, 5, 6


@dataclass
class TurretLevel:
    atk: int  # damage per hit; per second for beams
    cd: float  # seconds between shots; beams hit every frame, and their 1 s makes the help page
    # read true: damage (a second) times shots a second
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
    Turret(1, "Gatling", 80, FIRE_SHOT, BUFF_NONE,
           [L(11, 0.4, 120, 1, 8, 9), L(20, 0.38, 130, 1, 8.5, 10), L(32, 0.35, 145, 1, 9, 11)],
           role="cheap rattling single shots, the backbone of chapter 1"),
    Turret(2, "Rocket", 100, FIRE_SHOT, BUFF_NONE,
           [L(48, 1.5, 140, 1, 6, 14), L(85, 1.4, 150, 1, 6.5, 15), L(135, 1.3, 165, 1, 7, 16)],
           boom=True, role="one homing rocket at a time, hard hitting"),
    Turret(3, "Star spinner", 120, FIRE_PIERCE, BUFF_NONE,
           [L(26, 1.3, 115, 3, 6, 14), L(44, 1.2, 125, 4, 6.5, 15), L(68, 1.1, 135, 6, 7, 16)],
           pierce=True, role="its spinning head throws piercing stars all round"),
    Turret(4, "Frost crystal", 140, FIRE_SHOT, BUFF_ICE,
           [L(20, 1.1, 125, 1, 6, 12), L(34, 1.0, 135, 1, 6.5, 13), L(54, 0.9, 145, 1, 7, 14)],
           role="icy shots that may freeze a monster in a block of ice"),
    Turret(5, "Water jet", 140, FIRE_BEAM, BUFF_PUDDLE,
           [L(34, 1.0, 115, 1, 0, 10), L(60, 1.0, 125, 1, 0, 11), L(100, 1.0, 135, 1, 0, 12)],
           role="a steady jet that soaks and slows its target"),
    Turret(6, "Flame", 160, FIRE_SHOT, BUFF_BURN,
           [L(24, 0.9, 110, 1, 6.5, 12), L(42, 0.85, 120, 1, 7, 13), L(68, 0.8, 130, 1, 7.5, 14)],
           role="fireballs that set monsters burning"),
    Turret(7, "Crossbow", 160, FIRE_PIERCE, BUFF_NONE,
           [L(60, 1.3, 170, 1, 11, 10), L(105, 1.2, 185, 1, 12, 11), L(170, 1.1, 200, 1, 13, 12)],
           pierce=True, role="long bolts that go through every monster in a line"),
    Turret(8, "Goo", 140, FIRE_SHOT, BUFF_GOO,
           [L(18, 1.0, 125, 1, 6, 14), L(30, 0.9, 135, 1, 6.5, 15), L(48, 0.8, 145, 1, 7, 16)],
           role="sticky goo that slows hard"),
    Turret(9, "Cannon", 180, FIRE_STRAIGHT, BUFF_NONE,
           [L(110, 1.8, 160, 1, 9, 16), L(190, 1.7, 170, 1, 9.5, 17), L(300, 1.6, 185, 1, 10, 18)],
           boom=True, role="heavy balls fired straight where the target was"),
    Turret(10, "Hedgehog", 160, FIRE_STRAIGHT, BUFF_NONE,
           [L(30, 1.1, 130, 8, 9, 12), L(52, 1.0, 140, 8, 9.5, 13), L(80, 0.9, 150, 8, 10, 14)],
           pierce=True, role="never turns: eight spikes fly out straight, through whatever they meet"),
    Turret(11, "Tesla", 140, FIRE_BEAM, BUFF_STUN,
           [L(45, 1.0, 110, 1, 0, 10), L(80, 1.0, 120, 1, 0, 11), L(130, 1.0, 130, 1, 0, 12)],
           role="short-range lightning that now and then stuns"),
    Turret(12, "Acid", 140, FIRE_SHOT, BUFF_PUDDLE,
           [L(22, 1.0, 125, 1, 6, 14), L(38, 0.9, 135, 1, 6.5, 15), L(60, 0.8, 145, 1, 7, 16)],
           role="acid that leaves a slowing puddle"),
    Turret(13, "Shock dome", 160, FIRE_AREA, BUFF_NONE,
           [L(45, 1.6, 100, 1, 0, 0), L(80, 1.5, 115, 1, 0, 0), L(125, 1.4, 130, 1, 0, 0)],
           role="a shock wave that hits everything around it"),
    Turret(14, "Bubbles", 140, FIRE_SHOT, BUFF_CLOUD,
           [L(16, 0.9, 130, 1, 6, 14), L(28, 0.8, 140, 1, 6.5, 15), L(44, 0.7, 150, 1, 7, 16)],
           role="bubbles that hang a slowing cloud over the head"),
    Turret(15, "Saw", 200, FIRE_PIERCE, BUFF_NONE,
           [L(80, 1.4, 150, 1, 7, 18), L(140, 1.3, 160, 1, 7.5, 19), L(220, 1.2, 175, 1, 8, 20)],
           pierce=True, role="spinning saw blades that cut through a whole line"),
    Turret(16, "Missiles", 240, FIRE_SHOT, BUFF_NONE,
           [L(30, 0.9, 160, 2, 7, 12), L(45, 0.85, 170, 3, 7.5, 13), L(62, 0.8, 185, 4, 8, 14)],
           boom=True, role="volleys of homing missiles"),
    Turret(17, "Sun mirror", 220, FIRE_BEAM, BUFF_BURN,
           [L(60, 1.0, 125, 1, 0, 10), L(105, 1.0, 135, 1, 0, 11), L(170, 1.0, 150, 1, 0, 12)],
           role="focused sunlight that sets its target burning"),
    Turret(18, "Arcane orb", 140, FIRE_SHOT, BUFF_NONE,
           [L(50, 1.3, 170, 1, 7, 14), L(88, 1.2, 185, 1, 7.5, 15), L(140, 1.1, 200, 1, 8, 16)],
           role="slow magic orbs with a long reach"),
]
TURRET = {t.kind: t for t in TURRETS}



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


# Beams roll every frame: the burn and the puddle a beam carries are simply on while it holds, and
# the Tesla's stun gets a chance per frame small enough to stay a surprise.
BUFFS = [
    Buff(BUFF_BURN, "burn", [f"Buff_1_{i}.png" for i in range(1, 7)],
         [BuffLevel(60, 2.0, 1.0, 8), BuffLevel(70, 2.5, 1.0, 14), BuffLevel(80, 3.0, 1.0, 22)]),
    Buff(BUFF_ICE, "ice block", ["Buff_2_1.png"],
         [BuffLevel(22, 0.8, 0.0), BuffLevel(28, 1.0, 0.0), BuffLevel(35, 1.2, 0.0)]),
    # carried only by the Tesla beam, which rolls every frame: a small chance is a stun now and then
    Buff(BUFF_STUN, "stun stars", [f"Buff_3_{i}.png" for i in range(1, 6)],
         [BuffLevel(1, 0.35, 0.0), BuffLevel(1, 0.45, 0.0), BuffLevel(2, 0.5, 0.0)]),
    Buff(BUFF_CLOUD, "rain cloud", ["Buff_4_1.png"],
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
# Picture sizes are the drawn frames' (read from the art manifest when it is there, see sizes()).
MONSTERS = [
    # chapter 1, meadow
    M(1, "Slime", 70, 38, 84, 76, 5, "plain walker"),
    M(2, "Mushroom", 110, 32, 80, 96, 6, "a little tougher"),
    M(3, "Bunny", 60, 64, 84, 100, 5, "fast"),
    M(4, "Snail", 240, 24, 100, 80, 11, "slow and tough"),
    M(5, "Beetle", 45, 54, 96, 80, 3, "comes in swarms"),
    M(6, "Frog", 170, 48, 92, 84, 8, "tough and quick"),
    M(7, "Boar", 520, 30, 110, 100, 22, "the chapter's heavy; its boss"),
    # chapter 2, desert canyon
    M(8, "Scorpion", 260, 44, 110, 80, 9, "plain walker"),
    M(9, "Cactus", 360, 35, 80, 110, 11, "a little tougher"),
    M(10, "Mummy", 430, 40, 84, 110, 13, "tough"),
    M(11, "Lizard", 200, 78, 116, 76, 8, "fast"),
    M(12, "Scarab", 820, 29, 100, 84, 22, "slow and very tough"),
    M(13, "Vulture", 160, 68, 96, 100, 5, "comes in flocks"),
    M(14, "Sand golem", 1600, 25, 112, 116, 45, "the chapter's heavy; its boss"),
    # chapter 3, snow
    M(15, "Penguin", 620, 48, 80, 96, 14, "plain walker"),
    M(16, "Snowman", 1500, 32, 84, 110, 32, "slow and very tough"),
    M(17, "Ice bat", 380, 80, 110, 84, 8, "comes in flocks"),
    M(18, "Yeti", 1100, 44, 110, 120, 24, "tough"),
    M(19, "Polar bear", 900, 72, 120, 100, 20, "fast and tough"),
    M(20, "Ice golem", 2900, 28, 112, 120, 55, "the chapter's heavy"),
    M(21, "Frost dragon", 4000, 36, 128, 112, 80, "the last boss"),
]


def sizes_from_manifest(path):
    """Frame sizes of the monsters as drawn (manifest lines "frame Monster_k_1.png W H ...")."""
    if not os.path.exists(path):
        return
    pat = re.compile(r"^\s*frame Monster_(\d+)_1\.png (\d+(?:\.\d+)?) (\d+(?:\.\d+)?)")
    with open(path, encoding="utf-8") as f:
        for line in f:
            m = pat.match(line)
            if m and int(m.group(1)) in MONSTER_BY_KIND:
                mon = MONSTER_BY_KIND[int(m.group(1))]
                mon.w, mon.h = round(float(m.group(2))), round(float(m.group(3)))


MONSTER = {m.kind: m for m in MONSTERS}
MONSTER_BY_KIND = MONSTER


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
        attrs.append(("Price", t.price))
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


sizes_from_manifest(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets", "manifest",
                                 "pictures.txt"))
