#!/usr/bin/env python3
"""Writes the house-ad card of the knee with its plaster as an SVG file into content/art/ (the
other cards are drawn by hand).

    python3 tools/artgen/ad_art.py            # writes into content/art/
    python3 tools/artgen/ad_art.py --out DIR  # writes somewhere else (for previews)

Python 3 standard library only.  A child's leg bent at the knee, seen from the side, shorts
above and a shoe below, a plaster across the knee and a heart: a scraped knee made better.
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from svgkit import OUT, art_arguments, ellipse, heart_d, path, rect, sparkle_d, write, write_art  # noqa: E402

CARD, SKIN, SKIN_D, SKIN_L = "#ffe3ec", "#f6c19b", "#e8a57c", "#fde0c8"
SHORTS, SHORTS_D, SOCK, SHOE, SHOE_D = "#4aa8e8", "#2f86c4", "#ffffff", "#ef6c47", "#c94f2f"
PLASTER, PLASTER_PAD = "#ffe0b2", "#ffccbc"

HIP, KNEE, ANKLE = (220, 250), (410, 520), (270, 790)
LEG = f"M{HIP[0]} {HIP[1]} L{KNEE[0]} {KNEE[1]} L{ANKLE[0]} {ANKLE[1]}"


def knee_card():
    res = [rect(6, 6, 588, 988, rx=56, fill=CARD, sw=10),
           ellipse(300, 905, 190, 26, fill=OUT, fop=0.1)]
    # The leg: one thick line bent at the knee, its outline drawn first.
    kx, ky = KNEE
    res += [path(LEG, sw=176, stroke=OUT), ellipse(kx + 14, ky - 6, 96, 92, fill=OUT),
            path(LEG, sw=160, stroke=SKIN), ellipse(kx + 14, ky - 6, 88, 84, fill=SKIN),
            path(f"M{HIP[0] + 40} {HIP[1] - 10} L{KNEE[0] + 36} {KNEE[1] - 30}", sw=22, stroke=SKIN_L, op=0.8),
            path(f"M{KNEE[0] - 40} {KNEE[1] + 70} L{ANKLE[0] - 30} {ANKLE[1] - 40}", sw=16, stroke=SKIN_D, op=0.5)]
    # Shorts over the thigh, a sock and a shoe.
    res += [path("M120 110 H340 Q372 110 366 144 L344 330 Q338 356 310 350 L150 318 Q118 312 116 280 L96 140 "
                 "Q92 110 120 110 Z", fill=SHORTS, sw=9),
            path("M150 318 L310 350", sw=7, stroke=SHORTS_D),
            rect(130, 140, 90, 16, rx=8, fill="#ffffff", op=0.45),
            rect(186, 742, 170, 74, rx=26, fill=SOCK, sw=9),
            path("M204 772 H342", sw=9, stroke=SHORTS),
            path("M186 812 H342 Q372 812 372 842 V858 Q372 876 354 876 H140 Q104 876 104 850 Q104 812 150 812 Z",
                 fill=SHOE, sw=9),
            path("M112 858 H364", sw=8, stroke=SHOE_D),
            rect(130, 824, 70, 12, rx=6, fill="#ffffff", op=0.45)]
    # The plaster across the knee, and a kiss of a heart: all better.
    res.append(f'<g transform="rotate(-28 {kx} {ky})">' +
               rect(kx - 110, ky - 34, 220, 68, rx=34, fill=PLASTER, sw=9) +
               rect(kx - 34, ky - 24, 68, 48, rx=10, fill=PLASTER_PAD) +
               "".join(ellipse(kx + dx, ky + dy, 3.5, 3.5, fill=OUT, fop=0.25)
                       for dx in (-80, -62, 62, 80) for dy in (-10, 10)) + "</g>")
    res += [path(heart_d(500, 300, 44), fill="#f48fb1", sw=8),
            path(sparkle_d(470, 420, 22), fill="#ffd54f", sw=5),
            path(sparkle_d(120, 560, 18), fill="#ffd54f", sw=5),
            path(sparkle_d(520, 660, 14), fill="#ffffff", sw=4)]
    return res


def build(out_dir):
    reg = []
    write(out_dir, "AdKneePlaster", 600, 1000, knee_card(), reg)
    return reg


if __name__ == "__main__":
    write_art(build, art_arguments(__doc__).out)
