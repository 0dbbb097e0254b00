"""Monster roads from a few numbers: a seeded search over walks made of straight segments.

A road never touches itself: apart from the cell before and after, no road cell has a road
neighbour, so every bend leaves a pocket of free cells for turrets. A second road joins the first
head-on (a T or the hero's cell), and a boss loop is a rectilinear ring whose last cell sits
next to its first, so the walk back to the start stays on the road.
"""

import random

from grid import COLS, DIRS, ROWS, cells_of, centre, corners, inside, neighbours

LEFT = {"E": "N", "N": "W", "W": "S", "S": "E"}
RIGHT = {v: k for k, v in LEFT.items()}


def start_cells(side):
    if side == "W":
        return [(0, r) for r in range(1, 6)], "E"
    if side == "E":
        return [(COLS - 1, r) for r in range(1, 6)], "W"
    if side == "S":
        return [(c, 0) for c in range(3, 10)], "N"
    if side == "N":
        return [(c, ROWS - 1) for c in range(1, COLS - 1)], "S"
    raise ValueError(side)


def step(cell, d):
    dc, dr = DIRS[d]
    return (cell[0] + dc, cell[1] + dr)


class Walk:
    """One attempt at a road: cells in order, grown segment by segment."""

    def __init__(self, start, forbid, other=(), join_range=None):
        self.cells = [start]
        self.used = {start}
        self.forbid = forbid
        self.other = other  # cells of the first road (for a second road)
        self.other_index = {c: i for i, c in enumerate(other)}
        self.join_range = join_range
        self.joined = None

    def free(self, cell, prev, ahead):
        """`cell` may join the road after `prev`; 1 when it is the step before a joint."""
        if not inside(cell) or cell in self.forbid or cell in self.used or cell in self.other_index:
            return 0
        touching_other = []
        for n in neighbours(cell):
            if n == prev:
                continue
            if n in self.used:
                return 0
            if n in self.other_index:
                touching_other.append(n)
        if not touching_other:
            return 2
        if touching_other == [ahead] and self.join_ok(ahead):
            return 1
        return 0

    def join_ok(self, cell):
        if cell not in self.other_index or not self.join_range:
            return False
        lo, hi = self.join_range
        return lo <= self.other_index[cell] / max(1, len(self.other) - 1) <= hi

    def grow(self, d, length):
        """Walk up to `length` cells in direction d; returns how many were walked."""
        n = 0
        while n < length:
            cur = self.cells[-1]
            nxt = step(cur, d)
            verdict = self.free(nxt, cur, step(nxt, d))
            if not verdict:
                break
            self.cells.append(nxt)
            self.used.add(nxt)
            n += 1
            if verdict == 1:  # next to the first road: step onto it and stop
                self.joined = step(nxt, d)
                return n
        return n


def random_walk(rng, start, d, target, forbid, max_seg, other=(), join_range=None, min_seg=2):
    w = Walk(start, forbid, other, join_range)
    first = True
    for _ in range(40):
        if w.joined:
            break
        if not other and len(w.cells) >= target:
            break
        if other and len(w.cells) > target * 1.6:
            break
        want = rng.randint(min_seg, max_seg)
        if first:
            want = rng.randint(1, max_seg)  # the entry may be short
        options = [d] if first else [LEFT[d], RIGHT[d]]
        rng.shuffle(options)
        moved = False
        for nd in options:
            before = len(w.cells)
            got = w.grow(nd, want)
            if w.joined:
                d = nd
                moved = True
                break
            if got >= (1 if first else min_seg):
                d = nd
                moved = True
                break
            del w.cells[before:]  # too short a segment: undo and try the other turn
            w.used = set(w.cells)
        first = False
        if not moved:
            break
    return w


def _near_table(radius=130.0):
    cells = [(c, r) for c in range(COLS) for r in range(ROWS)]
    table = {}
    for a in cells:
        ax, ay = centre(a)
        table[a] = [b for b in cells if (centre(b)[0] - ax) ** 2 + (centre(b)[1] - ay) ** 2 <= radius * radius]
    return table


NEAR = _near_table()


def spot_score(road, forbid):
    """How many free cells see a lot of road: the turret spots a layout offers."""
    road = set(road)
    spots = 0
    for cell, near in NEAR.items():
        if cell in road or cell in forbid:
            continue
        if sum(1 for q in near if q in road) >= 6:
            spots += 1
    return spots


def turns(cells):
    return len(corners(cells)) - 2


def score(cells, target, want_turns, forbid, extra_road=()):
    road = set(cells) | set(extra_road)
    cs, rs = [c for c, _ in road], [r for _, r in road]
    spread = (max(cs) - min(cs) + 1) * (max(rs) - min(rs) + 1)
    return (-3.0 * abs(len(cells) - target) - 2.0 * abs(turns(cells) - want_turns)
            + 0.6 * spot_score(road, forbid) + 0.15 * spread)


def end_ok(cell):
    return cell[1] < ROWS - 1  # the hero must not stand under the top bar


def single(seed, side, target, want_turns, forbid, max_seg=6, tries=400):
    rng = random.Random(seed)
    starts, d = start_cells(side)
    best, best_score = None, None
    for _ in range(tries):
        start = rng.choice(starts)
        if start in forbid:
            continue
        w = random_walk(rng, start, d, target, forbid, max_seg)
        cells = w.cells
        if len(cells) < target * 0.8 or not end_ok(cells[-1]):
            continue
        s = score(cells, target, want_turns, forbid)
        if best_score is None or s > best_score:
            best, best_score = cells, s
    if best is None:
        raise RuntimeError(f"no road for seed {seed}")
    return corners(best)


def second(seed, first_points, side, target, want_turns, forbid, join_range=(0.35, 1.0), max_seg=6,
           tries=600):
    """A second road from `side` that joins the first; returns its whole point list to the hero."""
    rng = random.Random(seed)
    first = cells_of(first_points)
    starts, d = start_cells(side)
    best, best_score = None, None
    for _ in range(tries):
        start = rng.choice(starts)
        if start in forbid or start in first or any(n in first for n in neighbours(start)):
            continue
        w = random_walk(rng, start, d, target, forbid, max_seg, other=first, join_range=join_range)
        if not w.joined:
            continue
        own = w.cells
        j = first.index(w.joined)
        whole = own + first[j:]
        if len(own) < 4:
            continue
        s = score(own, target, want_turns, forbid, extra_road=first) - 2.0 * abs(len(whole) - len(first))
        if best_score is None or s > best_score:
            best, best_score = whole, s
    if best is None:
        raise RuntimeError(f"no second road for seed {seed}")
    return corners(best)


def ring(seed, box, notches, forbid, tries=600):
    """A boss loop: a rectangle with dents, as a point list whose last cell neighbours its first."""
    rng = random.Random(seed)
    best, best_score = None, None
    for _ in range(tries):
        x0 = rng.randint(box[0], box[0] + 2)
        x1 = rng.randint(box[2] - 2, box[2])
        y0 = rng.randint(box[1], box[1] + 1)
        y1 = rng.randint(box[3] - 1, box[3])
        if x1 - x0 < 5 or y1 - y0 < 3:
            continue
        poly = rect_with_notches(rng, x0, y0, x1, y1, notches)
        if poly is None:
            continue
        try:
            cells = cells_of(poly, closed=True)
        except ValueError:
            continue
        if not ring_ok(cells, forbid):
            continue
        start = rng.randrange(len(poly))
        pts = poly[start:] + poly[:start]
        # the last point is the cell just before the start, so the walk back is one step
        loop = cells_of(pts, closed=True)
        walk = loop  # starts at pts[0], ends next to it
        s = 0.6 * spot_score(walk, forbid) - 3.0 * abs(len(walk) - (box[4] if len(box) > 4 else 26))
        if best_score is None or s > best_score:
            best, best_score = corners(walk), s
    if best is None:
        raise RuntimeError(f"no ring for seed {seed}")
    return best


def rect_with_notches(rng, x0, y0, x1, y1, count):
    # sides as (from, to) of the clockwise rectangle, starting bottom-left going right
    top, bottom, left, right = [], [], [], []
    sides = {"B": bottom, "T": top, "L": left, "R": right}
    for _ in range(count):
        s = rng.choice("BTLR")
        horizontal = s in "BT"
        lo, hi = (x0, x1) if horizontal else (y0, y1)
        a = rng.randint(lo + 2, hi - 4) if hi - lo >= 6 else None
        if a is None:
            continue
        b = rng.randint(a + 2, min(hi - 2, a + 5))
        depth = rng.choice([-2, -1, 1, 2])  # negative = inward
        if any(not (b2 + 2 <= a or b + 2 <= a2) for a2, b2, _ in sides[s]):
            continue
        sides[s].append((a, b, depth))
    pts = []
    # bottom, left to right; outward is down
    pts.append((x0, y0))
    for a, b, dep in sorted(bottom):
        y = y0 - dep
        pts += [(a, y0), (a, y), (b, y), (b, y0)]
    pts.append((x1, y0))
    for a, b, dep in sorted(right):
        x = x1 + dep
        pts += [(x1, a), (x, a), (x, b), (x1, b)]
    pts.append((x1, y1))
    for a, b, dep in sorted(top, reverse=True):
        y = y1 + dep
        pts += [(b, y1), (b, y), (a, y), (a, y1)]
    pts.append((x0, y1))
    for a, b, dep in sorted(left, reverse=True):
        x = x0 - dep
        pts += [(x0, b), (x, b), (x, a), (x0, a)]
    # drop repeated points
    out = []
    for p in pts:
        if not out or out[-1] != p:
            out.append(p)
    if out[0] == out[-1]:
        out.pop()
    return corners_closed(out)


def corners_closed(poly):
    """Remove points that do not turn in a closed polygon."""
    n = len(poly)
    out = []
    for i in range(n):
        a, b, c = poly[i - 1], poly[i], poly[(i + 1) % n]
        if (b[0] - a[0]) * (c[1] - b[1]) - (b[1] - a[1]) * (c[0] - b[0]) != 0:
            out.append(b)
    return out


def ring_ok(cells, forbid):
    if len(set(cells)) != len(cells):
        return False
    n = len(cells)
    index = {c: i for i, c in enumerate(cells)}
    for i, c in enumerate(cells):
        if not inside(c) or c in forbid:
            return False
        for nb in neighbours(c):
            j = index.get(nb)
            if j is not None and (j - i) % n not in (1, n - 1):
                return False
    return True
