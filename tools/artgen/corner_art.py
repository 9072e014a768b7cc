"""Draws the pictures of the grown-ups' corner, the bedtime picture, the coin jar and the gift
calendar, in the treatment art's palette and outline, into content/art/.

    python3 tools/artgen/corner_art.py              # (re)writes the files in content/art/
    python3 tools/artgen/corner_art.py --out DIR    # writes them somewhere else
"""

import os
import random
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from svgkit import OUT, P, art_arguments, circle, ellipse, path, rect, sparkle_d, star_d, write, write_art  # noqa: E402
from treatment_art import (BLU, BLU_D, BLU_L, CRM, CRM_D, GRN, GRN_D, ORA, PNK, PNK_D,  # noqa: E402
                           PNK_L, PUR, PUR_L, SILVER, SILVER_D, WHITE, WOOD, WOOD_D, YEL,
                           YEL_D, YEL_L, plaster)

NIGHT, NIGHT_D, NIGHT_L = "#2c3e78", "#1e2a5a", "#3d519a"


# ------------------------------------------------------------------ the corner's controls

def switch(on):
    # a pill with its knob: green with the knob at the right when on, grey at the left when off
    body, shade = (GRN, GRN_D) if on else (SILVER, SILVER_D)
    knob_x = 94 if on else 36
    return [rect(6, 6, 118, 60, rx=30, fill=shade, sw=6),
            rect(10, 10, 110, 48, rx=24, fill=body),
            circle(knob_x, 36, 24, fill=WHITE, sw=6),
            ellipse(knob_x - 7, 28, 9, 5, rot=-30, fill=CRM, op=0.9)]


def rounded_box(w, h, fill, shade):
    # a big soft button for grown-ups' text: outlined, with a darker lip at the bottom
    r = min(26, h / 2 - 6)
    return [rect(5, 5, w - 10, h - 10, rx=r, fill=shade, sw=6),
            rect(9, 9, w - 18, h - 24, rx=r - 4, fill=fill)]


# ------------------------------------------------------------------ coin jar

def coin(cx, cy, r):
    return [circle(cx, cy, r, fill=YEL_D, sw=4),
            circle(cx, cy - r * 0.1, r * 0.82, fill=YEL),
            circle(cx - r * 0.35, cy - r * 0.4, r * 0.22, fill=WHITE, op=0.5)]


def coin_jar():
    # a round glass jar with a cork lid and a pile of coins inside, on the menu's chair
    rng = random.Random("CoinJar")
    parts = [ellipse(80, 176, 60, 8, fill=OUT, op=0.15)]
    parts.append(path("M34 52 Q22 70 22 112 Q22 172 80 172 Q138 172 138 112 Q138 70 126 52 Z",
                      fill=BLU_L, fop=0.55, sw=7))
    for row, (y, n, x0) in enumerate([(150, 5, 42), (132, 4, 52), (116, 4, 48), (100, 3, 58)]):
        for i in range(n):
            parts += coin(x0 + i * 21 + rng.uniform(-2, 2), y + rng.uniform(-2, 2), 12)
    parts += [path("M36 60 Q30 90 32 120", fill="none", sw=7, stroke=WHITE, op=0.6),
              rect(40, 36, 80, 22, rx=8, fill=WOOD, sw=6),
              rect(32, 24, 96, 20, rx=9, fill=WOOD_D, sw=6),
              rect(44, 28, 40, 6, rx=3, fill=WHITE, op=0.4)]
    return parts


def coin_label():
    # the label on the jar where the coin count shows
    return [rect(4, 4, 132, 52, rx=22, fill=WHITE, sw=6)] + coin(28, 30, 14)


# ------------------------------------------------------------------ the gift calendar

def calendar(w, h, days=True):
    # a wall calendar of six days, the third and sixth with a present: a plaster to win
    parts = [rect(8, 22, w - 16, h - 30, rx=18, fill=WHITE, sw=7),
             path(f"M8 {22 + 18} Q8 22 26 22 H{w - 26} Q{w - 8} 22 {w - 8} {22 + 18} V62 H8 Z",
                  fill=PNK, sw=7)]
    for x in (w * 0.3, w * 0.7):
        parts += [rect(x - 7, 8, 14, 34, rx=7, fill=SILVER, sw=5)]
    if not days:
        return parts
    cw, ch = (w - 60) / 3, (h - 96) / 2
    for k in range(6):
        col, row = k % 3, k // 3
        x, y = 22 + col * (cw + 8), 72 + row * (ch + 8)
        gift_day = k in (2, 5)
        parts.append(rect(x, y, cw, ch, rx=10, fill=YEL_L if gift_day else CRM, sw=5))
        if gift_day:
            parts += gift(x + cw / 2, y + ch / 2 + 2, min(cw, ch) * 0.36)
        else:
            parts.append(circle(x + cw / 2, y + ch / 2, min(cw, ch) * 0.16, fill=CRM_D))
    return parts


def gift(cx, cy, s):
    return [rect(cx - s, cy - s * 0.55, 2 * s, s * 1.45, rx=s * 0.2, fill=PUR, sw=4),
            rect(cx - s * 1.12, cy - s * 0.8, 2.24 * s, s * 0.5, rx=s * 0.18, fill=PUR_L, sw=4),
            rect(cx - s * 0.2, cy - s * 0.8, s * 0.4, s * 1.7, fill=YEL, sw=3),
            path(f"M{P(cx, cy - s * 0.8)} Q{P(cx - s * 0.9, cy - s * 1.6)} {P(cx - s * 0.5, cy - s * 0.8)} Z",
                 fill=ORA, sw=3),
            path(f"M{P(cx, cy - s * 0.8)} Q{P(cx + s * 0.9, cy - s * 1.6)} {P(cx + s * 0.5, cy - s * 0.8)} Z",
                 fill=ORA, sw=3)]


def gift_calendar():
    # the picture a locked plaster shows: not now, on a gift day of the calendar
    parts = calendar(300, 240)
    parts += [circle(250, 60, 34, fill=YEL, sw=6)]
    parts += gift(250, 64, 18)
    return parts


def gift_calendar_badge():
    # the small badge on a locked plaster: a little calendar with a present on it
    parts = calendar(90, 90, days=False)
    parts += gift(45, 66, 18)
    return parts


def gift_bow():
    # the bow on the gift tile's plaster: this one is the present
    return [path("M45 40 Q10 6 14 34 Q16 48 45 40 Z", fill=PNK, sw=6),
            path("M45 40 Q80 6 76 34 Q74 48 45 40 Z", fill=PNK, sw=6),
            path("M40 42 L30 76 M50 42 L60 76", fill="none", sw=9),
            path("M40 42 L30 76 M50 42 L60 76", fill="none", sw=4, stroke=PNK_L),
            circle(45, 40, 9, fill=PNK_D, sw=5)]


def gift_plaster(i):
    # a plaster won on a gift day, with its bow, for the reward's gift tile
    return ['<g transform="translate(5 40)">'] + plaster(i) + ["</g>",
            '<g transform="translate(88 4) scale(0.9)">'] + gift_bow() + ["</g>"]


# ------------------------------------------------------------------ bedtime

def night_sky():
    # the bedroom at night: a dark sky through a big window, a moon, a bed and a sleeper
    rng = random.Random("BedtimeNight")
    parts = [rect(0, 0, 720, 1280, fill=NIGHT_D),
             rect(60, 120, 600, 620, rx=40, fill=NIGHT_L, sw=12),
             rect(80, 140, 560, 580, rx=28, fill=NIGHT),
             path("M360 140 V720 M80 430 H640", fill="none", sw=10, stroke=NIGHT_D)]
    for _ in range(26):
        x, y = rng.uniform(100, 620), rng.uniform(160, 700)
        if 470 < x < 600 and 180 < y < 330:
            continue
        parts.append(path(sparkle_d(x, y, rng.uniform(5, 11)), fill=YEL_L, op=rng.uniform(0.5, 0.95)))
    # the moon, a crescent with a sleepy smile
    parts += [circle(530, 250, 70, fill=YEL_L, sw=8),
              circle(565, 228, 62, fill=NIGHT),
              path("M478 250 Q488 262 500 252", fill="none", sw=5),
              path("M486 286 Q500 298 516 286", fill="none", sw=5)]
    # the floor and the bed
    parts += [rect(0, 820, 720, 460, fill="#3a3168"),
              rect(70, 860, 580, 60, rx=24, fill=WOOD_D, sw=10),
              rect(80, 900, 560, 200, rx=30, fill=BLU_D, sw=10),
              rect(60, 760, 70, 360, rx=24, fill=WOOD, sw=10),
              rect(590, 820, 70, 300, rx=24, fill=WOOD, sw=10),
              ellipse(230, 870, 110, 48, fill=WHITE, sw=9)]
    # the blanket with its stars
    parts += [path("M200 900 Q200 860 300 860 H640 V1050 Q640 1080 610 1080 H230 Q200 1080 200 1050 Z",
                   fill=BLU, sw=10)]
    for x, y in ((300, 930), (420, 990), (540, 930), (360, 1040), (560, 1030)):
        parts.append(path(star_d(x, y, 20, 9), fill=YEL_L, sw=4))
    return parts


def sleeper():
    # a child asleep under the blanket: eyes shut, a small smile, a night cap
    return [circle(120, 110, 62, fill="#f3c9a5", sw=8),
            path("M88 108 Q98 118 108 108 M132 108 Q142 118 152 108", fill="none", sw=6),
            path("M108 140 Q120 148 132 140", fill="none", sw=5),
            ellipse(84, 128, 12, 7, fill=PNK_L, op=0.8),
            ellipse(156, 128, 12, 7, fill=PNK_L, op=0.8),
            path("M60 96 Q64 30 130 26 Q190 30 210 88 Q180 70 120 72 Q80 74 60 96 Z", fill=PUR, sw=8),
            circle(214, 92, 16, fill=WHITE, sw=6)]


def sleep_z():
    # "z z": drifts up from the sleeper
    return [path("M20 20 H70 L20 76 H72", fill="none", sw=16),
            path("M20 20 H70 L20 76 H72", fill="none", sw=7, stroke=WHITE),
            path("M90 4 H116 L90 34 H118", fill="none", sw=11),
            path("M90 4 H116 L90 34 H118", fill="none", sw=4, stroke=WHITE)]


def build(out_dir):
    reg = []

    def put(name, w, h, parts):
        write(out_dir, name, w, h, parts, reg)

    put("CornerSwitchOn", 130, 72, switch(True))
    put("CornerSwitchOff", 130, 72, switch(False))
    put("CornerRow", 640, 96, rounded_box(640, 96, WHITE, CRM_D))
    put("CornerButton", 310, 96, rounded_box(310, 96, WHITE, CRM_D))
    put("CornerChoice", 145, 88, rounded_box(145, 88, WHITE, CRM_D))
    put("CoinJar", 160, 190, coin_jar())
    put("CoinLabel", 140, 60, coin_label())
    put("GiftCalendar", 300, 240, gift_calendar())
    put("GiftCalendarBadge", 90, 90, gift_calendar_badge())
    for i in (4, 5):
        put(f"GiftPlaster{i}", 170, 130, gift_plaster(i))
    put("BedtimeNight", 720, 1280, night_sky())
    put("BedtimeSleeper", 240, 180, sleeper())
    put("SleepZ", 130, 90, sleep_z())
    return reg


if __name__ == "__main__":
    write_art(build, art_arguments(__doc__).out)
