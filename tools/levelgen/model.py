"""What one level is made of, as the generator sees it."""

from dataclasses import dataclass, field

ADVENTURE, CHALLENGE, BOSS = "adventure", "challenge", "boss"

# Footprints by prop kind: (width, height); the anchor is the top-left cell.
FOOTPRINTS = {1: (1, 1), 20: (2, 1), 21: (1, 2), 4: (2, 2), 6: (2, 3), 9: (3, 3)}
SHAPE_NAME = {1: "1x1", 20: "2x1", 21: "1x2", 4: "2x2", 6: "2x3", 9: "3x3"}


def footprint(kind, anchor):
    w, h = FOOTPRINTS.get(kind, (1, 1))
    c, r = anchor
    return [(c + i, r - j) for j in range(h) for i in range(w)]


@dataclass
class Prop:
    kind: int  # footprint code
    anchor: tuple
    life: float
    gold: int
    picture: str
    cards: list = field(default_factory=list)  # card ids it may drop
    chance: float = 0.0
    dead_tag: int = 0  # 0 nothing, 1 turrets, 2 extra time
    turrets: list = field(default_factory=list)  # (kind, level, cell) placed when destroyed

    @property
    def cells(self):
        return footprint(self.kind, self.anchor)

    @property
    def point(self):
        w, h = FOOTPRINTS.get(self.kind, (1, 1))
        c, r = self.anchor
        x = 10.0 + 60.0 * c + 30.0 * w
        y = 60.0 * (r - h + 1) + 30.0 * h
        return x, y

    @property
    def half(self):
        w, h = FOOTPRINTS.get(self.kind, (1, 1))
        return 30.0 * w - 4.0, 30.0 * h - 4.0


@dataclass
class Group:
    monster: int
    count: int
    life: float  # factor on the table life
    speed: float  # factor on the table speed
    gold: int  # DeadGold (a kill pays twice this)
    path: int = 1
    boss: bool = False
    elite: bool = False


@dataclass
class Level:
    mode: str
    chapter: int  # 1..3 adventure, 4 challenge, 5 boss
    num: int
    theme: int  # 1 meadow, 2 desert, 3 snow
    fence: bool
    paths: list  # one or two point lists
    blocked: frozenset = frozenset()
    decor: frozenset = frozenset()
    props: list = field(default_factory=list)
    presets: list = field(default_factory=list)  # (kind, level, cell)
    waves: list = field(default_factory=list)  # list of lists of Group
    init_gold: int = 0
    # boss mode
    time_limit: int = 0
    boss_life: int = 0
    opens_after: tuple = (0, 0)
    # design notes
    order: int = 0  # position in the order a player meets the levels
    unlocked: tuple = ()  # turret kinds the player has when this level is first played
    slots: int = 3
    kill: float = 1.0  # share of the kill gold paid, so the gold fits what the cells can take
    note: str = ""

    @property
    def key(self):
        if self.mode == ADVENTURE:
            return f"{self.chapter}_{self.num}"
        return f"{'T' if self.mode == CHALLENGE else 'B'}{self.num}"

    @property
    def map_file(self):
        if self.mode == ADVENTURE:
            return f"Map/ZhangJie_{self.chapter}_{self.num}.tmx"
        if self.mode == CHALLENGE:
            return f"Map/tiaozhan_{self.num}.tmx"
        return f"Map/Boss_{self.num}.tmx"

    @property
    def loop(self):
        return self.mode == BOSS

    @property
    def hidden(self):
        return self.mode == ADVENTURE and self.num >= 13
