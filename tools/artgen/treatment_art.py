#!/usr/bin/env python3
"""Writes the treatment-screen art of Owie Clinic as SVG files into content/art/.

    python3 tools/artgen/treatment_art.py            # writes into content/art/
    python3 tools/artgen/treatment_art.py --out DIR  # writes somewhere else (for previews)

Python 3 standard library only.  Every picture is drawn by a function below; the per-patient
variants take their look from PATIENTS and their small irregularities from a random generator
seeded with the file name, so running the script again gives the same files.

Hand layout (HandFront/HandBack, 520 x 720): the forearm leaves the bottom edge between x=150
and x=370, and the Extension pictures (300 x 260) continue it between x=40 and x=260 from their
top edge (so an Extension goes centred right under its hand).  The fingertip positions are printed by --geometry.
"""

import argparse
import math
import os
import random
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from svgkit import (OUT, N, P, art_arguments, blob_points, circle, clip_convex, darker, ellipse, group, heart_d, lens_d,  # noqa: E402
                    lighter, line, mix, outline_then_fill, path, poly_d, polygon, rect, rot, rounded_rect_poly,
                    smooth_closed, sparkle_d, star_d, write, write_art)

# ----------------------------------------------------------------- palette

YEL, YEL_D, YEL_L = "#ffd54f", "#f0b429", "#ffe082"
ORA, ORA_D, ORA_L = "#ff8a65", "#ef6c47", "#ffab91"
GRN, GRN_D, GRN_L = "#81c784", "#5aa660", "#a5d6a7"
BLU, BLU_D, BLU_L = "#4fc3f7", "#1f9fd8", "#b3e5fc"
PNK, PNK_D, PNK_L = "#f48fb1", "#e0648f", "#f8bbd0"
PUR, PUR_D, PUR_L = "#b39ddb", "#8e72c4", "#d1c4e9"
CRM, CRM_D = "#fff4df", "#f3dcb8"
WHITE = "#ffffff"
SILVER, SILVER_D = "#cfd8dc", "#90a4ae"
MINT, MINT_D = "#b2dfdb", "#80cbc4"
WOOD, WOOD_D = "#f6d7a8", "#e8bf88"

# injury colours: soft cartoon pinks, never blood red
SORE, SORE_D, SORE_L, SORE_LINE = "#f78fa7", "#de6384", "#fbc3cf", "#d45d79"

# four skin tones, from light to dark
TONES = [
    {"base": "#ffdcc0", "shade": "#efb994", "light": "#fff0e4", "nail": "#ffeae6", "cheek": "#f48fb1"},
    {"base": "#f2c08e", "shade": "#d99c66", "light": "#fbdab6", "nail": "#fde3d6", "cheek": "#f07f9c"},
    {"base": "#c98b5c", "shade": "#a66b40", "light": "#dba67c", "nail": "#efc8b4", "cheek": "#e8718d"},
    {"base": "#8e5b3d", "shade": "#6e4229", "light": "#a87352", "nail": "#d9a890", "cheek": "#e0637f"},
]

# eight cheerful children
PATIENTS = [
    {"girl": True, "tone": 0, "hair": "#f6c453", "style": "pigtails", "sleeve": PNK, "tie": BLU, "badge": "heart"},
    {"girl": False, "tone": 3, "hair": "#3b2a26", "style": "crop", "sleeve": BLU, "tie": YEL, "badge": "star"},
    {"girl": True, "tone": 2, "hair": "#6b3f24", "style": "bun", "sleeve": PUR, "tie": YEL, "badge": "flower"},
    {"girl": False, "tone": 1, "hair": "#e07b39", "style": "spiky", "sleeve": GRN, "tie": ORA, "badge": "stripes"},
    {"girl": True, "tone": 3, "hair": "#33231f", "style": "puffs", "sleeve": YEL, "tie": PNK, "badge": "dots"},
    {"girl": False, "tone": 0, "hair": "#a0683a", "style": "swept", "sleeve": ORA, "tie": BLU, "badge": "star"},
    {"girl": True, "tone": 1, "hair": "#2f2630", "style": "bob", "sleeve": "#4db6ac", "tie": PNK, "badge": "heart"},
    {"girl": False, "tone": 2, "hair": "#7a4a2a", "style": "mop", "sleeve": "#7986cb", "tie": YEL, "badge": "dots"},
]

COUNT = len(PATIENTS)


def rng_for(name):
    return random.Random("owie-treatment-" + name)


def skin(p):
    return TONES[PATIENTS[p]["tone"]]


# =================================================================== patients (360 x 420)

HEAD_X, HEAD_Y, HEAD_R = 180, 184, 116


def hair_cap(fringe, side_drop=18, outer=124):
    """The hair over the top of the head: an arc from the left side over the top to the right
    side, then back along `fringe` (points from the right temple to the left temple)."""
    a = math.radians(side_drop)
    lx, ly = HEAD_X - outer * math.cos(a), HEAD_Y + outer * math.sin(a)
    rx, ry = HEAD_X + outer * math.cos(a), HEAD_Y + outer * math.sin(a)
    d = f"M{P(lx, ly)} A{outer} {outer} 0 1 1 {P(rx, ry)}"
    pts = [(rx, ry)] + fringe + [(lx, ly)]
    for i in range(1, len(pts)):
        (x0, y0), (x1, y1) = pts[i - 1], pts[i]
        if i == 1 or i == len(pts) - 1:
            d += f" L{P(x1, y1)}"
        else:
            d += f" Q{P((x0 + x1) / 2 + (y1 - y0) * 0.25, (y0 + y1) / 2 - abs(x1 - x0) * 0.35)} {P(x1, y1)}"
    return d + " Z"


def curl_ring(cx, cy, radius, a0, a1, count, r_curl):
    """Circles along an arc (for curly hair)."""
    res = []
    for i in range(count):
        a = math.radians(a0 + (a1 - a0) * i / (count - 1))
        res.append((cx + radius * math.cos(a), cy + radius * math.sin(a), r_curl))
    return res


def circles_shapes(cs):
    return [lambda fill, sw=None, stroke=None, c=c: circle(c[0], c[1], c[2], fill=fill, sw=sw, stroke=stroke)
            for c in cs]


def hair_back(pt):
    """Hair drawn behind the head."""
    h, hd, st = pt["hair"], darker(pt["hair"], 0.18), pt["style"]
    res = []
    if st == "pigtails":
        for sgn in (-1, 1):
            cx = HEAD_X + sgn * 128
            res.append(ellipse(cx, 226, 34, 56, rot=-sgn * 18, fill=h, sw=8))
            res.append(path(f"M{P(cx - sgn * 6, 190)} Q{P(cx + sgn * 8, 230)} {P(cx - sgn * 2, 262)}",
                            fill="none", sw=5, stroke=hd))
    elif st == "bun":
        res.append(circle(HEAD_X, 70, 44, fill=h, sw=8))
        res.append(path("M152 66 Q180 46 208 66", fill="none", sw=5, stroke=hd))
    elif st == "puffs":
        for sgn in (-1, 1):
            cs = [(HEAD_X + sgn * 100 + 40 * math.cos(math.radians(a)), 92 + 38 * math.sin(math.radians(a)), 22)
                  for a in range(0, 360, 40)] + [(HEAD_X + sgn * 100, 92, 40)]
            res += outline_then_fill(circles_shapes(cs), h, 8)
            res.append(path(f"M{P(HEAD_X + sgn * 86, 80)} q{P(sgn * 10, -8)} {P(sgn * 18, 2)}", fill="none", sw=4,
                            stroke=lighter(h, 0.25)))
    elif st == "bob":
        res.append(path("M52 180 Q50 110 110 80 L250 80 Q310 110 308 180 L312 292 Q312 312 290 312 L70 312 "
                        "Q48 312 48 292 Z", fill=h, sw=8))
        res.append(path("M64 236 Q60 270 68 300 M296 236 Q300 270 292 300", fill="none", sw=5,
                        stroke=lighter(h, 0.2)))
    return res


def hair_front(pt):
    """Hair drawn over the head."""
    h, st = pt["hair"], pt["style"]
    hl = lighter(h, 0.3)
    res = []
    if st == "pigtails":
        res.append(path(hair_cap([(262, 116), (222, 134), (180, 118), (138, 134), (98, 116)], side_drop=2),
                        fill=h, sw=8))
        for sgn in (-1, 1):
            res.append(circle(HEAD_X + sgn * 116, 178, 15, fill=pt["tie"], sw=6))
    elif st == "crop":
        cs = curl_ring(HEAD_X, HEAD_Y, 108, 190, 350, 12, 22) + [(150, 86, 28), (210, 86, 28), (180, 80, 30)]
        res += outline_then_fill(circles_shapes(cs), h, 7)
        for x, y in ((120, 110), (168, 92), (222, 104), (256, 136)):
            res.append(path(f"M{P(x - 8, y)} q8 -9 16 0", fill="none", sw=4, stroke=hl))
    elif st == "bun":
        res.append(path(hair_cap([(264, 122), (214, 96), (168, 120), (120, 124), (94, 134)], side_drop=6),
                        fill=h, sw=8))
        res.append(rect(152, 100, 56, 14, rx=7, fill=pt["tie"], sw=6))
    elif st == "spiky":
        pts = []
        for i in range(11):
            a = math.radians(196 + 148 * i / 10)
            r = 150 if i % 2 == 1 else 122
            pts.append((HEAD_X + r * math.cos(a), HEAD_Y + 10 + r * math.sin(a)))
        d = poly_d(pts, close=False)
        d += " L274 150 L250 118 L226 138 L204 112 L180 136 L156 112 L132 138 L108 118 L86 150 Z"
        res.append(path(d, fill=h, sw=8))
    elif st == "puffs":
        res.append(path(hair_cap([(258, 112), (200, 100), (140, 104), (100, 120)], side_drop=0), fill=h, sw=8))
        res.append(path("M84 128 Q180 52 276 128", fill="none", sw=22))
        res.append(path("M84 128 Q180 52 276 128", fill="none", sw=10, stroke=pt["tie"]))
    elif st == "swept":
        res.append(path(hair_cap([(268, 132), (250, 104), (200, 130), (128, 128), (98, 110), (88, 140)],
                                 side_drop=-2), fill=h, sw=8))
    elif st == "bob":
        res.append(path(hair_cap([(262, 132), (180, 128), (98, 132)], side_drop=14), fill=h, sw=8))
    elif st == "mop":
        cs = curl_ring(HEAD_X, HEAD_Y - 4, 112, 184, 356, 11, 30) + [(140, 86, 34), (220, 86, 34), (180, 72, 36),
                                                                      (120, 126, 26), (240, 126, 26)]
        res += outline_then_fill(circles_shapes(cs), h, 7)
        for x, y in ((112, 116), (160, 78), (206, 70), (250, 104), (146, 124)):
            res.append(path(f"M{P(x - 10, y + 4)} q10 -14 20 0", fill="none", sw=5, stroke=hl))
    # a soft shine on the hair
    res.append(ellipse(128, 96, 30, 12, rot=-30, fill=WHITE, op=0.25))
    return res


def shirt(pt, tone):
    c = pt["sleeve"]
    cd = darker(c, 0.2)
    res = [path("M34 414 V376 Q34 318 104 306 Q140 298 180 298 Q220 298 256 306 Q326 318 326 376 V414",
                fill=c, sw=9),
           path("M104 346 Q100 380 106 410 M256 346 Q260 380 254 410", fill="none", sw=6, stroke=cd),
           rect(154, 262, 52, 52, rx=14, fill=tone["shade"], sw=8)]
    if pt["girl"]:
        res.append(path("M180 306 Q150 334 122 312 Q132 296 160 298 Z", fill=WHITE, sw=6))
        res.append(path("M180 306 Q210 334 238 312 Q228 296 200 298 Z", fill=WHITE, sw=6))
    else:
        res.append(path("M140 300 Q180 340 220 300", fill="none", sw=18))
        res.append(path("M140 300 Q180 340 220 300", fill="none", sw=8, stroke=lighter(c, 0.35)))
    bx, by = 252, 366
    b = pt["badge"]
    if b == "heart":
        res.append(path(heart_d(bx, by, 16), fill=WHITE, sw=5))
    elif b == "star":
        res.append(path(star_d(bx, by, 17, 8), fill=YEL, sw=5))
    elif b == "flower":
        for i in range(5):
            a = math.radians(72 * i - 90)
            res.append(circle(bx + 9 * math.cos(a), by + 9 * math.sin(a), 7, fill=WHITE, sw=4))
        res.append(circle(bx, by, 6, fill=YEL, sw=4))
    elif b == "stripes":
        res.append(path("M44 372 H316 M40 396 H320", fill="none", sw=10, stroke=lighter(c, 0.4)))
    elif b == "dots":
        for x, y in ((80, 360), (120, 392), (240, 394), (286, 356), (60, 400), (300, 402)):
            res.append(circle(x, y, 6, fill=lighter(c, 0.5)))
    res.append(path("M34 414 V376 Q34 318 104 306 Q140 298 180 298 Q220 298 256 306 Q326 318 326 376 V414",
                    fill="none", sw=9))
    res.append(path("M34 414 H326", fill="none", sw=9))
    return res


def face(pt, tone, sad, happy=False, eyes=True):
    res = []
    if happy:
        # the healed patient beams: eyes squeezed into smiling arcs, brows up, a wide open laugh
        for x in (138, 222):
            res.append(path(f"M{x - 16} 208 Q{x} 188 {x + 16} 208", fill="none", sw=8))
        res.append(path("M120 168 Q138 154 156 164", fill="none", sw=6))
        res.append(path("M204 164 Q222 154 240 168", fill="none", sw=6))
        res.append(ellipse(102, 238, 22, 13, fill=tone["cheek"], op=0.85))
        res.append(ellipse(258, 238, 22, 13, fill=tone["cheek"], op=0.85))
        res.append(path("M172 226 Q180 234 188 226", fill="none", sw=5, stroke=darker(tone["shade"], 0.25)))
        res.append(path("M138 246 Q180 258 222 246 Q216 298 180 298 Q144 298 138 246 Z", fill=OUT, sw=6))
        res.append(path("M150 252 Q180 260 210 252 L208 262 Q180 268 152 262 Z", fill=WHITE))
        res.append(path("M158 284 Q180 268 202 284 Q194 294 180 294 Q166 294 158 284 Z", fill=PNK))
        return res
    # eyes (left out where the scene draws them apart, to blink and look about)
    for x in (138, 222) if eyes else ():
        res.append(circle(x, 204, 13, fill=OUT))
        res.append(circle(x + 4, 199, 4.5, fill=WHITE))
    # eyebrows: relaxed arcs, or raised at the inner ends
    if sad:
        res.append(path("M118 176 Q134 170 154 160", fill="none", sw=6))
        res.append(path("M206 160 Q226 170 242 176", fill="none", sw=6))
    else:
        res.append(path("M122 174 Q138 164 154 172", fill="none", sw=6))
        res.append(path("M206 172 Q222 164 238 174", fill="none", sw=6))
    # cheeks and nose
    res.append(ellipse(106, 240, 18, 11, fill=tone["cheek"], op=0.65))
    res.append(ellipse(254, 240, 18, 11, fill=tone["cheek"], op=0.65))
    res.append(path("M172 226 Q180 234 188 226", fill="none", sw=5, stroke=darker(tone["shade"], 0.25)))
    if sad:
        res.append(path("M162 270 Q180 256 198 270", fill="none", sw=7))
        # a single small tear under the right eye
        res.append(path("M236 222 Q247 238 240 245 Q232 250 227 242 Q226 234 236 222 Z", fill="#81d4fa", sw=4))
        res.append(ellipse(233, 239, 2.5, 4, fill=WHITE, op=0.8))
    else:
        res.append(path("M150 250 Q180 262 210 250 Q206 284 180 284 Q154 284 150 250 Z", fill=OUT, sw=6))
        res.append(path("M164 276 Q180 266 196 276 Q190 282 180 282 Q170 282 164 276 Z", fill=PNK))
    return res


def patient(p, sad, happy=False, eyes=True):
    pt, tone = PATIENTS[p], skin(p)
    res = hair_back(pt)
    res += shirt(pt, tone)
    if pt["style"] != "bob":
        for sgn in (-1, 1):
            res.append(circle(HEAD_X + sgn * 114, 204, 24, fill=tone["base"], sw=8))
            res.append(path(f"M{P(HEAD_X + sgn * 116, 194)} q{P(sgn * 8, 6)} 0 16", fill="none", sw=5,
                            stroke=tone["shade"]))
    res.append(circle(HEAD_X, HEAD_Y, HEAD_R, fill=tone["base"], sw=9))
    res += hair_front(pt)
    res += face(pt, tone, sad, happy, eyes)
    return res


# =================================================================== the hand (520 x 720)

# fingers of the hand seen from the palm, thumb on the viewer's left:
# k: (base x, base y, angle in degrees, width, length from the base to the tip)
FINGERS = [
    (176, 520, -48, 76, 170),
    (170, 348, -14, 72, 206),
    (242, 322, -4, 70, 230),
    (312, 332, 7, 66, 214),
    (372, 372, 19, 60, 170),
]
HAND_W, HAND_H = 520, 720
PALM_D = ("M118 440 Q118 292 260 292 Q402 292 402 440 V480 C402 570 370 610 370 650 V780 H150 V650 "
          "C150 610 118 570 118 480 Z")


def along(k, t, side=0.0):
    """A point on finger k: t = distance from the tip along the finger, side = offset across."""
    bx, by, a, w, L = FINGERS[k]
    ra = math.radians(a)
    ux, uy = math.sin(ra), -math.cos(ra)  # towards the tip
    vx, vy = math.cos(ra), math.sin(ra)   # across, to the right
    d = L - t
    return (bx + ux * d + vx * side, by + uy * d + vy * side)


def finger_shape(k):
    bx, by, a, w, L = FINGERS[k]

    def f(fill, sw=None, stroke=None):
        return group([rect(-w / 2, -L, w, L + 80, rx=w / 2, fill=fill, sw=sw, stroke=stroke)],
                     transform=f"translate({bx} {by}) rotate({a})")
    return f


def hand_shapes(arm_end=780):
    """The parts of the hand's outline; the forearm ends at y=arm_end (beyond the picture's
    bottom edge unless asked otherwise)."""
    palm = PALM_D.replace("V780", f"V{arm_end}")
    return [lambda fill, sw=None, stroke=None: path(palm, fill=fill, sw=sw, stroke=stroke)] + \
        [finger_shape(k) for k in range(5)]


def finger_crease(k, t, frac, colour, sw=5):
    w = FINGERS[k][3]
    x0, y0 = along(k, t, -w * frac)
    x1, y1 = along(k, t, w * frac)
    xm, ym = along(k, t - 5, 0)
    return path(f"M{P(x0, y0)} Q{P(xm, ym)} {P(x1, y1)}", fill="none", sw=sw, stroke=colour)


def hand_front(p):
    tone = skin(p)
    res = outline_then_fill(hand_shapes(), tone["base"], 8)
    # palm glow and finger pads
    res.append(ellipse(262, 462, 92, 80, fill=tone["light"], op=0.55))
    for k in range(5):
        w = FINGERS[k][3]
        x, y = along(k, w * 0.55)
        res.append(ellipse(x, y, w * 0.28, w * 0.34, rot=FINGERS[k][2], fill=tone["light"], op=0.7))
    # joint creases
    sh = tone["shade"]
    for k in range(1, 5):
        L = FINGERS[k][4]
        res.append(finger_crease(k, L * 0.34, 0.26, sh))
        res.append(finger_crease(k, L * 0.66, 0.3, sh))
    res.append(finger_crease(0, FINGERS[0][4] * 0.45, 0.26, sh))
    # palm lines, soft and short
    res.append(path("M200 410 Q280 390 364 418", fill="none", sw=6, stroke=sh))
    res.append(path("M206 430 Q180 500 214 570", fill="none", sw=6, stroke=sh))
    res.append(path("M176 628 Q260 644 344 628", fill="none", sw=5, stroke=sh))
    return res


def nail(k, tone):
    bx, by, a, w, L = FINGERS[k]
    nw = w * 0.62
    nh = w * (0.62 if k == 0 else 0.7)
    top = -L + w * 0.16
    inner = [rect(-nw / 2, top, nw, nh, rx=nw * 0.42, fill=tone["nail"], sw=5),
             path(f"M{P(-nw * 0.2, top + nh * 0.25)} V{N(top + nh * 0.62)}", fill="none", sw=4,
                  stroke=WHITE),
             path(f"M{P(-nw / 2 + 4, top + nh + 6)} Q{P(0, top + nh + 14)} {P(nw / 2 - 4, top + nh + 6)}",
                  fill="none", sw=4, stroke=tone["shade"])]
    return group(inner, transform=f"translate({bx} {by}) rotate({a})")


def hand_back(p):
    tone = skin(p)
    sh = tone["shade"]
    res = outline_then_fill(hand_shapes(), tone["base"], 8)
    res.append(ellipse(258, 452, 84, 62, rot=-10, fill=tone["light"], op=0.45))
    for k in range(5):
        res.append(nail(k, tone))
    # wrinkles over the middle joints, and the knuckles where the fingers start
    for k in range(1, 5):
        L = FINGERS[k][4]
        res.append(finger_crease(k, L * 0.5, 0.22, sh, sw=4.5))
        res.append(finger_crease(k, L * 0.5 + 10, 0.16, sh, sw=4.5))
        x, y = along(k, L - 10)
        res.append(path(f"M{P(x - 14, y + 4)} Q{P(x, y - 8)} {P(x + 14, y + 4)}", fill="none", sw=5, stroke=sh))
    res.append(finger_crease(0, FINGERS[0][4] * 0.55, 0.2, sh, sw=4.5))
    res.append(path("M184 632 Q260 620 336 634", fill="none", sw=5, stroke=sh))
    # the back is the palm picture turned over: mirror it
    return [group(res, transform=f"matrix(-1 0 0 1 {HAND_W} 0)")]


def extension(p, back):
    pt, tone = PATIENTS[p], skin(p)
    c = pt["sleeve"]
    cd, cl = darker(c, 0.2), lighter(c, 0.4)
    # the forearm's skin spans x 40..260 with its outline just outside, as on the hand pictures
    res = [rect(36, -30, 228, 200, rx=0, fill=tone["base"], sw=8)]
    if back:
        res.append(path("M80 0 Q86 60 80 112", fill="none", sw=6, stroke=tone["shade"]))
    res.append(path("M14 290 V166 Q14 142 38 142 H262 Q286 142 286 166 V290", fill=c, sw=9))
    res.append(path("M70 200 Q76 240 70 280 M232 196 Q226 240 234 280", fill="none", sw=6, stroke=cd))
    res.append(rect(20, 112, 260, 52, rx=26, fill=cd, sw=9))
    res.append(rect(50, 120, 110, 10, rx=5, fill=WHITE, op=0.35))
    res.append(path("M44 178 H150", fill="none", sw=10, stroke=cl, op=0.5))
    if back:
        res.append(circle(236, 138, 9, fill=WHITE, sw=5))
    return res


# =================================================================== small overlays on the hand

def smudge(p):
    r = rng_for(f"Finger{p}")
    dark = PATIENTS[p]["tone"] >= 2
    col = "#4f3d36" if dark else "#8d7866"
    res = []
    for i in range(5):
        x, y = 35 + r.uniform(-12, 12), 35 + r.uniform(-12, 12)
        res.append(ellipse(x, y, r.uniform(10, 17), r.uniform(7, 12), rot=r.uniform(0, 180), fill=col,
                           op=0.32 if not dark else 0.42))
    for i in range(4):
        res.append(circle(35 + r.uniform(-20, 20), 35 + r.uniform(-20, 20), r.uniform(2, 3.5), fill=col, op=0.6))
    return res


# cap sizes for the icy fingers: (width, height); k=0 is the thumb
ICE_CAPS = [(78, 84), (76, 104), (74, 108), (70, 100), (64, 92)]


def snowflake(cx, cy, r, colour=WHITE, sw=3):
    d = ""
    for i in range(3):
        a = math.radians(90 + i * 60)
        dx, dy = r * math.cos(a), r * math.sin(a)
        d += f"M{P(cx - dx, cy - dy)} L{P(cx + dx, cy + dy)} "
    return path(d.strip(), fill="none", sw=sw, stroke=colour)


def ice_cap(p, k):
    """An icy thimble over a fingertip: a dome with straight sides, facet shines, a snowflake
    and a bumpy frost rim along its lower edge."""
    r = rng_for(f"IceFinger{p}_{k}")
    w, h = ICE_CAPS[k]
    x0, x1 = 45 - w / 2, 45 + w / 2
    top, bottom = 6, 6 + h - 8
    body = (f"M{P(x0, top + w / 2)} A{w / 2} {w / 2} 0 0 1 {P(x1, top + w / 2)} L{P(x1, bottom - 8)} "
            f"Q{P(45, bottom)} {P(x0, bottom - 8)} Z")
    res = [path(body, fill=BLU_L, sw=6),
           path(f"M{P(x0 + 3, top + h * 0.5)} Q{P(x0 + w * 0.3, top + h * 0.6)} {P(x1 - 3, top + h * 0.44)} "
                f"L{P(x1 - 3, bottom - 12)} Q{P(45, bottom - 4)} {P(x0 + 3, bottom - 12)} Z", fill="#81d4fa",
                op=0.45),
           path(f"M{P(x0 + w * 0.22, top + w * 0.42)} Q{P(45, top + 8)} {P(x1 - w * 0.22, top + w * 0.42)}",
                fill="none", sw=5, stroke=WHITE, op=0.85),
           rect(x0 + w * 0.14, top + w * 0.5, w * 0.12, h * 0.3, rx=w * 0.06, fill=WHITE, op=0.8),
           path(f"M{P(x1 - w * 0.3, top + h * 0.6)} L{P(x1 - w * 0.14, top + h * 0.45)}", fill="none", sw=4,
                stroke=WHITE, op=0.7)]
    # frost rim: a row of small white bumps merged into one band
    n = max(4, round(w / 13))
    bumps = []
    for i in range(n):
        t = i / (n - 1)
        x = x0 + 10 + (w - 20) * t
        y = bottom - 8 + 8 * (1 - (2 * t - 1) ** 2) * 0.5 + r.uniform(-1.5, 1.5)
        bumps.append((x, y, 7 + r.uniform(-0.5, 1.5)))
    res += outline_then_fill(circles_shapes(bumps), "#f1fbff", 4)
    res.append(snowflake(45 + r.uniform(0, 8), top + h * r.uniform(0.34, 0.44), 8))
    res.append(circle(45 - w * 0.1 + r.uniform(-3, 3), top + h * 0.62, 2.5, fill=WHITE))
    return res


def callus(p):
    r = rng_for(f"Callus{p}")
    pts = blob_points(40, 30, 30, 19, r, n=8, jitter=0.1, angle=r.uniform(-15, 15))
    res = [path(smooth_closed(pts), fill="#f3dc8c", sw=4, stroke="#c9a24a"),
           ellipse(34 + r.uniform(-4, 4), 25, 14, 7, rot=-10, fill="#fff3c4", op=0.8)]
    for i in range(3):
        x = 26 + i * 12 + r.uniform(-3, 3)
        y = 33 + r.uniform(-4, 4)
        res.append(path(f"M{P(x - 5, y + 3)} Q{P(x, y - 2)} {P(x + 5, y + 3)}", fill="none", sw=3,
                        stroke="#c9a24a"))
    return res


def scrape_patch(cx, cy, rx, ry, r, angle, lines=3):
    pts = blob_points(cx, cy, rx, ry, r, n=10, jitter=0.16, angle=angle)
    res = [path(smooth_closed(blob_points(cx, cy, rx + 7, ry + 6, r, n=10, jitter=0.1, angle=angle)),
                fill=SORE_L, op=0.55),
           path(smooth_closed(pts), fill=SORE, sw=3.5, stroke=SORE_LINE)]
    ca, sa = math.cos(math.radians(angle)), math.sin(math.radians(angle))
    for i in range(lines):
        t = (i - (lines - 1) / 2) / max(1, lines) * 1.3
        ox, oy = t * rx * 0.9, r.uniform(-0.25, 0.25) * ry
        half = rx * r.uniform(0.18, 0.28)
        x0, y0 = cx + (ox - half) * ca - oy * sa, cy + (ox - half) * sa + oy * ca
        x1, y1 = cx + (ox + half) * ca - oy * sa, cy + (ox + half) * sa + oy * ca
        res.append(line(x0, y0, x1, y1, sw=3, stroke=SORE_LINE))
    res.append(ellipse(cx - rx * 0.3, cy - ry * 0.35, rx * 0.25, ry * 0.16, rot=angle, fill=WHITE, op=0.35))
    return res


def small_cut(cx, cy, length, width, angle):
    return [path(lens_d(cx, cy, length + 16, width + 12, angle), fill=SORE_L, op=0.55),
            path(lens_d(cx, cy, length, width, angle), fill=SORE, sw=3.5, stroke=SORE_LINE),
            path(lens_d(cx, cy, length * 0.8, 0.1, angle), fill="none", sw=3, stroke=SORE_D)]


def cut(p, k, back):
    r = rng_for(("BackCut" if back else "Cut") + f"{p}_{k}")
    ang = r.uniform(-14, 14)
    if not back:
        if k == 0:
            return scrape_patch(60 + r.uniform(-4, 4), 30, 40, 16, r, ang, lines=3)
        if k == 1:
            return small_cut(60, 30 + r.uniform(-3, 3), 86 + r.uniform(-8, 8), 9 + r.uniform(0, 3), ang)
        res = scrape_patch(42, 30, 26, 14, r, ang, lines=2)
        res += small_cut(86, 30 + r.uniform(-4, 4), 34, 6, ang + r.uniform(-20, 20))
        return res
    if k == 0:
        res = scrape_patch(60, 30, 44, 18, r, ang, lines=4)
        return res
    if k == 1:
        res = [path(lens_d(60, 30, 96, 26, ang), fill=SORE_L, op=0.5)]
        for i in (-1, 1):
            res += small_cut(60 + r.uniform(-4, 4), 30 + i * 9, 74 + r.uniform(-8, 8), 4.5, ang + r.uniform(-4, 4))[1:]
        return res
    res = []
    for i in range(3):
        res += scrape_patch(30 + i * 30 + r.uniform(-2, 2), 30 + r.uniform(-7, 7), 15 + r.uniform(-2, 2),
                            11 + r.uniform(-2, 2), r, r.uniform(-30, 30), lines=1)
    return res


def glass(p):
    """Two or three small glassy shards stuck in side by side, leaning roughly the same way."""
    r = rng_for(f"Glass{p}")
    n = r.choice((2, 3, 3))
    lean = r.uniform(-30, 30)
    shards = []
    for i in range(n):
        L = r.uniform(20, 27)
        a = lean + r.uniform(-12, 12)
        x = 35 + (i - (n - 1) / 2) * (19 if n == 3 else 22) - math.sin(math.radians(a)) * L / 2
        y = 50 + r.uniform(-5, 5) - (6 if i == (n - 1) // 2 and n == 3 else 0)
        shards.append((x, y, a, L, r.uniform(6, 7.5)))
    res = [ellipse(x, y, 8, 5, rot=a, fill=SORE, op=0.6) for x, y, a, L, wd in shards]
    for x, y, a, L, wd in shards:
        ra = math.radians(a)
        ux, uy = math.sin(ra), -math.cos(ra)
        vx, vy = math.cos(ra), math.sin(ra)
        tip = (x + ux * L, y + uy * L)
        pts = [(x - vx * wd * 0.6, y - vy * wd * 0.6), (x + ux * L * 0.55 - vx * wd, y + uy * L * 0.55 - vy * wd),
               tip, (x + ux * L * 0.4 + vx * wd, y + uy * L * 0.4 + vy * wd), (x + vx * wd * 0.6, y + vy * wd * 0.6)]
        res.append(polygon(pts, fill=BLU_L, sw=3.5))
        res.append(line(x + ux * L * 0.2 - vx * wd * 0.2, y + uy * L * 0.2 - vy * wd * 0.2,
                        x + ux * L * 0.62 - vx * wd * 0.35, y + uy * L * 0.62 - vy * wd * 0.35, sw=2.5, stroke=WHITE))
    return res


def bite(p):
    """A pink ring with an upper and a lower row of small tooth dots."""
    r = rng_for(f"Bite{p}")
    a = r.uniform(-25, 25)
    res = [ellipse(55, 55, 46, 40, rot=a, fill=SORE_L, op=0.45),
           ellipse(55, 55, 38, 32, rot=a, fill="none", sw=8, stroke=SORE, op=0.7)]
    n = r.choice((4, 5, 5))
    gap = r.uniform(17, 20)
    ca, sa = math.cos(math.radians(a)), math.sin(math.radians(a))
    for row in (-1, 1):
        for i in range(n):
            t = (i - (n - 1) / 2) / ((n - 1) / 2)
            x = t * 18
            y = row * (gap - 6 * t * t)
            px, py = 55 + x * ca - y * sa, 55 + x * sa + y * ca
            res.append(ellipse(px, py, 4.4, 5.6, rot=a + t * 25 * row, fill=SORE_D, op=0.9))
    return res


def cuticle(p, kind):
    """Sore skin along the base of a nail with a few small torn flaps; kind 2 is bigger and redder."""
    r = rng_for(f"Cuticle{kind}_{p}")
    col = SORE_L if kind == 1 else SORE
    edge = SORE_LINE
    depth = 30 if kind == 1 else 33
    arc = f"M8 10 Q25 {depth} 42 10"
    res = []
    if kind == 2:
        res.append(path(f"M4 10 Q25 {depth + 16} 46 10 Q25 {depth - 6} 4 10 Z", fill=SORE_L, op=0.6))
    res.append(path(arc, fill="none", sw=9 if kind == 1 else 11, stroke=edge, op=0.85))
    res.append(path(arc, fill="none", sw=5 if kind == 1 else 7, stroke=col))
    flaps = 2 if kind == 1 else 3
    ts = [(i + r.uniform(0.25, 0.75)) / flaps * 0.8 + 0.1 for i in range(flaps)]
    for t in ts:
        # a point on the curve, and the direction away from the nail
        x = (1 - t) ** 2 * 8 + 2 * (1 - t) * t * 25 + t * t * 42
        y = (1 - t) ** 2 * 10 + 2 * (1 - t) * t * depth + t * t * 10
        dx, dy = 34.0, 2 * (1 - t) * (depth - 10) - 2 * t * (depth - 10)
        n = math.hypot(dx, dy)
        nx, ny = -dy / n, dx / n
        ln = (4 if kind == 1 else 6) + r.uniform(0, 1.5)
        ang = math.degrees(math.atan2(ny, nx)) + r.uniform(-30, 30)
        res.append(path(lens_d(x + nx * ln * 0.6, y + ny * ln * 0.6, ln + 3, 2.6, ang), fill=col, sw=2,
                        stroke=edge))
    return res


# =================================================================== wounds to stitch

def sewing_wound():
    # near-white pinks: the game tints this picture with the patient's colour
    return [path(lens_d(90, 45, 166, 64), fill="#fff3f6", sw=4, stroke="#f3bccb"),
            path(lens_d(90, 45, 128, 34), fill="#ffe1e9"),
            path(lens_d(90, 45, 100, 0.1), fill="none", sw=4, stroke="#f5b8c8"),
            ellipse(62, 34, 16, 4, rot=-8, fill=WHITE, op=0.8)]


def wound_open():
    return [path(lens_d(150, 75, 290, 118), fill=SORE_L, op=0.55),
            path(lens_d(150, 75, 256, 88), fill=SORE, sw=6, stroke=SORE_LINE),
            path(lens_d(150, 75, 200, 46), fill="#ec7897"),
            path(lens_d(150, 75, 176, 0.1), fill="none", sw=5, stroke="#c9506f"),
            ellipse(104, 56, 30, 6, rot=-6, fill=WHITE, op=0.45)]


def stitches(xs, cy, half, thread=BLU):
    outline, colour = [], []
    for x in xs:
        for dx in (-1, 1):
            d = f"M{P(x - dx * 9, cy - half)} L{P(x + dx * 9, cy + half)}"
            outline.append(path(d, fill="none", sw=11))
            colour.append(path(d, fill="none", sw=5, stroke=thread))
    return outline + colour


def wound_stitched():
    res = [path(lens_d(150, 75, 270, 70), fill=SORE_L, op=0.5),
           path(lens_d(150, 75, 236, 24), fill="#f9b3c4", sw=5, stroke=SORE_LINE),
           path(lens_d(150, 75, 200, 0.1), fill="none", sw=4, stroke=SORE_D)]
    res += stitches([70, 110, 150, 190, 230], 75, 18)
    res.append(ellipse(110, 64, 26, 4, rot=-4, fill=WHITE, op=0.4))
    return res


def thread_empty():
    res = []
    for i in range(9):
        x = 12 + i * 23.5
        res.append(rect(x, 15, 14, 10, rx=5, fill=WHITE, sw=3))
    return res


def thread_stitched():
    res = [path("M12 20 H208", fill="none", sw=12)]
    ticks = [f"M{P(24 + i * 34, 8)} L{P(34 + i * 34, 32)}" for i in range(6)]
    res += [path(d, fill="none", sw=11) for d in ticks]
    res.append(path("M12 20 H208", fill="none", sw=6, stroke=BLU))
    res += [path(d, fill="none", sw=5, stroke=BLU) for d in ticks]
    res.append(path("M20 18 H200", fill="none", sw=2, stroke=WHITE, op=0.6))
    return res


def needle_small():
    arc = "M18 44 Q56 -4 100 40"
    tail = "M18 44 Q8 48 12 52 Q6 54 8 48"
    return [path(tail, fill="none", sw=9),
            path(tail, fill="none", sw=4, stroke=BLU),
            path(arc, fill="none", sw=14),
            path(arc, fill="none", sw=7, stroke=SILVER),
            path("M30 30 Q54 8 78 20", fill="none", sw=2.5, stroke=WHITE),
            circle(102, 42, 8, fill=SILVER, sw=5),
            ellipse(22, 40, 3, 5, rot=-45, fill=OUT)]


# =================================================================== tools (170 x 170)

def tool_cleaner():
    return [group([
        path("M72 46 L80 18 Q85 10 90 18 L98 46 Z", fill=WHITE, sw=7),
        rect(64, 42, 42, 20, rx=6, fill=ORA, sw=7),
        rect(68, 58, 34, 14, rx=4, fill=BLU, sw=7),
        path("M60 74 Q36 84 36 114 Q36 152 85 152 Q134 152 134 114 Q134 84 110 74 Z", fill=BLU, sw=8),
        path("M44 120 Q46 146 85 146 Q124 146 126 120 Z", fill=BLU_D, op=0.5),
        circle(85, 112, 24, fill=WHITE, sw=6),
        path("M85 98 V126 M71 112 H99", fill="none", sw=9, stroke=GRN_D),
        ellipse(56, 94, 10, 16, rot=30, fill=WHITE, op=0.5),
        path("M104 14 Q110 22 104 26 Q98 22 104 14 Z", fill=BLU_L, sw=4),
    ], transform=rot(10, 85, 85))]


def tool_cream():
    return [group([
        path("M48 30 H122 L104 124 H66 Z", fill=WHITE, sw=8),
        path("M52 50 H118 L114 70 H56 Z", fill=ORA),
        path("M52 50 H118 M56 70 H114", fill="none", sw=6),
        path(heart_d(85, 96, 13), fill=PNK, sw=5),
        rect(42, 18, 86, 18, rx=6, fill=SILVER, sw=7),
        path("M52 22 V32 M64 22 V32 M76 22 V32 M88 22 V32 M100 22 V32 M112 22 V32", fill="none", sw=3,
             stroke=SILVER_D),
        rect(62, 120, 46, 34, rx=10, fill=ORA, sw=8),
        path("M70 128 V146", fill="none", sw=5, stroke=WHITE, op=0.6),
        path("M62 84 Q60 104 70 114", fill="none", sw=5, stroke=SILVER, op=0.8),
    ], transform=rot(-18, 85, 85))]


def tool_spray():
    return [group([
        circle(30, 40, 6, fill=BLU_L, op=0.9),
        circle(22, 56, 5, fill=BLU_L, op=0.8),
        circle(38, 24, 4.5, fill=BLU_L, op=0.8),
        circle(16, 36, 4, fill=BLU_L, op=0.7),
        rect(74, 26, 26, 18, rx=5, fill=WHITE, sw=7),
        rect(54, 36, 10, 8, rx=3, fill=WHITE, sw=5),
        path("M62 40 H74", fill="none", sw=5),
        path("M62 66 Q62 44 87 44 Q112 44 112 66 Z", fill=SILVER, sw=7),
        rect(56, 62, 62, 92, rx=14, fill=PUR, sw=8),
        rect(56, 88, 62, 36, fill=WHITE, sw=6),
        path(sparkle_d(87, 106, 13), fill=BLU, sw=4),
        rect(64, 70, 10, 12, rx=5, fill=WHITE, op=0.5),
        rect(64, 130, 10, 16, rx=5, fill=WHITE, op=0.4),
    ], transform=rot(8, 85, 85))]


def tool_powder():
    puff = [(58, 34, 13), (74, 24, 15), (94, 22, 14), (110, 32, 12)]
    res = outline_then_fill(circles_shapes(puff), WHITE, 5)
    res += [path("M56 64 Q56 40 85 40 Q114 40 114 64 Z", fill=WHITE, sw=7),
            circle(72, 54, 3, fill=OUT), circle(85, 50, 3, fill=OUT), circle(98, 54, 3, fill=OUT),
            rect(52, 62, 66, 16, rx=6, fill=PNK_D, sw=7),
            rect(48, 74, 74, 80, rx=24, fill=PNK, sw=8),
            circle(85, 114, 20, fill=WHITE, sw=5),
            path(star_d(85, 114, 12, 5.5), fill=YEL, sw=3),
            ellipse(62, 96, 7, 14, rot=15, fill=WHITE, op=0.5)]
    return [group(res, transform=rot(-12, 85, 85))]


def tool_clipper():
    # side view: two jaws joined at the back, a lever on top turning on a post near the front
    return [group([
        path("M150 100 L30 100 Q18 100 18 110 Q18 120 32 120 L146 114 Q154 112 150 100 Z", fill=SILVER, sw=7),
        path("M150 88 L34 72 Q18 72 18 84 Q18 94 30 94 L150 100 Z", fill=SILVER, sw=7),
        rect(42, 54, 12, 26, rx=4, fill=SILVER_D, sw=5),
        path("M36 60 Q38 46 54 46 L146 32 Q162 32 162 46 Q162 58 148 60 L56 68 Q38 72 36 60 Z", fill=PNK, sw=7),
        path("M62 52 L140 41", fill="none", sw=4, stroke=WHITE, op=0.6),
        circle(48, 58, 6, fill=WHITE, sw=4),
        circle(136, 107, 5, fill=WHITE, sw=4),
        path("M42 80 L124 91", fill="none", sw=3, stroke=WHITE, op=0.7),
    ], transform=rot(-12, 85, 85))]


def tool_laser():
    glow = [circle(85, 26, 24, fill=YEL, op=0.35), circle(85, 26, 15, fill="#fff59d", op=0.85),
            circle(85, 26, 8, fill=WHITE)]
    return [group(glow + [
        path("M72 48 L80 32 H90 L98 48 Z", fill=SILVER, sw=7),
        rect(64, 46, 42, 106, rx=20, fill=PUR, sw=8),
        rect(64, 66, 42, 14, fill=YEL, sw=6),
        rect(64, 118, 42, 14, fill=YEL, sw=6),
        circle(85, 98, 8, fill=GRN, sw=5),
        rect(72, 54, 8, 10, rx=4, fill=WHITE, op=0.5),
        rect(72, 86, 6, 26, rx=3, fill=WHITE, op=0.4),
        path(sparkle_d(52, 22, 9), fill=YEL, sw=3),
        path(sparkle_d(120, 36, 7), fill=YEL, sw=3),
    ], transform=rot(24, 85, 85))]


def bone_icon(cx, cy, length, r, colour=WHITE, sw=0.0):
    """A tiny dog-bone for icons: a bar with two knobs at each end."""
    h = length / 2
    parts = [rect(cx - h, cy - r * 0.55, length, r * 1.1, fill=colour)]
    for sx in (-1, 1):
        for sy in (-1, 1):
            parts.append(circle(cx + sx * h, cy + sy * r * 0.6, r * 0.75, fill=colour))
    return parts


def tool_xray():
    return [group([
        rect(70, 100, 30, 56, rx=14, fill=YEL, sw=8),
        path("M78 116 H92 M78 128 H92 M78 140 H92", fill="none", sw=4, stroke=YEL_D),
        rect(26, 18, 118, 88, rx=20, fill=BLU, sw=8),
        rect(40, 30, 90, 62, rx=10, fill="#37474f", sw=6),
        *bone_icon(85, 61, 44, 12, colour="#e1f5fe"),
        path("M48 40 H70", fill="none", sw=4, stroke=WHITE, op=0.4),
        rect(34, 24, 30, 5, rx=2.5, fill=WHITE, op=0.5),
    ], transform=rot(-14, 85, 85))]


def tool_needle():
    thread = "M46 118 C30 150 70 160 90 140 C110 120 138 138 146 150"
    return [group([
        path(thread, fill="none", sw=12),
        path(thread, fill="none", sw=5, stroke=PNK),
        path("M46 118 A50 50 0 1 1 126 104", fill="none", sw=18),
        path("M46 118 A50 50 0 1 1 126 104", fill="none", sw=9, stroke=SILVER),
        path("M54 76 A36 36 0 0 1 96 48", fill="none", sw=3.5, stroke=WHITE),
        circle(126, 104, 10, fill=SILVER, sw=6),
        ellipse(48, 112, 3.5, 6, rot=30, fill=OUT),
    ], transform=rot(-8, 85, 85))]


def tool_tweezers():
    arms = ["M85 20 L62 150", "M85 20 L108 150"]
    res = [path(d, fill="none", sw=22) for d in arms]
    res += [path(d, fill="none", sw=12, stroke=SILVER) for d in arms]
    grips = ["M79 58 L71 104", "M91 58 L99 104"]
    res += [path(d, fill="none", sw=20) for d in grips]
    res += [path(d, fill="none", sw=10, stroke=PNK) for d in grips]
    res += [circle(85, 22, 12, fill=SILVER, sw=6),
            path("M82 34 L66 140", fill="none", sw=3, stroke=WHITE, op=0.8)]
    return [group(res, transform=rot(-20, 85, 85))]


def tool_hair_dryer():
    waves = ["M124 40 Q131 35 138 40 Q145 45 152 40", "M126 58 Q133 53 140 58 Q147 63 154 58",
             "M124 76 Q131 71 138 76 Q145 81 152 76"]
    res = []
    for d in waves:
        res.append(path(d, fill="none", sw=10))
        res.append(path(d, fill="none", sw=5, stroke=ORA))
    res += [rect(44, 84, 32, 66, rx=14, fill=PNK_D, sw=8),
            path("M52 106 H68 M52 120 H68", fill="none", sw=4, stroke=WHITE, op=0.5),
            rect(80, 40, 30, 38, rx=8, fill=PNK, sw=8),
            rect(104, 34, 12, 50, rx=6, fill=PNK_D, sw=7),
            circle(58, 60, 40, fill=PNK, sw=8),
            circle(58, 60, 22, fill=WHITE, sw=6),
            circle(58, 60, 8, fill=ORA, sw=4),
            ellipse(40, 36, 13, 6, rot=-35, fill=WHITE, op=0.5),
            rect(55, 126, 10, 10, rx=3, fill=YEL, sw=4)]
    return [group(res, transform=rot(6, 85, 85))]


def tool_bandage():
    strip = "M80 112 Q112 118 136 104 L146 124 Q118 142 80 136 Z"
    return [group([
        path(strip, fill=WHITE, sw=7),
        path("M96 120 L99 134 M110 119 L114 132 M124 113 L130 126", fill="none", sw=3, stroke=SILVER),
        circle(74, 78, 50, fill=WHITE, sw=8),
        circle(74, 78, 38, fill="none", sw=3, stroke=SILVER),
        circle(74, 78, 27, fill="none", sw=3, stroke=SILVER),
        circle(74, 78, 16, fill=CRM_D, sw=6),
        path("M36 56 A44 44 0 0 1 66 32", fill="none", sw=6, stroke=BLU_L),
        path("M30 84 A44 44 0 0 0 44 110", fill="none", sw=4, stroke=BLU_L, op=0.7),
    ], transform=rot(-6, 85, 85))]


def plaster_shape(x, y, w, h, base, pad, hole, sw=7):
    res = [rect(x, y, w, h, rx=h / 2, fill=base, sw=sw),
           rect(x + w * 0.34, y + h * 0.16, w * 0.32, h * 0.68, rx=h * 0.16, fill=pad, sw=sw * 0.7)]
    for i in range(3):
        for j in range(2):
            res.append(circle(x + h * 0.45 + i * h * 0.22, y + h * 0.38 + j * h * 0.26, h * 0.045, fill=hole))
            res.append(circle(x + w - h * 0.45 - i * h * 0.22, y + h * 0.38 + j * h * 0.26, h * 0.045, fill=hole))
    res.append(rect(x + h * 0.3, y + h * 0.12, w * 0.24, h * 0.12, rx=h * 0.06, fill=WHITE, op=0.45))
    return res


def tool_plaster():
    return [group(plaster_shape(10, 58, 150, 56, "#f6c99a", "#fff4df", "#d9a070"),
                  transform=rot(-35, 85, 85))]


def tool_sponge():
    foam = [(40, 64, 14), (60, 56, 16), (84, 58, 15), (106, 54, 16), (128, 62, 13)]
    bubbles = [(48, 30, 11), (78, 22, 8), (112, 28, 13), (140, 40, 7)]
    res = [rect(26, 62, 118, 84, rx=22, fill=YEL, sw=8),
           path("M30 124 Q30 140 48 140 H122 Q140 140 140 124 Z", fill=YEL_D, op=0.6),
           ellipse(50, 100, 7, 5, fill=YEL_D), ellipse(80, 114, 6, 4, fill=YEL_D),
           ellipse(112, 98, 8, 5, fill=YEL_D), ellipse(124, 124, 5, 4, fill=YEL_D),
           ellipse(66, 86, 5, 3.5, fill=YEL_D), ellipse(96, 90, 4, 3, fill=YEL_D)]
    res += outline_then_fill(circles_shapes(foam), WHITE, 6)
    for x, y, r in bubbles:
        res += [circle(x, y, r, fill=BLU_L, sw=5), ellipse(x - r * 0.35, y - r * 0.35, r * 0.3, r * 0.2, rot=-40,
                                                           fill=WHITE)]
    return [group(res, transform=rot(-8, 85, 85))]


def tool_file():
    res = [rect(71, 14, 28, 144, rx=14, fill=PNK, sw=8),
           rect(71, 96, 28, 62, rx=14, fill=PUR, sw=8),
           path("M71 96 H99", fill="none", sw=7)]
    for i in range(6):
        for j in range(2):
            res.append(circle(80 + j * 10 + (i % 2) * 5 - 2.5, 28 + i * 11, 2.2, fill=PNK_D))
    res += [rect(77, 104, 6, 44, rx=3, fill=WHITE, op=0.45),
            path("M80 112 H90 M80 124 H90 M80 136 H90", fill="none", sw=3, stroke=PUR_D)]
    return [group(res, transform=rot(32, 85, 85))]


def tool_syringe():
    return [group([
        rect(18, 74, 22, 22, rx=8, fill=SILVER, sw=7),
        circle(16, 85, 8, fill=BLU, sw=6),
        rect(38, 64, 84, 42, rx=10, fill="#f1fbff", sw=8),
        rect(44, 70, 52, 30, rx=6, fill=BLU),
        path("M56 64 V76 M70 64 V76 M84 64 V76", fill="none", sw=4),
        rect(46, 72, 30, 6, rx=3, fill=WHITE, op=0.6),
        rect(118, 52, 12, 66, rx=6, fill=ORA, sw=7),
        rect(128, 78, 18, 14, fill=SILVER, sw=6),
        rect(144, 60, 14, 50, rx=7, fill=ORA, sw=7),
    ], transform=rot(-30, 85, 85))]


def tool_scissors():
    blades = ["M85 86 L58 22", "M85 86 L112 22"]
    res = [path(d, fill="none", sw=24) for d in blades]
    res += [path(d, fill="none", sw=14, stroke=SILVER) for d in blades]
    res += [path("M82 80 L62 30", fill="none", sw=3, stroke=WHITE, op=0.8)]
    arms = [("M85 86 L60 118", ORA), ("M85 86 L110 118", BLU)]
    for d, c in arms:
        res.append(path(d, fill="none", sw=22))
    for d, c in arms:
        res.append(path(d, fill="none", sw=12, stroke=c))
    for (cx, cy), c in (((56, 128), ORA), ((114, 128), BLU)):
        res += [circle(cx, cy, 20, fill="none", sw=22), circle(cx, cy, 20, fill="none", sw=11, stroke=c)]
    res.append(circle(85, 86, 9, fill=SILVER_D, sw=5))
    return [group(res, transform=rot(12, 85, 85))]


def tool_camera():
    return [group([
        rect(34, 40, 40, 22, rx=6, fill=PUR, sw=7),
        rect(106, 38, 28, 14, rx=5, fill=ORA, sw=6),
        rect(20, 52, 130, 90, rx=22, fill=BLU, sw=8),
        path("M24 118 H146 V120 Q146 138 128 138 H42 Q24 138 24 120 Z", fill=BLU_D, op=0.5),
        circle(85, 98, 36, fill=SILVER, sw=7),
        circle(85, 98, 22, fill="#37474f", sw=6),
        ellipse(78, 90, 7, 4.5, rot=-35, fill=WHITE, op=0.8),
        rect(118, 62, 20, 14, rx=4, fill=YEL, sw=5),
        rect(32, 62, 24, 8, rx=4, fill=WHITE, op=0.45),
        path(heart_d(40, 122, 7), fill=PNK, sw=3),
    ], transform=rot(-10, 85, 85))]


def tool_polish():
    return [group([
        rect(64, 14, 42, 58, rx=12, fill="#6d4c8f", sw=7),
        rect(72, 22, 8, 40, rx=4, fill=WHITE, op=0.35),
        rect(70, 66, 30, 14, fill=CRM, sw=6),
        rect(40, 76, 90, 78, rx=26, fill=PNK, sw=8),
        path("M48 118 Q85 132 122 118 V128 Q122 146 100 146 H70 Q48 146 48 128 Z", fill=PNK_D, op=0.6),
        ellipse(58, 100, 8, 16, fill=WHITE, op=0.6),
        path(heart_d(92, 108, 13), fill=WHITE, sw=4, op=0.9),
    ], transform=rot(12, 85, 85))]


TOOLS = {
    "ToolCleaner": tool_cleaner, "ToolCream": tool_cream, "ToolSpray": tool_spray, "ToolPowder": tool_powder,
    "ToolClipper": tool_clipper, "ToolLaser": tool_laser, "ToolXray": tool_xray, "ToolNeedle": tool_needle,
    "ToolTweezers": tool_tweezers, "ToolHairDryer": tool_hair_dryer, "ToolBandage": tool_bandage,
    "ToolPlaster": tool_plaster, "ToolSponge": tool_sponge, "ToolFile": tool_file, "ToolSyringe": tool_syringe,
    "ToolScissors": tool_scissors, "ToolCamera": tool_camera, "ToolPolish": tool_polish,
}


# =================================================================== treatment screen pieces

# The tray runs 1070 units, wider than the reference area, so on a tablet it reaches the screen's
# edges and on a wide screen it hides the tray's other row; its middle 720 is the tray as drawn
# for a phone.
TRAY_W = 1070


def tray():
    m = (TRAY_W - 720) / 2  # where the phone's tray starts
    res = [rect(-20, 14, TRAY_W + 40, 240, fill=MINT, sw=8),
           rect(-20, 30, TRAY_W + 40, 22, fill=WHITE, op=0.3)]
    for i in range(-2, 11):
        for j in range(3):
            res.append(circle(m + 40 + i * 80 + (j % 2) * 40, 80 + j * 46, 5, fill=MINT_D, op=0.7))
    res += [rect(-20, 176, TRAY_W + 40, 58, fill=MINT_D, op=0.6),
            rect(-20, 206, TRAY_W + 40, 86, rx=34, fill=WOOD, sw=8),
            path(f"M-20 262 H{TRAY_W + 20}", fill="none", sw=6, stroke=WOOD_D),
            path(f"M{m - 100} 234 V262 M{m + 140} 232 V262 M{m + 380} 236 V262 M{m + 600} 232 V262 M{m + 830} 234 V262",
                 fill="none", sw=5, stroke=WOOD_D),
            rect(m + 30, 216, 300, 12, rx=6, fill=WHITE, op=0.5),
            rect(m + 360, 216, 60, 12, rx=6, fill=WHITE, op=0.5)]
    return res


def round_button(ring, face_col, icon):
    return [circle(75, 75, 66, fill=ring, sw=8),
            circle(75, 69, 58, fill=face_col),
            ellipse(52, 40, 24, 12, rot=-32, fill=WHITE, fop=0.45)] + icon


def next_icon():
    return [path("M44 62 H76 V44 L108 72 L76 100 V82 H44 Z", fill=WHITE, sw=8)]


def prev_icon():
    return [path("M106 62 H74 V44 L42 72 L74 100 V82 H106 Z", fill=WHITE, sw=8)]


def ok_icon():
    # the tick of the long OK button, for a round one
    return [path("M46 76 L68 98 L106 56", fill="none", sw=24),
            path("M46 76 L68 98 L106 56", fill="none", sw=11, stroke=WHITE)]


def camera_icon():
    return [rect(56, 46, 22, 14, rx=4, fill=WHITE, sw=6),
            rect(38, 54, 74, 50, rx=12, fill=WHITE, sw=7),
            circle(75, 80, 17, fill=PNK_D, sw=6),
            circle(71, 76, 4.5, fill=WHITE, op=0.8),
            circle(100, 64, 4, fill=OUT)]


def turn_icon():
    # an arc over the top, from the lower left round to the lower right, with its arrow head
    cx, cy, r = 75, 74, 27
    a0, a1 = math.radians(160), math.radians(395)
    sx, sy = cx + r * math.cos(a0), cy + r * math.sin(a0)
    ex, ey = cx + r * math.cos(a1), cy + r * math.sin(a1)
    tx, ty = -math.sin(a1), math.cos(a1)   # direction of travel at the end
    nx, ny = math.cos(a1), math.sin(a1)    # outwards
    head = [(ex + nx * 17, ey + ny * 17), (ex + tx * 22, ey + ty * 22), (ex - nx * 17, ey - ny * 17)]
    arc = f"M{P(sx, sy)} A{r} {r} 0 1 1 {P(ex, ey)}"
    return [path(arc, fill="none", sw=24),
            polygon(head, fill=WHITE, sw=7),
            path(arc, fill="none", sw=10, stroke=WHITE)]


def new_patient_icon():
    # a little person stepping through a door: on to the next friend, not the next step
    return [rect(40, 34, 50, 76, rx=8, fill=BLU_D, sw=6),
            rect(47, 41, 36, 69, rx=5, fill=BLU_L),
            circle(96, 52, 12, fill=WHITE, sw=6),
            path("M96 66 Q110 72 110 94 H82 Q82 72 96 66 Z", fill=WHITE, sw=6),
            circle(77, 76, 4, fill=OUT)]


def parents_icon():
    # a grown-up beside a child, with a little padlock: for the grown-ups only
    return [circle(60, 46, 12, fill=WHITE, sw=6),
            path("M42 96 Q42 64 60 62 Q78 64 78 96 Z", fill=WHITE, sw=6),
            circle(92, 62, 9, fill=WHITE, sw=5),
            path("M80 98 Q80 76 92 74 Q104 76 104 98 Z", fill=WHITE, sw=5),
            path("M100 96 V90 A8 8 0 0 1 116 90 V96", fill="none", sw=9),
            path("M100 96 V90 A8 8 0 0 1 116 90 V96", fill="none", sw=4, stroke=SILVER),
            rect(96, 94, 24, 18, rx=5, fill=YEL, sw=5)]


def no_video():
    # the video badge asleep: a screen with its eyes shut and "z z", and a plaster arrow that
    # points the child back to the free ones
    return [rect(40, 60, 200, 140, rx=26, fill=SILVER_D, sw=8),
            rect(56, 76, 168, 108, rx=16, fill=SILVER, op=0.8),
            path("M96 128 Q108 138 120 128 M160 128 Q172 138 184 128", fill="none", sw=7),
            path("M124 160 Q140 150 156 160", fill="none", sw=6),
            path("M100 60 L80 30 M180 60 L200 30", fill="none", sw=7),
            path("M226 40 H250 L226 66 H252", fill="none", sw=7, stroke=BLU_D),
            path("M258 12 H274 L258 30 H276", fill="none", sw=5, stroke=BLU_D)]


def gear_icon():
    teeth = []
    for i in range(8):
        teeth.append(lambda fill, sw=None, stroke=None, a=i * 45: rect(66, 27, 18, 20, rx=5, rot=(a, 75, 71),
                                                                        fill=fill, sw=sw, stroke=stroke))
    body = [lambda fill, sw=None, stroke=None: circle(75, 71, 30, fill=fill, sw=sw, stroke=stroke)]
    return outline_then_fill(teeth + body, WHITE, 6) + [circle(75, 71, 12, fill=PUR, sw=6)]


def settings_drawer():
    return [rect(8, 8, 134, 444, rx=44, fill=CRM, sw=8),
            path("M12 400 H138 V408 Q138 448 98 448 H52 Q12 448 12 408 Z", fill=CRM_D),
            rect(24, 30, 14, 150, rx=7, fill=WHITE, op=0.6),
            rect(8, 8, 134, 444, rx=44, fill="none", sw=8),
            rect(51, 420, 48, 10, rx=5, fill=WOOD_D)]


def big_clock():
    s = 180 / 140

    def S(v):
        return v * s
    res = [path(f"M{P(S(60), S(22))} H{N(S(80))}", fill="none", sw=12),
           path(f"M{P(S(70), S(22))} V{N(S(32))}", fill="none", sw=12),
           ellipse(S(30), S(34), S(19), S(15), rot=-40, fill=YEL, sw=8),
           ellipse(S(110), S(34), S(19), S(15), rot=40, fill=YEL, sw=8),
           path(f"M{P(S(38), S(118))} L{P(S(28), S(131))} M{P(S(102), S(118))} L{P(S(112), S(131))}",
                fill="none", sw=11),
           circle(S(70), S(78), S(56), fill=BLU, sw=9),
           circle(S(70), S(78), S(43), fill=CRM, sw=7),
           ellipse(S(46), S(40), S(14), S(7), rot=-35, fill=WHITE, op=0.5)]
    cx, cy = S(70), S(78)
    for i in range(12):
        a = math.radians(i * 30)
        rr = S(34)
        if i % 3 == 0:
            res.append(circle(cx + rr * math.sin(a), cy - rr * math.cos(a), 6, fill=ORA))
        else:
            res.append(circle(cx + rr * math.sin(a), cy - rr * math.cos(a), 3, fill=OUT, op=0.5))
    res += [path(f"M{P(cx, cy)} L{P(cx, cy - S(28))}", fill="none", sw=9),
            path(f"M{P(cx, cy)} L{P(cx + S(18), cy + S(10))}", fill="none", sw=10),
            circle(cx, cy, 9, fill=ORA, sw=6)]
    return res


def check_mark(cx, cy, s, outline_w, white_w):
    d = f"M{P(cx - 22 * s, cy + 1 * s)} L{P(cx - 7 * s, cy + 16 * s)} L{P(cx + 23 * s, cy - 16 * s)}"
    return [path(d, fill="none", sw=outline_w), path(d, fill="none", sw=white_w, stroke=WHITE)]


def check_icon():
    return ([circle(60, 60, 52, fill=GRN_D, sw=8), circle(60, 55, 45, fill=GRN),
             ellipse(40, 30, 18, 9, rot=-32, fill=WHITE, op=0.45)] + check_mark(60, 58, 1.05, 24, 11))


def done_mark():
    return ([circle(40, 40, 34, fill=GRN_D, sw=6), circle(40, 37, 29, fill=GRN),
             ellipse(28, 22, 11, 5.5, rot=-32, fill=WHITE, op=0.45)] + check_mark(40, 39, 0.7, 16, 7))


def indicator():
    return [circle(60, 60, 50, fill="none", sw=16, stroke=YEL, op=0.3),
            circle(60, 60, 50, fill="none", sw=10, stroke=YEL_D, op=0.9),
            circle(60, 60, 50, fill="none", sw=5, stroke=YEL_L),
            circle(60, 60, 28, fill="none", sw=12, stroke=YEL, op=0.3),
            circle(60, 60, 28, fill="none", sw=8, stroke=YEL_D, op=0.85),
            circle(60, 60, 28, fill="none", sw=4, stroke=YEL_L)]


def tutorial_panel():
    d = ("M46 8 H254 A38 38 0 0 1 292 46 V118 A38 38 0 0 1 254 156 H124 L86 190 L92 156 H46 "
         "A38 38 0 0 1 8 118 V46 A38 38 0 0 1 46 8 Z")
    return [path(d, fill=CRM, sw=8),
            path("M14 126 Q16 150 46 150 H254 Q284 150 286 126 Z", fill=CRM_D, op=0.7),
            rect(40, 22, 150, 14, rx=7, fill=WHITE, op=0.7),
            circle(208, 29, 7, fill=WHITE, op=0.7),
            path(d, fill="none", sw=8)]


def tutorial_hand():
    """A pointing hand: the index finger up (its tip near the top, x about 54), the others folded."""
    tone = TONES[0]
    shapes = [lambda fill, sw=None, stroke=None: rect(40, 8, 28, 86, rx=14, fill=fill, sw=sw, stroke=stroke),
              lambda fill, sw=None, stroke=None: rect(30, 58, 70, 58, rx=24, fill=fill, sw=sw, stroke=stroke)]
    shapes += circles_shapes([(78, 64, 11), (92, 72, 10)])
    res = outline_then_fill(shapes, tone["base"], 6)
    res += [path("M70 66 Q74 76 70 86 M86 72 Q90 82 86 92", fill="none", sw=4.5, stroke=tone["shade"]),
            path("M32 88 Q46 80 62 88 Q70 92 76 100", fill="none", sw=5, stroke=tone["shade"]),
            path("M54 40 V52", fill="none", sw=4, stroke=tone["shade"]),
            rect(46, 14, 16, 16, rx=7, fill=tone["nail"], sw=4),
            ellipse(48, 98, 9, 5, fill=tone["light"], op=0.8),
            rect(36, 108, 58, 26, rx=8, fill=BLU, sw=6),
            rect(44, 114, 20, 6, rx=3, fill=WHITE, op=0.5)]
    return res


PLASTER_DESIGNS = ["plain", "stars", "hearts", "stripes", "dots", "rainbow"]


def plaster(i):
    x, y, w, h = 8, 12, 144, 56
    design = PLASTER_DESIGNS[i]
    base = {"plain": "#f6c99a", "stars": BLU_L, "hearts": PNK_L, "stripes": GRN_L, "dots": YEL_L,
            "rainbow": WHITE}[design]
    res = [rect(x, y, w, h, rx=h / 2, fill=base)]
    outline_poly = rounded_rect_poly(x, y, w, h, h / 2, steps=8)
    pad_x0, pad_x1 = x + w * 0.34, x + w * 0.66
    if design == "stars":
        for cx, cy, r in ((30, 36, 9), (50, 54, 7), (118, 30, 7), (132, 50, 9)):
            res.append(path(star_d(cx, cy, r, r * 0.45), fill=YEL, sw=3))
    elif design == "hearts":
        for cx, cy, r in ((30, 38, 9), (50, 54, 7), (114, 30, 7), (132, 48, 9)):
            res.append(path(heart_d(cx, cy, r), fill=PNK, sw=3))
    elif design == "stripes":
        for k in range(-2, 10):
            x0 = x - 20 + k * 22
            band = [(x0, y), (x0 + 11, y), (x0 + 11 - 20, y + h), (x0 - 20, y + h)]
            clipped = clip_convex(band, outline_poly)
            if len(clipped) >= 3:
                res.append(polygon(clipped, fill=WHITE, op=0.8))
    elif design == "dots":
        for cx, cy in ((26, 32), (40, 50), (54, 34), (106, 34), (120, 52), (136, 36), (28, 56), (132, 58)):
            res.append(circle(cx, cy, 5.5, fill=ORA))
    elif design == "rainbow":
        cols = ["#ef8a8a", ORA, YEL, GRN, BLU, PUR]
        bh = h / len(cols)
        for k, c in enumerate(cols):
            band = [(x - 5, y + k * bh), (x + w + 5, y + k * bh), (x + w + 5, y + (k + 1) * bh),
                    (x - 5, y + (k + 1) * bh)]
            res.append(polygon(clip_convex(band, outline_poly), fill=c))
    res += [rect(pad_x0, y + h * 0.16, pad_x1 - pad_x0, h * 0.68, rx=h * 0.16, fill=CRM, sw=5)]
    if design == "plain":
        for i2 in range(3):
            for j in range(2):
                res.append(circle(x + 22 + i2 * 12, y + 22 + j * 14, 2.5, fill="#d9a070"))
                res.append(circle(x + w - 22 - i2 * 12, y + 22 + j * 14, 2.5, fill="#d9a070"))
    res += [rect(x + 18, y + 6, w * 0.25, 7, rx=3.5, fill=WHITE, op=0.55),
            rect(x, y, w, h, rx=h / 2, fill="none", sw=7)]
    return res


def plaster_locked():
    res = plaster(0)
    res += [rect(8, 12, 144, 56, rx=28, fill="#90a4ae", op=0.72),
            rect(8, 12, 144, 56, rx=28, fill="none", sw=7),
            path("M68 38 V32 A12 12 0 0 1 92 32 V38", fill="none", sw=14),
            path("M68 38 V32 A12 12 0 0 1 92 32 V38", fill="none", sw=6, stroke=SILVER),
            rect(60, 36, 40, 28, rx=8, fill=YEL, sw=5),
            circle(80, 47, 4, fill=OUT),
            rect(78, 48, 4, 9, rx=2, fill=OUT)]
    return res


def watch_video_badge():
    return [circle(45, 45, 38, fill=YEL, sw=6),
            circle(45, 42, 32, fill=YEL_L, op=0.6),
            path("M36 30 L28 16 M54 30 L62 16", fill="none", sw=5),
            rect(18, 28, 54, 40, rx=10, fill=BLU, sw=6),
            rect(24, 34, 42, 28, rx=6, fill=WHITE, op=0.35),
            path("M38 38 L56 48 L38 58 Z", fill=WHITE, sw=4),
            ellipse(30, 18, 8, 4, rot=-30, fill=WHITE, op=0.5)]


POLISH = [PNK, "#ff6f61", PUR, BLU, YEL]


def nail_polish(i):
    c = POLISH[i]
    return [circle(50, 50, 42, fill=c, sw=7),
            path("M14 56 Q22 88 50 88 Q78 88 86 56 Q70 78 50 78 Q30 78 14 56 Z", fill=darker(c, 0.2), op=0.6),
            ellipse(36, 32, 14, 8, rot=-35, fill=WHITE, op=0.65),
            circle(60, 26, 3.5, fill=WHITE, op=0.6),
            circle(50, 50, 42, fill="none", sw=7)]


def xray_background():
    s = 0.95
    ox, oy = 310 - 260 * s, 38
    screen, glow = "#2b4456", "#81d4fa"
    res = [rect(6, 6, 608, 748, rx=44, fill="#37474f", sw=10),
           rect(30, 30, 560, 700, rx=26, fill="#1f3342")]
    for i in range(1, 7):
        res.append(path(f"M{30 + i * 80} 34 V726", fill="none", sw=2, stroke=glow, op=0.12))
    for i in range(1, 9):
        res.append(path(f"M34 {30 + i * 78} H586", fill="none", sw=2, stroke=glow, op=0.12))
    # a soft halo (an opaque in-between colour, so overlapping parts do not add up), then the line
    shapes = hand_shapes(arm_end=745)  # ends under the frame
    hand = outline_then_fill(shapes, screen, 10 / s, stroke=mix(glow, "#1f3342", 0.72))
    hand += outline_then_fill(shapes, screen, 4 / s, stroke=glow)
    res.append(group(hand, transform=f"translate({P(ox, oy)}) scale({s})"))
    res += [rect(18, 18, 584, 724, rx=34, fill="none", sw=26, stroke="#37474f"),
            rect(30, 30, 560, 700, rx=26, fill="none", sw=6),
            rect(6, 6, 608, 748, rx=44, fill="none", sw=10),
            rect(44, 42, 180, 12, rx=6, fill=WHITE, op=0.12)]
    return res


# bones: (distance between the knob centres, shaft half width,
#         top knob radius, top knob offset, bottom knob radius, bottom knob offset)
BONES = [(150, 13, 20, 13, 20, 13),   # a long finger bone
         (84, 14, 21, 14, 21, 14),    # a short finger bone
         (62, 22, 24, 15, 24, 15),    # a knuckle
         (138, 16, 22, 14, 28, 20)]   # a palm bone


def bone_outline(cx, cy, dims):
    L, s, rt, dt, rb, db = dims
    yt, yb = cy - L / 2, cy + L / 2
    ht = math.sqrt(rt * rt - (dt - s) ** 2)
    hb = math.sqrt(rb * rb - (db - s) ** 2)
    nt = yt - math.sqrt(rt * rt - dt * dt)
    nb = yb + math.sqrt(rb * rb - db * db)
    return (f"M{P(cx - s, yt + ht)} A{rt} {rt} 0 1 1 {P(cx, nt)} A{rt} {rt} 0 1 1 {P(cx + s, yt + ht)} "
            f"L{P(cx + s, yb - hb)} A{rb} {rb} 0 1 1 {P(cx, nb)} A{rb} {rb} 0 1 1 {P(cx - s, yb - hb)} Z")


def bone(i):
    dims = BONES[i]
    L, s = dims[0], dims[1]
    return [path(bone_outline(70, 110, dims), fill="#fff8e7", sw=7),
            rect(70 + s * 0.2, 110 - L / 2 + 4, s * 0.6, L - 8, rx=s * 0.3, fill="#f1e0bf"),
            rect(70 - s * 0.6, 110 - L / 2 + 8, s * 0.4, L - 16, rx=s * 0.2, fill=WHITE, op=0.9),
            circle(70 - dims[3], 110 - L / 2 - dims[2] * 0.2, dims[2] * 0.35, fill=WHITE, op=0.8)]


def bone_slot(i):
    return [path(bone_outline(70, 110, BONES[i]), fill=WHITE, op=0.12),
            path(bone_outline(70, 110, BONES[i]), fill="none", sw=5, stroke="#e1f5fe", dash="14 10")]


def progress_frame():
    return [rect(5, 5, 410, 50, rx=25, fill=CRM, sw=8),
            path("M30 14 H390 Q400 14 400 20 H20 Q20 14 30 14 Z", fill=CRM_D, op=0.7)]


def progress_fill():
    res = [rect(0, 0, 400, 40, rx=20, fill=GRN_D), rect(0, 0, 400, 35, rx=17.5, fill=GRN)]
    poly = rounded_rect_poly(0, 0, 400, 35, 17.5, steps=8)
    for k in range(10):
        x0 = 30 + k * 40
        band = [(x0, 0), (x0 + 18, 0), (x0 + 4, 35), (x0 - 14, 35)]
        res.append(polygon(clip_convex(band, poly), fill=GRN_L))
    res.append(rect(18, 6, 364, 8, rx=4, fill=WHITE, op=0.5))
    return res


# =================================================================== writing it all

def build(out_dir):
    reg = []

    def put(name, w, h, parts):
        write(out_dir, name, w, h, parts, reg)

    for p in range(COUNT):
        put(f"Patient{p}Idle", 360, 420, patient(p, sad=False))
        put(f"Patient{p}Sad", 360, 420, patient(p, sad=True))
        put(f"Patient{p}Happy", 360, 420, patient(p, sad=False, happy=True))
        put(f"HandFront{p}", HAND_W, HAND_H, hand_front(p))
        put(f"HandBack{p}", HAND_W, HAND_H, hand_back(p))
        put(f"ExtensionFront{p}", 300, 260, extension(p, back=False))
        put(f"ExtensionBack{p}", 300, 260, extension(p, back=True))
        put(f"Finger{p}", 70, 70, smudge(p))
        for k in range(5):
            put(f"IceFinger{p}_{k}", 90, 120, ice_cap(p, k))
        put(f"Callus{p}", 80, 60, callus(p))
        for k in range(3):
            put(f"Cut{p}_{k}", 120, 60, cut(p, k, back=False))
            put(f"BackCut{p}_{k}", 120, 60, cut(p, k, back=True))
        put(f"Glass{p}", 70, 70, glass(p))
        put(f"Bite{p}", 110, 110, bite(p))
        put(f"Cuticle1_{p}", 50, 40, cuticle(p, 1))
        put(f"Cuticle2_{p}", 50, 40, cuticle(p, 2))
    put("SewingWound", 180, 90, sewing_wound())
    put("WoundOpen", 300, 150, wound_open())
    put("WoundStitched", 300, 150, wound_stitched())
    for name, fn in TOOLS.items():
        put(name, 170, 170, fn())
    put("Tray", TRAY_W, 300, tray())
    put("PhaseNextButton", 150, 150, round_button(GRN_D, GRN, next_icon()))
    put("OkRoundButton", 150, 150, round_button(GRN_D, GRN, ok_icon()))
    put("PhasePrevButton", 150, 150, round_button(ORA_D, ORA, prev_icon()))
    put("CameraPhaseButton", 150, 150, round_button(PNK_D, PNK, camera_icon()))
    put("TurnHandButton", 150, 150, round_button(YEL_D, YEL, turn_icon()))
    put("SettingsButton", 150, 150, round_button(PUR_D, PUR, gear_icon()))
    put("NewPatientButton", 150, 150, round_button(BLU_D, BLU, new_patient_icon()))
    put("ParentsButton", 150, 150, round_button(SILVER_D, SILVER, parents_icon()))
    put("NoVideo", 290, 220, no_video())
    put("SettingsDrawer", 150, 460, settings_drawer())
    put("Clock", 180, 180, big_clock())
    put("CheckIcon", 120, 120, check_icon())
    put("DoneMark", 80, 80, done_mark())
    put("Indicator", 120, 120, indicator())
    put("TutorialPanel", 300, 200, tutorial_panel())
    put("TutorialHand", 120, 140, tutorial_hand())
    for i in range(len(PLASTER_DESIGNS)):
        put(f"Plaster{i}", 160, 80, plaster(i))
    put("PlasterLocked", 160, 80, plaster_locked())
    put("PlasterBGWatchVideo", 90, 90, watch_video_badge())
    for i in range(len(POLISH)):
        put(f"NailPolish{i}", 100, 100, nail_polish(i))
    put("XrayBackground", 620, 760, xray_background())
    for i in range(len(BONES)):
        put(f"BoneSlot{i}", 140, 220, bone_slot(i))
        put(f"Bone{i}", 140, 220, bone(i))
    put("ThreadEmpty", 220, 40, thread_empty())
    put("ThreadStitched", 220, 40, thread_stitched())
    put("Needle", 120, 60, needle_small())
    put("ProgressFrame", 420, 60, progress_frame())
    put("ProgressFill", 400, 40, progress_fill())
    import life_art  # noqa: E402 (it draws with this module's pieces)
    life_art.build(put)
    return reg


def geometry():
    print("HandFront (palm side, thumb on the left), 520 x 720; HandBack is its mirror image (x -> 520 - x).")
    for k, (bx, by, a, w, L) in enumerate(FINGERS):
        tx, ty = along(k, 0)
        cw, ch = ICE_CAPS[k]
        cx, cy = along(k, ch / 2)
        print(f"  finger {k}: tip ({tx:.0f}, {ty:.0f}), width {w}, angle {a} deg, "
              f"icy cap {cw}x{ch} centred at ({cx:.0f}, {cy:.0f})")


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--geometry", action="store_true", help="print where the fingers of the hand are")
    args = art_arguments(__doc__, ap)
    if args.geometry:
        geometry()
    else:
        write_art(build, args.out)


if __name__ == "__main__":
    main()
