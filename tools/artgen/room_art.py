#!/usr/bin/env python3
"""Writes the backdrops of Owie Clinic as SVG files into content/art/: the clinic's room, the
splash's meadow and the loading screen's pattern, made to go on to the edges of any screen.

    python3 tools/artgen/room_art.py            # writes into content/art/
    python3 tools/artgen/room_art.py --out DIR  # writes somewhere else (for previews)

Python 3 standard library only.  A backdrop is layers: tiles that the game repeats to every
edge (a wall, a floor, a sky, a meadow, a pattern), strips repeated along one edge (the rail
along the wall, the hills), and pictures of the things in the room, drawn once at their place
in the middle and, further out, for wide screens.  Nothing is stretched: a tile's two ends
match, so any number of them side by side make one wall.

Layout units throughout: the 720 x 1280 reference area has its middle at (0, 0) in the game;
the pictures here use SVG's own coordinates (y down) and say where they sit.
"""

import os
import random
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from svgkit import art_arguments, circle, ellipse, heart_d, path, rect, star_d, write, write_art  # noqa: E402

# the room's colours
WALL, WALL_STRIPE = "#fff4df", "#ffecc8"
RAIL_BAND, RAIL = "#a5d6a7", "#81c784"
FLOOR, FLOOR_LINE = "#f6d7a8", "#e8bf88"
WOOD, WOOD_D = "#f6d7a8", "#e8bf88"
MINT, MINT_D, MINT_L = "#b2dfdb", "#80cbc4", "#e0f2f1"
BLU, BLU_D, BLU_L = "#4fc3f7", "#1f9fd8", "#b3e5fc"
PNK, PNK_D = "#f48fb1", "#e0648f"
ORA, YEL, GRN, GRN_L, PUR = "#ff8a65", "#ffd54f", "#81c784", "#a5d6a7", "#b39ddb"
WHITE, SHADOW = "#ffffff", "#4a2c2a"
# the splash's colours
SKY_TOP, SKY_LOW = "#6fcdf6", "#d8f3fd"
HILL, MEADOW, MEADOW_D = "#a5d6a7", "#c5e8b0", "#a5d6a7"
# the loading screen's colours
LOAD_BLUE, LOAD_DOT = "#4fc3f7", "#7fd3f7"

# A tile's ground runs past its edges, so the pixels at its edges are whole and neighbouring
# tiles meet without a seam.
BLEED = 10


def ground(w, h, colour):
    return rect(-BLEED, -BLEED, w + 2 * BLEED, h + 2 * BLEED, fill=colour)


# Where the room's lines are, in layout units: the rail along the wall runs from 18 down to -124
# and the floor starts at -120, so things standing on the floor stand at about -135.
RAIL_TOP, FLOOR_TOP = 18, -120


def shadow(cx, cy, rx, ry=11):
    return ellipse(cx, cy, rx, ry, fill=SHADOW, fop=0.12)


# ----------------------------------------------------------------- the room

def room_wall():
    """720 x 320, repeated over the wall: pale stripes every 80 units, upright, so any height
    of wall is a whole number of them."""
    res = [ground(720, 320, WALL)]
    res += [rect(-20 + 80 * k, -BLEED, 40, 320 + 2 * BLEED, fill=WALL_STRIPE) for k in range(10)]
    return res


def room_rail():
    """720 x 142, repeated along the wall's foot: the green rail, the band under it and the
    floor's edge (from 18 down to -124 in the layout)."""
    return [rect(-20, 18, 760, 124 + BLEED, fill=RAIL_BAND),
            rect(-20, 4, 760, 26, fill=RAIL, sw=7),
            rect(-20, 9, 760, 6, fill=WHITE, op=0.35),
            path("M-20 138 H740", sw=7)]


# Where the planks of each row of the floor meet, in a 680-unit tile whose corner is the
# middle of the screen: the middle 720 units show the floor as it always was.
PLANK_JOINTS = [(180, 520), (70, 410), (280, 620), (140, 480)]


def room_floor():
    """680 x 560, repeated over the floor: four rows of planks, 140 units each."""
    res = [ground(680, 560, FLOOR)]
    d = " ".join(f"M-20 {140 * r} H700" for r in range(5))
    for r, joints in enumerate(PLANK_JOINTS):
        d += "".join(f" M{x} {140 * r + 6} V{140 * (r + 1) - 6}" for x in joints)
    res.append(path(d, sw=6, stroke=FLOOR_LINE))
    return res


def window(x=56, y=108):
    """The window with its curtains, 268 x 296, its top left at (x, y). The scene draws the
    clouds drifting across it, and the middle bar over them."""
    def t(d):
        return f'<g transform="translate({x - 56} {y - 108})">{d}</g>'
    parts = [
        rect(56, 120, 236, 268, rx=24, fill=WHITE, sw=8),
        rect(76, 140, 196, 228, rx=14, fill="#bde8fa", sw=6),
        circle(228, 190, 26, fill=YEL, sw=6),
        path("M76 330 Q130 300 180 322 Q230 344 272 318 V354 Q272 368 258 368 H90 Q76 368 76 354 Z",
             fill=GRN, sw=6),
        path("M40 108 H308", sw=10),
        path("M50 112 Q96 112 104 112 Q116 240 96 400 Q70 404 50 400 Z", fill=PNK, sw=7),
        path("M298 112 Q252 112 244 112 Q232 240 252 400 Q278 404 298 400 Z", fill=PNK, sw=7),
        path("M74 130 Q80 250 70 380 M274 130 Q268 250 278 380", stroke=WHITE, op=0.45, sw=7),
    ]
    return t("".join(parts))


# The frame hangs low enough that the sound button in the screen's corner stays off it (the
# menu's sticker board is hung on it).
def picture_frame(x=458, y=190):
    """The picture frame, 190 x 170, its top left at (x, y). The scene puts the heart in it (or
    the menu its sticker board)."""
    parts = [
        rect(458, 160, 190, 170, rx=20, fill=YEL, sw=8),
        rect(478, 180, 150, 130, rx=10, fill=WALL, sw=6),
    ]
    return f'<g transform="translate({x - 458} {y - 160})">{"".join(parts)}</g>'


def plant(x=46, y=520):
    """The pot of the plant, its top left at (x, y): the pot's foot at y + 232. The scene draws
    the leaves, which sway, and the pot's rim over them."""
    parts = [
        path("M54 640 H136 L126 744 Q125 752 116 752 H74 Q65 752 64 744 Z", fill=ORA, sw=7),
        shadow(95, 768, 56, 10),
    ]
    return f'<g transform="translate({x - 46} {y - 520})">{"".join(parts)}</g>'


def chair(x=506, y=560):
    """The waiting room's blue bench, its top left at (x, y)."""
    parts = [
        shadow(610, 784, 96, 12),
        rect(520, 560, 180, 110, rx=26, fill=BLU, sw=7),
        rect(506, 650, 208, 56, rx=22, fill=BLU, sw=7),
        path("M536 716 V770 M684 716 V770", sw=12),
        path("M536 716 V770 M684 716 V770", stroke="#b0bec5", sw=4),
        path("M610 566 V648", sw=6),
        path("M540 580 H580 M630 580 H676 M526 664 H590", stroke=WHITE, op=0.5, sw=7),
    ]
    return f'<g transform="translate({x - 506} {y - 560})">{"".join(parts)}</g>'


# The room's pictures are 720 x 720, the reference area's width, and sit with their top at
# layout y 540: picture y = 540 - layout y.
DECOR_TOP = 540


def room_decor():
    """The menu's and the patients' room: window, picture frame, plant pot and bench."""
    return [group_at(0, -100, [window(), picture_frame(), plant(), chair()])]


def group_at(dx, dy, children):
    return f'<g transform="translate({dx} {dy})">' + "".join(children) + "</g>"


def tool_shelf(cx, board_a, board_b, foot):
    """The shelf the file and the sponge stand on: boards at picture y `board_a` and `board_b`,
    its foot on the floor at `foot`, 170 wide around `cx`."""
    x0, x1 = cx - 85, cx + 85
    top = board_a - 16
    res = [shadow(cx, foot + 6, 100),
           # the back panel and the sides
           rect(x0 + 8, top, 154, foot - top, rx=10, fill=MINT_L, sw=7),
           rect(x0, top - 10, 22, foot - top + 14, rx=8, fill=MINT_D, sw=7),
           rect(x1 - 22, top - 10, 22, foot - top + 14, rx=8, fill=MINT_D, sw=7)]
    for y in (board_a, board_b, foot - 20):
        res += [rect(x0 - 8, y, 186, 20, rx=8, fill=MINT, sw=7),
                rect(x0 + 4, y + 4, 90, 5, rx=2.5, fill=WHITE, op=0.6)]
    # a heart on the side, the clinic's own shelf
    res.append(path(heart_d(cx, (board_b + foot) / 2 - 4, 22), fill=PNK, sw=5))
    return res


def tool_trolley(cx, tray, foot):
    """The trolley the powder and the laser stand on: its top tray at picture y `tray`, its
    wheels on the floor at `foot`, 180 wide around `cx`."""
    x0 = cx - 90
    body_top, body_bottom = tray + 26, foot - 50
    res = [shadow(cx, foot + 6, 104),
           # legs and wheels
           path(f"M{x0 + 22} {body_bottom} V{foot - 14} M{x0 + 158} {body_bottom} V{foot - 14}", sw=10),
           path(f"M{x0 + 22} {body_bottom} V{foot - 14} M{x0 + 158} {body_bottom} V{foot - 14}",
                stroke="#b0bec5", sw=4),
           circle(x0 + 22, foot - 10, 12, fill="#78909c", sw=6),
           circle(x0 + 158, foot - 10, 12, fill="#78909c", sw=6),
           # the cupboard with a drawer
           rect(x0 + 6, body_top, 168, body_bottom - body_top, rx=12, fill=WHITE, sw=7),
           rect(x0 + 20, body_top + 14, 140, 44, rx=8, fill=BLU_L, sw=6),
           rect(x0 + 72, body_top + 30, 36, 10, rx=5, fill=BLU_D, sw=4),
           path(heart_d(cx, body_top + 100, 24), fill=PNK, sw=5),
           # the top tray, with a rim so nothing rolls off
           rect(x0 - 6, tray, 192, 30, rx=12, fill=BLU, sw=7),
           rect(x0 + 6, tray + 5, 110, 6, rx=3, fill=WHITE, op=0.5)]
    return res


def treatment_decor():
    """The treatment room's wall: window and picture frame."""
    return [group_at(0, -100, [window(), picture_frame()])]


# The furniture the tools stand on: pictures 280 tall whose top is at layout y 115, so picture
# y = 115 - layout y. The tools stand at layout (-290, 150), (-290, -30) and (290, 150), 130 units
# tall: their feet are at 85 and -95.
FURNITURE_TOP = 115


def shelf_picture():
    """200 x 280, at layout (-290, -25): the file above, the sponge below."""
    return tool_shelf(100, FURNITURE_TOP - 85, FURNITURE_TOP + 95, FURNITURE_TOP + 145)


def trolley_picture():
    """220 x 280, at layout (290, -25): the powder, then the laser."""
    return tool_trolley(110, FURNITURE_TOP - 85, FURNITURE_TOP + 150)


def bookcase():
    """240 x 400, for wide screens: books, a ball and a little plant. Its foot at the bottom."""
    rng = random.Random("bookcase")
    res = [shadow(120, 392, 118),
           rect(10, 20, 220, 370, rx=14, fill=WOOD, sw=8),
           rect(28, 40, 184, 330, rx=8, fill=WOOD_D)]
    for shelf_y in (150, 270, 370):
        res.append(rect(18, shelf_y, 204, 18, rx=6, fill=WOOD, sw=6))
    colours = [BLU, PNK, YEL, GRN, PUR, ORA]
    for shelf_y, start in ((150, 36), (270, 36)):
        x = start
        while x < 150:
            w = rng.choice((18, 22, 26))
            h = rng.randint(70, 96)
            res.append(rect(x, shelf_y - h, w, h, rx=4, fill=rng.choice(colours), sw=5))
            x += w + 3
    res += [circle(178, 240, 26, fill=ORA, sw=6),
            path("M156 232 Q178 250 200 232", stroke=WHITE, sw=5),
            rect(160, 120, 34, 30, rx=6, fill=ORA, sw=6),
            path("M177 120 Q160 90 166 72 Q180 92 177 120 Z", fill=GRN, sw=5),
            path("M177 120 Q194 86 206 84 Q200 108 177 120 Z", fill=GRN_L, sw=5),
            rect(40, 330, 70, 40, rx=8, fill=BLU, sw=6),
            rect(110, 330, 70, 40, rx=8, fill=YEL, sw=6)]
    return res


def toy_chest():
    """260 x 300, for wide screens: a toy chest with a ball, blocks and a teddy on it."""
    res = [shadow(130, 292, 124),
           rect(20, 150, 220, 136, rx=16, fill=PNK, sw=8),
           rect(10, 132, 240, 34, rx=14, fill=PNK_D, sw=8),
           rect(24, 138, 120, 8, rx=4, fill=WHITE, op=0.4),
           path(star_d(130, 222, 32, 14), fill=YEL, sw=6),
           # a teddy on the lid
           circle(84, 66, 18, fill="#c98b5c", sw=6), circle(124, 66, 18, fill="#c98b5c", sw=6),
           circle(104, 90, 38, fill="#d9a273", sw=7),
           ellipse(104, 102, 16, 11, fill="#f2d2b0", sw=4),
           circle(92, 84, 4.5, fill=SHADOW), circle(116, 84, 4.5, fill=SHADOW),
           ellipse(104, 96, 5, 3.5, fill=SHADOW),
           rect(172, 88, 44, 44, rx=8, fill=BLU, sw=6),
           rect(186, 52, 36, 36, rx=7, fill=GRN, sw=6)]
    return res


# ----------------------------------------------------------------- the splash's meadow

def smooth_periodic(points, period):
    """A smooth curve through points of one period (x rising), ends matching: a Catmull-Rom
    spline as cubic pieces, continued one point past both ends."""
    ext = [(points[-1][0] - period, points[-1][1])] + points + [(p[0] + period, p[1]) for p in points[:2]]
    d = f"M{ext[1][0]:.1f} {ext[1][1]:.1f}"
    for i in range(1, len(points) + 1):
        p0, p1, p2, p3 = ext[i - 1], ext[i], ext[i + 1], ext[i + 2]
        c1 = (p1[0] + (p2[0] - p0[0]) / 6, p1[1] + (p2[1] - p0[1]) / 6)
        c2 = (p2[0] - (p3[0] - p1[0]) / 6, p2[1] - (p3[1] - p1[1]) / 6)
        d += f" C{c1[0]:.1f} {c1[1]:.1f} {c2[0]:.1f} {c2[1]:.1f} {p2[0]:.1f} {p2[1]:.1f}"
    return d


def ridge(width, height, base, bumps, depth):
    """A hill line `width` wide that starts where it ends, `bumps` rises across it, filled below
    down to `height`; outlined along the top only."""
    pts = [(width * i / (bumps * 2), base + (depth if i % 2 else -depth) * (0.8 + 0.4 * ((i * 7) % 3) / 2))
           for i in range(bumps * 2)]
    top = smooth_periodic(pts, width)
    return top, top + f" L{width + 20} {height + 10} L-20 {height + 10} Z"


def splash_sky():
    """360 x 960, repeated along the sky: from the sky's blue at the top to the haze at the
    horizon; above it the sky is one blue."""
    return ['<defs><linearGradient id="sky" x1="0" y1="0" x2="0" y2="960" gradientUnits="userSpaceOnUse">'
            f'<stop offset="0" stop-color="{SKY_TOP}"/><stop offset="1" stop-color="{SKY_LOW}"/>'
            '</linearGradient></defs>',
            f'<rect x="-{BLEED}" y="-{BLEED}" width="{360 + 2 * BLEED}" height="{960 + 2 * BLEED}" fill="url(#sky)"/>']


def splash_hills():
    """720 x 260, repeated along the horizon: the far green hills."""
    top, shape = ridge(720, 260, 70, 2, 26)
    return [path(shape, fill=HILL), path(top, sw=7)]


def splash_meadow():
    """720 x 200, repeated along the meadow's edge in front of the hills."""
    top, shape = ridge(720, 200, 40, 1, 14)
    return [path(shape, fill=MEADOW), path(top, sw=7)]


def splash_grass():
    """720 x 400, repeated over the meadow: grass with a few darker patches."""
    res = [ground(720, 400, MEADOW)]
    for cx, cy, rx in ((120, 60, 40), (600, 90, 46), (250, 250, 36), (520, 320, 40), (30, 350, 30)):
        res.append(ellipse(cx, cy, rx, rx * 0.22, fill=MEADOW_D))
    return res


def cloud(x, y, s=1.0):
    def q(px, py):
        return f"{x + px * s:.1f} {y + py * s:.1f}"
    return [path(f"M{q(20, 78)} Q{q(0, 78)} {q(0, 58)} Q{q(0, 34)} {q(26, 34)} Q{q(32, 0)} {q(68, 0)} "
                 f"Q{q(100, 0)} {q(110, 28)} Q{q(146, 24)} {q(150, 54)} Q{q(152, 78)} {q(130, 78)} Z", fill=WHITE),
            path(f"M{q(20, 78)} H{x + 130 * s:.1f} Q{q(148, 78)} {q(150, 64)} Q{q(110, 72)} {q(78, 64)} "
                 f"Q{q(44, 72)} {q(2, 64)} Q{q(4, 78)} {q(20, 78)} Z", fill="#cdeefb")]


def tree(x, y, s=1.0):
    """A round tree, its trunk's foot at (x, y)."""
    def p(v):
        return v * s
    return [rect(x - p(13), y - p(110), p(26), p(110), rx=p(8), fill="#b07a4f", sw=7),
            circle(x, y - p(136), p(56), fill=GRN, sw=7),
            circle(x - p(39), y - p(96), p(36), fill=GRN, sw=7),
            circle(x + p(39), y - p(96), p(36), fill=GRN, sw=7),
            path(f"M{x - p(51)} {y - p(100)} Q{x - p(25)} {y - p(80)} {x} {y - p(96)} Q{x + p(25)} {y - p(80)} "
                 f"{x + p(51)} {y - p(100)} L{x + p(51)} {y - p(88)} Q{x + p(25)} {y - p(66)} {x} {y - p(84)} "
                 f"Q{x - p(25)} {y - p(66)} {x - p(51)} {y - p(88)} Z", fill=GRN),
            circle(x + p(25), y - p(150), p(7), fill=ORA, sw=4),
            circle(x - p(27), y - p(110), p(7), fill=ORA, sw=4)]


def flower(x, y, colour):
    res = [path(f"M{x} {y + 34} V{y - 2}", stroke="#5aa660", sw=7)]
    for dx, dy in ((0, -18), (16, -4), (-16, -4), (-8, 14), (8, 14)):
        res.append(circle(x + dx, y + dy, 11, fill=colour, sw=5))
    res.append(circle(x, y, 8, fill=YEL, sw=4))
    return res


def clinic(x, y):
    """The little clinic with the heart on its roof, its foot at (x, y)."""
    def t(d):
        return f'<g transform="translate({x - 134} {y - 832})">{d}</g>'
    parts = [
        rect(128, 596, 12, 40, fill="#b0bec5", sw=6),
        circle(134, 590, 34, fill=WHITE, sw=7),
        path("M134 610 Q108 594 115 580 Q122 570 134 582 Q146 570 153 580 Q160 594 134 610 Z", fill=PNK, sw=5),
        rect(46, 648, 176, 184, rx=12, fill=WALL),
        rect(46, 806, 176, 26, fill="#f3dcb8"),
        rect(46, 648, 176, 184, rx=12, sw=8),
        rect(34, 628, 200, 34, rx=14, fill=ORA, sw=8),
        rect(48, 636, 70, 9, rx=4.5, fill=WHITE, fop=0.45),
        rect(64, 680, 38, 38, rx=9, fill=BLU, sw=6),
        rect(166, 680, 38, 38, rx=9, fill=BLU, sw=6),
        rect(115, 680, 38, 38, rx=9, fill=BLU, sw=6),
        path("M71 690 H84 M173 690 H186 M122 690 H135", stroke=WHITE, op=0.7, sw=5),
        rect(58, 748, 28, 30, rx=8, fill=BLU, sw=6),
        rect(182, 748, 28, 30, rx=8, fill=BLU, sw=6),
        rect(108, 764, 52, 68, rx=6, fill=GRN, sw=7),
        path("M134 766 V832", sw=5),
        circle(126, 800, 3.5, fill=SHADOW),
        circle(142, 800, 3.5, fill=SHADOW),
        path("M102 742 H166 L172 758 Q162.5 770 153 758 Q143.5 770 134 758 Q124.5 770 115 758 Q105.5 770 96 758 Z",
             fill=PNK, sw=6),
    ]
    return t("".join(parts))


# The splash's pictures are 720 x 1280, the reference area, with its lines at: the horizon's
# hills from picture y 790 (layout -150), the meadow's edge from 900 (layout -260).
HILLS_TOP, MEADOW_TOP = 790, 900


def splash_decor():
    """What stands in the middle of the splash: the sun, clouds, the clinic and a tree on the
    hills, flowers in the meadow."""
    res = [circle(600, 150, 104, fill="#fff3b0", fop=0.45),
           circle(600, 150, 70, fill=YEL, sw=7),
           ellipse(580, 124, 24, 12, rot=-30, fill=WHITE, fop=0.5)]
    res += cloud(40, 172, 1.0) + cloud(282, 66, 0.8) + cloud(462, 272, 0.78)
    res.append(f'<g transform="translate(323 910) scale(0.85) translate(-323 -832)">{clinic(134, 832)}</g>')
    res += tree(611 * 0.85 + 323 * 0.15, 910 + (800 - 832) * 0.85, 0.85)
    for cx, cy, rx in ((120, 1010, 40), (600, 1030, 46), (250, 1180, 36), (520, 1230, 40)):
        res.append(ellipse(cx, cy, rx, rx * 0.22, fill=MEADOW_D))
    res += flower(64, 1202, PNK) + flower(656, 1188, PUR)
    return res


def splash_far():
    """720 x 1280, for wide screens, on either side of the middle: clouds, a tree on the hills
    and flowers, the sun's side left bare."""
    res = cloud(120, 220, 0.9) + cloud(470, 90, 0.7)
    res += tree(250, 880, 0.8) + tree(560, 900, 0.6)
    res += flower(160, 1120, YEL) + flower(520, 1210, PNK)
    return res


# ----------------------------------------------------------------- the loading screen

HEART = "M0 24 Q-38 2 -27 -16 Q-15 -32 0 -14 Q15 -32 27 -16 Q38 2 0 24 Z"
STAR = "M0 -35 L10 -14 L33 -11 L16 5 L21 28 L0 17 L-21 28 L-16 5 L-33 -11 L-10 -14 Z"


def loading_pattern():
    """720 x 680, repeated over the loading screen: plasters, stars and hearts on blue, four
    a row; what crosses an edge comes in again at the other, so the tiles meet unseen."""
    rng = random.Random("loading pattern")
    w, h = 720, 680
    res = [ground(w, h, LOAD_BLUE)]
    dots, shapes = [], []
    for row in range(4):
        for col in range(4):
            x = col * 180 + (90 if row % 2 else 0) + rng.uniform(-14, 14)
            y = row * 170 + 45 + rng.uniform(-8, 8)
            dots.append((x + 90, y + 85 + rng.uniform(-6, 6)))
            kind = (row * 3 + col) % 3
            colour = rng.choice([WALL, PNK, YEL, PUR, ORA]) if kind else rng.choice(["#ffccbc", "#f8bbd0", "#ffe082"])
            shapes.append((x, y, kind, rng.uniform(-35, 35), colour))

    def copies(x, y, reach):
        for dx in (-w, 0, w):
            for dy in (-h, 0, h):
                if -reach < x + dx < w + reach and -reach < y + dy < h + reach:
                    yield x + dx, y + dy
    for x, y in dots:
        for cx, cy in copies(x, y, 8):
            res.append(circle(round(cx), round(cy), 7, fill=LOAD_DOT))
    for x, y, kind, turn, colour in shapes:
        for cx, cy in copies(x, y, 50):
            at = f"translate({cx:.0f} {cy:.0f}) rotate({turn:.0f})"
            if kind == 0:
                res.append(f'<g transform="{at}">' + rect(-44, -17, 88, 34, rx=17, fill="#ffe0b2", sw=6) +
                           rect(-15, -12, 30, 24, rx=6, fill=colour) + "</g>")
            else:
                res.append(f'<path transform="{at}" d="{STAR if kind == 1 else HEART}" fill="{colour}" '
                           'stroke-width="6"/>')
    return res


def build(out_dir):
    reg = []

    def put(name, w, h, parts):
        write(out_dir, name, w, h, parts, reg)

    put("RoomWall", 720, 320, room_wall())
    put("RoomRail", 720, 142, room_rail())
    put("RoomFloor", 680, 560, room_floor())
    put("RoomDecor", 720, 720, room_decor())
    put("TreatmentDecor", 720, 720, treatment_decor())
    put("ToolShelf", 200, 280, shelf_picture())
    put("ToolTrolley", 220, 280, trolley_picture())
    put("RoomBookcase", 240, 400, bookcase())
    put("RoomToyChest", 260, 300, toy_chest())
    put("SplashSky", 360, 960, splash_sky())
    put("SplashHills", 720, 260, splash_hills())
    put("SplashMeadow", 720, 200, splash_meadow())
    put("SplashGrass", 720, 400, splash_grass())
    put("SplashDecor", 720, 1280, splash_decor())
    put("SplashFar", 720, 1280, splash_far())
    put("LoadingPattern", 720, 680, loading_pattern())
    return reg


if __name__ == "__main__":
    write_art(build, art_arguments(__doc__).out)
