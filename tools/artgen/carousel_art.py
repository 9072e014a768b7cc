#!/usr/bin/env python3
"""Writes the pictures of the patients' carousel as SVG files into content/art/: the locks a
child understands without reading, and the glow of the patient waiting to be picked.

    python3 tools/artgen/carousel_art.py            # writes into content/art/
    python3 tools/artgen/carousel_art.py --out DIR  # writes somewhere else (for previews)

Python 3 standard library only.  A locked card shows its patient faded and grey (the patient's
own picture from treatment_art.py, its colours taken away), a big padlock, a bold ring round
it that fills as the wait runs out, and the time left on a plate of its own.  When the lock
opens, the padlock's shackle springs up ("LockOpen").
"""

import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import treatment_art as art  # noqa: E402
from svgkit import art_arguments, circle, document, path, rect, write, write_art  # noqa: E402

GOLD, GOLD_D, STEEL = "#ffd54f", "#f0b429", "#b0bec5"
RING_TRACK, RING_FILL = "#ede7f6", "#7e57c2"
PLATE, PLATE_EDGE = "#ffffff", "#d1c4e9"
GLOW = "#ffe082"

# The patients who wait behind a lock.
LOCKED_PATIENTS = (6, 7)


def padlock(open_):
    """160 x 200: the padlock, its body low in the box; open, the shackle is lifted and turned
    aside about its left foot, its right foot out of the body."""
    shackle = "M44 108 V80 A36 36 0 0 1 116 80 V108"
    turn = ' transform="translate(0 -12) rotate(-22 44 108)"' if open_ else ""
    res = [f'<g{turn}>' + path(shackle, sw=30) + path(shackle, stroke=STEEL, sw=15) +
           path("M52 76 A28 28 0 0 1 70 54", stroke="#ffffff", op=0.6, sw=6) + "</g>",
           rect(18, 100, 124, 88, rx=26, fill=GOLD, sw=9),
           path("M22 160 H138 V162 A22 22 0 0 1 116 184 H44 A22 22 0 0 1 22 162 Z", fill=GOLD_D),
           rect(18, 100, 124, 88, rx=26, sw=9),
           rect(30, 110, 34, 10, rx=5, fill="#ffffff", fop=0.55),
           circle(80, 134, 13, fill=art.OUT),
           path("M73 138 L87 138 L91 162 Q91 166 87 166 H73 Q69 166 69 162 Z", fill=art.OUT)]
    return res


def ring(colour, track):
    """250 x 250: a thick ring round the padlock, the clock the child watches fill."""
    if track:
        return [circle(125, 125, 108, fill="none", sw=40),
                circle(125, 125, 108, fill="none", stroke=colour, sw=30)]
    return [circle(125, 125, 108, fill="none", stroke=colour, sw=30),
            path("M125 21 A104 104 0 0 1 200 52", stroke="#ffffff", op=0.45, sw=7)]


def plate():
    """290 x 112: the plate the time left is written on, inside the card."""
    return [rect(8, 12, 274, 94, rx=30, fill=art.OUT, op=0.15),
            rect(6, 6, 278, 94, rx=30, fill=PLATE, sw=6),
            rect(16, 14, 258, 12, rx=6, fill=PLATE_EDGE, op=0.6)]


def glow():
    """440 x 580, round a 360 x 500 card: a warm glow just outside its edge, the card waiting to
    be picked. The middle is left clear, so it may lie over the card."""
    res = []
    for inset, op in ((6, 0.2), (16, 0.35), (26, 0.55)):
        res.append(rect(inset, inset, 440 - 2 * inset, 580 - 2 * inset, rx=64 - inset, fill="none",
                        stroke=GLOW, sw=12, op=op))
    return res


HEX = re.compile(r"#([0-9a-fA-F]{6})")


def faded(svg_text):
    """The picture's colours taken away and washed out: grey by their lightness, pale, a little
    cool, so a locked patient reads as waiting behind glass."""
    def grey(m):
        r, g, b = (int(m.group(1)[i:i + 2], 16) for i in (0, 2, 4))
        y = 0.3 * r + 0.59 * g + 0.11 * b
        out = [y + (t - y) * 0.55 for t in (226, 228, 238)]  # towards a pale blue-grey
        return "#" + "".join(f"{max(0, min(255, round(v))):02x}" for v in out)
    return HEX.sub(grey, svg_text)


def build(out_dir):
    reg = []

    def put(name, w, h, parts):
        write(out_dir, name, w, h, parts, reg)

    put("LockClosed", 160, 200, padlock(False))
    put("LockOpen", 160, 200, padlock(True))
    put("LockRing", 250, 250, ring(RING_TRACK, track=True))
    put("LockRingFill", 250, 250, ring(RING_FILL, track=False))
    put("LockPlate", 290, 112, plate())
    put("CardGlow", 440, 580, glow())
    for p in LOCKED_PATIENTS:
        name = f"Patient{p}Locked"
        text = faded(document(360, 420, art.patient(p, sad=False)))
        with open(os.path.join(out_dir, name + ".svg"), "w", encoding="utf-8") as f:
            f.write(text)
        reg.append((name, 360, 420, len(text.encode("utf-8"))))
    return reg


if __name__ == "__main__":
    write_art(build, art_arguments(__doc__).out)
