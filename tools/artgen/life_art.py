"""The pictures that make the game feel alive: celebration confetti, the patients' eyes and
stickers, the sticker board's slots, the waving hand, the safety goggles and spray cloud, the
room's swaying plant and drifting cloud, and the grown-ups' gate picture.

Called from treatment_art.build(); the same drawing helpers and palette.
"""


from svgkit import OUT, circle, ellipse, group, heart_d, lighter, path, rect, sparkle_d, star_d

import treatment_art as ta

WHITE = ta.WHITE


# ----------------------------------------------------------------- celebrations

def confetti_star():
    """White with the dark outline, so a particle's tint colours its body and keeps the line."""
    return [path(star_d(24, 25, 21, 9.5), fill=WHITE, sw=4.5),
            ellipse(18, 17, 4.5, 2.5, rot=-30, fill=WHITE, op=0.9)]


def confetti_heart():
    return [path(heart_d(24, 24, 19), fill=WHITE, sw=4.5),
            ellipse(15, 16, 4.5, 2.8, rot=-35, fill=WHITE, op=0.9)]


def pop_burst():
    """The flash where a task is done: a star with short rays around it, white so it can be
    tinted."""
    res = []
    for k in range(8):
        a = k * 45.0
        res.append(rect(75, 6, 10, 24, rx=5, rot=(a, 80, 80), fill=WHITE, sw=5))
    res.append(path(star_d(80, 83, 44, 21), fill=WHITE, sw=6))
    res.append(ellipse(66, 66, 8, 4.5, rot=-35, fill=WHITE))
    return res


# ----------------------------------------------------------------- the patient

def patient_eye():
    """One of a patient's eyes, drawn apart from the face so it can blink and look about."""
    return [circle(20, 20, 13, fill=OUT), circle(24, 15, 4.5, fill=WHITE)]


def sticker(p):
    """A die-cut sticker of the healed patient: the happy face on a rounded card."""
    pt = ta.PATIENTS[p]
    back = lighter(pt["sleeve"], 0.55)
    res = [rect(6, 6, 188, 218, rx=44, fill=WHITE, sw=7),
           rect(20, 20, 160, 190, rx=32, fill=back)]
    res += [group(ta.patient(p, sad=False, happy=True), "translate(24.5 30) scale(0.42)")]
    res += [rect(20, 20, 160, 190, rx=32, fill="none", sw=5, stroke=lighter(pt["sleeve"], 0.2)),
            path(star_d(160, 44, 16, 7), fill=ta.YEL, sw=4),
            path(sparkle_d(40, 46, 9), fill=WHITE)]
    return res


def sticker_slot():
    """Where a sticker will go: a faint dashed card with a star waiting in it."""
    return [rect(8, 8, 184, 214, rx=42, fill=WHITE, op=0.45),
            rect(8, 8, 184, 214, rx=42, fill="none", sw=7, stroke=ta.WOOD_D, dash="18 14"),
            path(star_d(100, 118, 38, 17), fill=ta.WOOD_D, op=0.55)]


def wave_hand(tone):
    """An open hand raised to wave, in one of the four skin tones."""
    t = ta.TONES[tone]
    shapes = []
    for x, y, h, a in ((30, 22, 54, -16), (50, 10, 62, -5), (70, 12, 60, 6), (88, 24, 50, 17)):
        shapes.append(lambda fill, sw=None, stroke=None, x=x, y=y, h=h, a=a:
                      rect(x, y, 20, h, rx=10, rot=(a, x + 10, y + h), fill=fill, sw=sw, stroke=stroke))
    shapes.append(lambda fill, sw=None, stroke=None:
                  rect(6, 62, 46, 20, rx=10, rot=(-38, 40, 78), fill=fill, sw=sw, stroke=stroke))
    shapes.append(lambda fill, sw=None, stroke=None:
                  rect(24, 56, 76, 62, rx=28, fill=fill, sw=sw, stroke=stroke))
    shapes.append(lambda fill, sw=None, stroke=None:
                  rect(42, 106, 40, 24, rx=8, fill=fill, sw=sw, stroke=stroke))
    res = ta.outline_then_fill(shapes, t["base"], 6)
    res += [path("M46 92 Q62 100 80 92", fill="none", sw=4, stroke=t["shade"]),
            ellipse(58, 74, 14, 8, fill=t["light"], op=0.7)]
    return res


def goggles():
    """Laser goggles the patient puts on while the laser is held: two green lenses on a strap."""
    return [rect(6, 34, 208, 22, rx=11, fill=ta.PUR_D, sw=6),
            circle(62, 45, 36, fill=ta.SILVER, sw=7), circle(158, 45, 36, fill=ta.SILVER, sw=7),
            circle(62, 45, 26, fill=ta.GRN, sw=5), circle(158, 45, 26, fill=ta.GRN, sw=5),
            path("M98 40 Q110 30 122 40", fill="none", sw=8),
            ellipse(52, 34, 10, 6, rot=-30, fill=WHITE, op=0.7),
            ellipse(148, 34, 10, 6, rot=-30, fill=WHITE, op=0.7)]


def spray_cloud():
    """A little cloud of mist that puffs out while the spray is held."""
    blobs = [(50, 78, 34), (88, 60, 40), (132, 66, 36), (160, 88, 28), (104, 96, 34), (66, 100, 26)]
    shapes = [lambda fill, sw=None, stroke=None, b=b: circle(b[0], b[1], b[2], fill=fill, sw=sw, stroke=stroke)
              for b in blobs]
    res = ta.outline_then_fill(shapes, ta.BLU_L, 5)
    res += [ellipse(80, 52, 16, 8, rot=-15, fill=WHITE, op=0.8), circle(140, 54, 6, fill=WHITE, op=0.8)]
    return res


# ----------------------------------------------------------------- the main menu

def menu_plant():
    """The potted plant's leaves (the pot stays in the background): they sway from the base."""
    # Drawn in the background's own coordinates, moved so the box starts at (30, 500).
    return [group([path("M68 640 Q40 580 56 540 Q84 578 82 640 Z", fill=ta.GRN, sw=6),
                   path("M90 640 Q90 560 116 520 Q130 580 104 640 Z", fill=ta.GRN, sw=6),
                   path("M110 644 Q130 590 162 574 Q154 624 124 650 Z", fill=ta.GRN_L, sw=6),
                   path("M60 600 Q66 580 62 560 M106 600 Q112 570 114 540", fill="none", sw=3,
                        stroke=WHITE, op=0.5)],
                  "translate(-30 -500)")]


def menu_plant_rim():
    """The pot's rim, drawn over the leaves' bases."""
    return [rect(6, 6, 98, 24, rx=10, fill=ta.ORA, sw=7),
            rect(16, 12, 38, 8, rx=4, fill=WHITE, op=0.45)]


def framed_heart():
    """The heart picture in the frame on the wall (where the main menu hangs its sticker
    board instead)."""
    return [group([path("M553 284 Q510 258 522 234 Q534 216 553 238 Q572 216 584 234 Q596 258 553 284 Z",
                        fill=ta.PNK, sw=6),
                   ellipse(540, 238, 6, 4, rot=-30, fill=WHITE, op=0.7)],
                  "translate(-503 -205)")]


def sticker_board_frame():
    """The frame on the wall as a board of its own, for the finale's corner."""
    return [rect(4, 4, 182, 162, rx=20, fill=ta.YEL, sw=8),
            rect(22, 22, 146, 126, rx=10, fill=ta.CRM, sw=6)]


def sky_cloud():
    return [path("M20 52 Q6 52 6 40 Q6 26 24 26 Q28 6 52 6 Q72 6 78 24 Q100 22 102 40 Q102 52 88 52 Z",
                 fill=WHITE, op=0.95)]


# ----------------------------------------------------------------- the grown-ups' gate

def grown_up_and_child():
    """A grown-up holding a child's hand: the gate is for them."""
    adult, child = ta.TONES[1], ta.TONES[0]
    return [ellipse(100, 188, 80, 8, fill=OUT, op=0.12),
            # the grown-up
            rect(52, 86, 56, 86, rx=22, fill=ta.BLU, sw=6),
            rect(58, 160, 18, 28, rx=8, fill=ta.PUR_D, sw=5), rect(84, 160, 18, 28, rx=8, fill=ta.PUR_D, sw=5),
            circle(80, 56, 27, fill=adult["base"], sw=6),
            path("M54 50 Q58 24 82 26 Q106 28 106 52 Q96 40 80 42 Q64 42 54 50 Z", fill="#6b3f24", sw=5),
            circle(71, 58, 3.2, fill=OUT), circle(89, 58, 3.2, fill=OUT),
            path("M72 68 Q80 74 88 68", fill="none", sw=3.5),
            # the hands held
            path("M106 112 Q124 122 132 134", fill="none", sw=14),
            path("M106 112 Q124 122 132 134", fill="none", sw=6, stroke=adult["base"]),
            # the child
            rect(126, 126, 42, 48, rx=16, fill=ta.PNK, sw=6),
            rect(132, 166, 12, 20, rx=6, fill=ta.BLU_D, sw=4), rect(150, 166, 12, 20, rx=6, fill=ta.BLU_D, sw=4),
            circle(147, 106, 21, fill=child["base"], sw=6),
            path("M127 102 Q130 82 148 84 Q166 86 168 104 Q158 94 147 96 Q136 96 127 102 Z", fill=ta.YEL_D, sw=4),
            circle(140, 108, 2.8, fill=OUT), circle(154, 108, 2.8, fill=OUT),
            path("M141 116 Q147 121 153 116", fill="none", sw=3),
            path(heart_d(180, 46, 12), fill=ta.PNK, sw=4)]


def build(put):
    put("ConfettiStar", 48, 48, confetti_star())
    put("ConfettiHeart", 48, 48, confetti_heart())
    put("PopBurst", 160, 160, pop_burst())
    put("PatientEye", 40, 40, patient_eye())
    for p in range(ta.COUNT):
        put(f"Patient{p}IdleBody", 360, 420, ta.patient(p, sad=False, eyes=False))
        put(f"Patient{p}SadBody", 360, 420, ta.patient(p, sad=True, eyes=False))
        put(f"Sticker{p}", 200, 230, sticker(p))
    put("StickerSlot", 200, 230, sticker_slot())
    for tone in range(len(ta.TONES)):
        put(f"WaveHand{tone}", 124, 136, wave_hand(tone))
    put("Goggles", 220, 90, goggles())
    put("SprayCloud", 200, 140, spray_cloud())
    put("MenuPlant", 140, 160, menu_plant())
    put("MenuPlantRim", 110, 36, menu_plant_rim())
    put("SkyCloud", 108, 58, sky_cloud())
    put("FramedHeart", 100, 90, framed_heart())
    put("StickerBoardFrame", 190, 170, sticker_board_frame())
    put("GrownUpAndChild", 200, 200, grown_up_and_child())
