"""The 13 x 7 battle grid: cells, paths as point lists, and the rules every level layout keeps."""

COLS, ROWS = 13, 7
FENCE_CELLS = frozenset([(0, 0), (1, 0), (2, 0), (10, 0), (11, 0), (12, 0)])  # under the HUD buttons
TUTORIAL_CELLS = frozenset([(3, 3), (12, 3)])  # the two lessons build and relocate here

DIRS = {"E": (1, 0), "W": (-1, 0), "N": (0, 1), "S": (0, -1)}


def inside(cell):
    c, r = cell
    return 0 <= c < COLS and 0 <= r < ROWS


def neighbours(cell):
    c, r = cell
    return [(c + 1, r), (c - 1, r), (c, r + 1), (c, r - 1)]


def centre(cell):
    """Design-space centre of a cell."""
    c, r = cell
    return (60.0 * c + 40.0, 60.0 * r + 30.0)


def sign(x):
    return (x > 0) - (x < 0)


def cells_of(points, closed=False):
    """Every cell walked by a point list, in walking order (a closed list adds the walk back)."""
    pts = list(points) + ([points[0]] if closed else [])
    out = [pts[0]]
    for (c0, r0), (c1, r1) in zip(pts, pts[1:]):
        if c0 != c1 and r0 != r1:
            raise ValueError(f"segment {(c0, r0)}-{(c1, r1)} is not straight")
        dc, dr = sign(c1 - c0), sign(r1 - r0)
        c, r = c0, r0
        while (c, r) != (c1, r1):
            c, r = c + dc, r + dr
            out.append((c, r))
    if closed:
        out.pop()  # the first cell again
    return out


def corners(cells):
    """Point list of a cell walk: its ends and the cells where it turns."""
    pts = [cells[0]]
    for a, b, c in zip(cells, cells[1:], cells[2:]):
        if (b[0] - a[0], b[1] - a[1]) != (c[0] - b[0], c[1] - b[1]):
            pts.append(b)
    if len(cells) > 1:
        pts.append(cells[-1])
    return pts


def path_str(points):
    return "|".join(f"{c},{r}" for c, r in points)


def parse_path(text):
    return [tuple(int(v) for v in p.split(",")) for p in text.split("|")]


def road_links(paths, loop=False):
    """For every road cell, the set of neighbour cells it is joined to by some path."""
    links = {}
    for pts in paths:
        cs = cells_of(pts)
        if loop:
            cs = cs + cells_of([pts[-1], pts[0]])[1:]
        for a, b in zip(cs, cs[1:]):
            links.setdefault(a, set()).add(b)
            links.setdefault(b, set()).add(a)
        links.setdefault(cs[0], set())
    return links


def art_to_cells(rows):
    """Blocked cells from rows of '#'/'.' art, top row first (row 6)."""
    assert len(rows) == ROWS and all(len(r) == COLS for r in rows)
    return frozenset((c, ROWS - 1 - i) for i, row in enumerate(rows) for c, ch in enumerate(row) if ch == "#")


def cells_to_art(cells):
    return ["".join("#" if (c, r) in cells else "." for c in range(COLS)) for r in range(ROWS - 1, -1, -1)]
