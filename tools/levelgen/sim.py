"""A coarse model of a battle and of a sensible player, used to tune and to check the levels.

It follows the battle's rules where they decide the outcome (release spacing, target choice, the
five fire kinds, the status effects, kill gold, the hero's ten lives, boss loops and time) and
simplifies the rest: hits land at once, bullets do not miss, props are left alone.

The player owns the turret kinds unlocked at that point of the game and takes the best three into
battle (the loadout has three slots for nearly everyone). Whenever gold allows it builds or
upgrades whatever adds the most damage per gold on the cells that see the most road.
"""

import math
import random

from grid import centre
from tables import (BUFF, BUFF_BURN, BUFF_ICE, BUFF_STUN, FIRE_AREA, FIRE_BEAM, FIRE_PIERCE, FIRE_SHOT,
                    FIRE_STRAIGHT, MONSTER, TURRET)

DT = 0.05
FRAMES_PER_SECOND = 60.0


class Road:
    def __init__(self, points, loop=False):
        pts = [centre(p) for p in points]
        if loop:
            pts.append(pts[0])
        self.pts = pts
        self.cum = [0.0]
        for (x0, y0), (x1, y1) in zip(pts, pts[1:]):
            self.cum.append(self.cum[-1] + math.hypot(x1 - x0, y1 - y0))
        self.length = self.cum[-1]
        self.loop = loop

    def at(self, s):
        if self.loop:
            s %= self.length
        cum = self.cum
        i = 0
        # few segments: a linear scan is fine
        while i < len(cum) - 2 and cum[i + 1] < s:
            i += 1
        (x0, y0), (x1, y1) = self.pts[i], self.pts[i + 1]
        seg = cum[i + 1] - cum[i]
        f = 0.0 if seg <= 0 else (s - cum[i]) / seg
        return x0 + (x1 - x0) * f, y0 + (y1 - y0) * f

    def samples(self, step=10.0):
        out = []
        s = 0.0
        while s <= self.length:
            out.append(self.at(s))
            s += step
        return out


class Mon:
    __slots__ = ("kind", "road", "s", "speed", "life", "max", "gold", "boss", "rad", "released", "walked",
                 "a_kind", "a_time", "a_speed", "b_time", "b_rate", "x", "y", "serial")

    def __init__(self, g, serial):
        m = MONSTER[g.monster]
        self.kind = g.monster
        self.road = g.path - 1 if g.path == 2 else 0
        self.s = 0.0
        self.speed = m.speed * g.speed
        self.life = self.max = m.life * g.life
        self.gold = g.gold
        self.boss = g.boss
        scale = 1.0 if (g.boss or g.elite) else 0.5
        self.rad = max(m.w, m.h) * scale / 2.0
        self.released = False
        self.walked = 0.0
        self.a_kind = 0
        self.a_time = 0.0
        self.a_speed = 1.0
        self.b_time = 0.0
        self.b_rate = 0.0
        self.x = self.y = 0.0
        self.serial = serial


class Tur:
    __slots__ = ("kind", "level", "x", "y", "cell", "atk", "cd", "r", "n", "fire", "buff", "wait")

    def __init__(self, kind, level, cell):
        self.kind, self.cell = kind, cell
        self.x, self.y = centre(cell)
        self.wait = 0.0
        self.set_level(level)

    def set_level(self, level):
        t = TURRET[self.kind]
        s = t.levels[level - 1]
        self.level = level
        self.atk, self.cd, self.r, self.n = s.atk, s.cd, s.r, s.bullets
        self.fire, self.buff = t.fire, t.buff


def effective_dps(kind, level):
    """What a turret of this kind is worth against a stream of monsters, per second."""
    t = TURRET[kind]
    s = t.levels[level - 1]
    base = s.atk * s.bullets / s.cd if t.fire != FIRE_BEAM else s.atk
    if t.fire == FIRE_AREA:
        base *= 2.2
    elif t.fire == FIRE_PIERCE:
        base *= 0.45 if s.bullets > 1 else 1.5
    elif t.fire == FIRE_STRAIGHT:
        base *= 0.3 if t.kind == 10 else 0.85
    if t.buff:
        b = BUFF[t.buff].levels[level - 1]
        if t.buff == BUFF_BURN:
            base += b.life * min(1.0, b.chance / 100.0 * 2)
        elif t.buff in (BUFF_ICE, BUFF_STUN):
            base *= 1.0 + b.chance / 100.0 * b.time * 1.5
        else:
            base *= 1.0 + (1.0 - b.speed) * 0.8
    return base


# Strongest first: the player's order of preference when choosing three kinds.
DAMAGE_ORDER = [16, 17, 15, 18, 9, 13, 7, 2, 11, 3, 10, 1]
SUPPORT_ORDER = [6, 5, 12, 8, 14, 4]


def loadout(unlocked, slots=3):
    dmg = [k for k in DAMAGE_ORDER if k in unlocked]
    sup = [k for k in SUPPORT_ORDER if k in unlocked]
    if slots == 1:
        return dmg[:1] or sup[:1]
    out = dmg[:slots - 1] + sup[:1]
    for k in dmg + sup:
        if len(out) >= slots:
            break
        if k not in out:
            out.append(k)
    return out[:slots]


class Battle:
    def __init__(self, level, waves, kinds, seed=1, free_cells=(), boss_time=0, first_build=None):
        self.level = level
        self.waves = waves
        self.kinds = kinds
        self.rng = random.Random(seed)
        self.roads = [Road(p, loop=level.loop) for p in level.paths]
        self.gold = level.init_gold
        self.lives = 10
        self.turrets = []
        self.free = set(free_cells)
        self.mons = []
        self.serial = 0
        self.pending = []  # (time, turret) area blasts
        self.boss_time = boss_time
        self.time = 0.0
        self.first_build = first_build
        self.lost = []
        self.coverage = {}
        self.samples = [(r.samples(), w) for r, w in zip(self.roads, self.road_share())]
        self.built = {}
        for kind, lv, cell in level.presets:
            self.place(kind, cell, lv)

    def road_share(self):
        if len(self.roads) == 1:
            return [1.0]
        counts = [0, 0]
        for wave in self.waves:
            for g in wave:
                counts[0 if g.path == 1 else 1] += g.count
        total = max(1, sum(counts))
        return [counts[0] / total, counts[1] / total]

    def cover(self, cell, r):
        key = round(r)
        got = self.coverage.setdefault(cell, {}).get(key)
        if got is None:
            x, y = centre(cell)
            reach = (r + 18.0) ** 2
            got = sum(w * 10.0 * sum(1 for (px, py) in pts if (px - x) ** 2 + (py - y) ** 2 <= reach)
                      for pts, w in self.samples)
            self.coverage[cell][key] = got
        return got

    def place(self, kind, cell, level=1):
        t = Tur(kind, level, cell)
        self.turrets.append(t)
        self.free.discard(cell)
        self.built[kind] = self.built.get(kind, 0) + 1
        return t

    # --- the player
    def best_action(self):
        best = None
        for kind in self.kinds:
            price = TURRET[kind].price
            r = TURRET[kind].levels[0].r
            worth = effective_dps(kind, 1)
            support = TURRET[kind].buff and TURRET[kind].fire != FIRE_AREA
            if support and self.built.get(kind, 0) >= 2:
                worth *= 0.3
            cell = max(self.free, key=lambda c: (self.cover(c, r), -c[0], -c[1]), default=None)
            if cell is None:
                continue
            value = worth * self.cover(cell, r) / price
            if best is None or value > best[0]:
                best = (value, price, ("build", kind, cell))
        for t in self.turrets:
            if t.level >= 3:
                continue
            up = TURRET[t.kind].upgrade_price(t.level)
            r0, r1 = t.r, TURRET[t.kind].levels[t.level].r
            gain = (effective_dps(t.kind, t.level + 1) * self.cover(t.cell, r1)
                    - effective_dps(t.kind, t.level) * self.cover(t.cell, r0))
            value = gain / up
            if best is None or value > best[0]:
                best = (value, up, ("up", t))
        return best

    def play(self):
        for _ in range(4):
            best = self.best_action()
            if best is None or best[1] > self.gold or best[0] <= 0:
                return
            self.gold -= best[1]
            act = best[2]
            if act[0] == "build":
                self.place(act[1], act[2])
            else:
                act[1].set_level(act[1].level + 1)

    # --- the battle
    def run(self):
        if self.first_build:
            kind, cell, up, free_up = self.first_build
            if cell in self.free:
                t = self.place(kind, cell)
                self.gold -= TURRET[kind].price
                for _ in range(up):
                    if not free_up:
                        self.gold -= TURRET[kind].upgrade_price(t.level)
                    t.set_level(t.level + 1)
        self.play()
        limit = self.boss_time if self.level.loop else None
        self.lost = []
        for wi, wave in enumerate(self.waves):
            lives_before = self.lives
            self.play()  # the 3.1 s between a wave's launch and its monsters
            for g in wave:
                for _ in range(g.count):
                    self.serial += 1
                    self.mons.append(Mon(g, self.serial))
            out_time = 1.0
            since_play = 0.0
            wave_clock = 0.0
            while self.mons:
                self.step()
                out_time = self.release(out_time) + DT
                since_play += DT
                wave_clock += DT
                if since_play >= 0.5:
                    self.play()
                    since_play = 0.0
                if self.lives <= 0:
                    return self.result(False, wi)
                if limit is not None and wave_clock >= limit:
                    return self.result(False, wi, time_left=0.0)
                if wave_clock > 1500:
                    return self.result(False, wi)
            self.lost.append(lives_before - self.lives)
            if limit is not None:
                return self.result(True, wi, time_left=limit - wave_clock)
        return self.result(True, len(self.waves))

    def result(self, won, waves_done, time_left=None):
        return {"won": won, "lives": max(0, self.lives), "waves": waves_done, "gold": self.gold,
                "time_left": time_left, "lost": list(self.lost), "turrets": [(t.kind, t.level) for t in self.turrets]}

    def release(self, out_time):
        prev = None
        for i, m in enumerate(self.mons):
            if m.released:
                prev = m
                continue
            if i == 0:
                if out_time >= 1.0:
                    m.released = True
                    return 0.0
                return out_time
            if prev is not None and prev.speed * prev.walked >= 80.0:
                m.released = True
                return 0.0
            return out_time
        return out_time

    def step(self):
        dt = DT
        roads = self.roads
        live = []
        for m in self.mons:
            if not m.released:
                continue
            m.walked += dt
            if m.a_time > 0:
                m.a_time -= dt
                if m.a_time <= 0:
                    m.a_kind, m.a_speed = 0, 1.0
            factor = m.a_speed
            if m.b_time > 0:
                m.b_time -= dt
                m.life -= m.b_rate * dt
            m.s += m.speed * factor * dt
            road = roads[m.road]
            if not road.loop and m.s >= road.length:
                m.life = -1e9  # escaped: marked below
                m.gold = -1
                continue
            m.x, m.y = road.at(m.s)
            live.append(m)
        self.escape_and_kill()
        live = [m for m in live if m.life > 0]
        self.time += dt
        # area blasts land half a second after they start
        if self.pending:
            keep = []
            for when, t in self.pending:
                if when <= self.time:
                    for m in live:
                        if self.in_range(t, m):
                            self.hit(t, m, t.atk)
                else:
                    keep.append((when, t))
            self.pending = keep
        for t in self.turrets:
            t.wait += dt
            target = self.choose(t, live)
            if t.fire == FIRE_BEAM:
                if target is not None:
                    self.hit(t, target, t.atk * dt, beam=True)
                continue
            if target is None or t.wait < t.cd:
                continue
            t.wait = 0.0
            if t.fire == FIRE_AREA:
                self.pending.append((self.time + 0.5, t))
            elif t.fire == FIRE_SHOT:
                for _ in range(t.n):
                    if target.life > 0:
                        self.hit(t, target, t.atk)
            else:
                self.shoot_rays(t, target, live)
        self.escape_and_kill()

    def escape_and_kill(self):
        keep = []
        for m in self.mons:
            if m.gold == -1:
                self.lives -= 1
            elif m.released and m.life <= 0:
                self.gold += 2 * m.gold
            else:
                keep.append(m)
        self.mons = keep

    def in_range(self, t, m):
        dx, dy = m.x - t.x, m.y - t.y
        reach = t.r + m.rad
        return dx * dx + dy * dy <= reach * reach

    def choose(self, t, live):
        best = None
        for m in live:
            if m.life <= 0 or not self.in_range(t, m):
                continue
            if best is None:
                best = m
            elif t.buff < 1:
                if m.life < best.life:
                    best = m
            elif m.a_kind != t.buff and not (t.buff == BUFF_BURN and m.b_time > 0):
                best = m
        return best

    def hit(self, t, m, dmg, beam=False):
        m.life -= dmg
        if t.buff:
            b = BUFF[t.buff].levels[t.level - 1]
            chance = b.chance / 100.0
            if beam:
                chance = 1.0 - (1.0 - chance) ** (DT * FRAMES_PER_SECOND)
            if self.rng.random() < chance:
                if t.buff == BUFF_BURN:
                    if m.b_time <= 0 or b.time > m.b_time:
                        m.b_time, m.b_rate = b.time, b.life
                elif m.a_kind == 0 or (m.a_kind == t.buff and b.time > m.a_time):
                    m.a_kind, m.a_time = t.buff, b.time
                    m.a_speed = 0.0 if t.buff in (BUFF_ICE, BUFF_STUN) else b.speed

    def shoot_rays(self, t, target, live):
        tt = TURRET[t.kind]
        hit_r = tt.levels[t.level - 1].hit_r
        if t.kind == 10:
            step = 360 // t.n
            angles = [i * step for i in range(t.n)]
        else:
            a0 = math.degrees(math.atan2(target.x - t.x, target.y - t.y))
            step = 360 // t.n
            angles = [a0 + i * step for i in range(t.n)]
        for a in angles:
            dx, dy = math.sin(math.radians(a)), math.cos(math.radians(a))
            hits = []
            for m in live:
                if m.life <= 0:
                    continue
                px, py = m.x - t.x, m.y - t.y
                along = px * dx + py * dy
                if along <= 0:
                    continue
                off = abs(px * dy - py * dx)
                if off <= hit_r + m.rad * 0.8:
                    hits.append((along, m))
            if not hits:
                continue
            hits.sort(key=lambda h: h[0])
            if tt.pierce:
                for _, m in hits:
                    self.hit(t, m, t.atk)
            else:
                self.hit(t, hits[0][1], t.atk)
