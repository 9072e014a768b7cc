"""Writes content/scenes/Level.json, the treatment scene, from the tables below."""
import json
import os
import sys

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
OUT = os.path.join(ROOT, "content", "scenes", "Level.json")
# The finger spots follow the hand art's own geometry.
sys.path.insert(0, os.path.join(ROOT, "tools", "artgen"))
import treatment_art as art  # noqa: E402
P = 8
def rt(x=0, y=0, w=100, h=100, **kw):
    d = {"type": "RectTransform", "anchoredPosition": [x, y], "sizeDelta": [w, h]}
    d.update(kw); return d
def img(sprite=None, ray=False, color=None, enabled=None):
    d = {"type": "Image"}
    if sprite: d["sprite"] = sprite
    if not ray: d["raycastTarget"] = False
    if color: d["color"] = color
    if enabled is not None: d["enabled"] = enabled
    return d
def states(*names):
    out = []
    for n in names:
        if isinstance(n, tuple): out.append({"name": n[0], "clip": n[1]})
        else: out.append({"name": n})
    return out
def call(target, comp, op, arg=None):
    d = {"target": target, "component": comp, "operation": op}
    if arg is not None: d["argument"] = arg
    return d
def on_edge(x, y, w, h, anchor):
    """A control that follows a screen edge inside the safe area: at (x, y) of the 720 x 1280
    reference area, kept at that distance from the edge or corner `anchor` (fractions of the
    screen, (0, 1) the top left) on a screen of any shape."""
    ax, ay = anchor
    return rt(round(x - (ax - 0.5) * 720), round(y - (ay - 0.5) * 1280), w, h,
              anchorMin=[ax, ay], anchorMax=[ax, ay], safeArea=True)
def stretched(name, children, extra=None):
    """A holder over the whole screen, whatever its shape."""
    return {"name": name, "components": [rt(0, 0, 0, 0, anchorMin=[0, 0], anchorMax=[1, 1])] + (extra or []),
            "children": children}
def full(name, children, extra=None, active=True):
    o = {"name": name, "components": [rt(0, 0, 720, 1280)] + (extra or []), "children": children}
    if not active: o["active"] = False
    return o

STAGE = "Canvas/Stage"
FRONT = STAGE + "/Hand/Front"
BACK = STAGE + "/Hand/Back"

# ---------- spots ----------
def spot(name, x, y, w, h, sprite=None, color=None, shape=1.5, picture=False, indicator=True, injury_name="Injury", ring_on=False):
    """A target spot: trigger 1.5x the drawn injury, the injury under AnimationHolder."""
    ah_children = []
    if picture:
        ah_children.append({"name": "Picture", "components": [rt(0, 0, w, h), img("White", color=[1, 1, 1, 0])]})
    comps = [rt(x, y, w, h), {"type": "BoxShape", "size": [w * shape, h * shape], "pointerTarget": False}]
    if picture:
        comps.append({"type": "TargetItem", "imageHolderForAnimatedSprite": "./AnimationHolder/Picture"})
    children = [
        {"name": "AnimationHolder", "components": [rt(0, 0, w, h), img(sprite, color=color)] +
            ([{"type": "Animator", "states": states("Resting", (name + "Active", "SpotActive"))}] if picture else []), "children": ah_children},
        {"name": "ParticleHolder", "template": "SmallSparkle"},
    ]
    if indicator:
        children.append({"name": "Indicator", "active": ring_on, "components": [rt(0, 0, w * 1.3 + 20, h * 1.3 + 20), img("Indicator"),
            {"type": "Animator", "states": states(("Pulse", "IndicatorPulse"))}]})
    return {"name": name, "components": comps, "children": children}

HAND_W, HAND_H = 480, 560  # the hand picture's box; the art is drawn in art.HAND_W x art.HAND_H

def on_hand(point, back=False):
    """A point of the hand art in the hand's layout units; the back is the art mirrored."""
    x, y = point
    if back:
        x = art.HAND_W - x
    return (round((x - art.HAND_W / 2) * HAND_W / art.HAND_W), round((art.HAND_H / 2 - y) * HAND_H / art.HAND_H))

def scaled(w, h):
    return (round(w * HAND_W / art.HAND_W), round(h * HAND_H / art.HAND_H))

LM = "Canvas/Level"
def hand_image(sprite, side):
    # Tapping the hand makes that side wiggle; the spots on it take no presses.
    return {"name": "HandImage", "components": [rt(0, 0, 480, 560), img(sprite, ray=True),
        {"type": "Button", "onClick": [call(LM, "LevelManager", "HandTapped", side)]}]}
WIGGLE = {"type": "Animator", "entry": "Rest", "states": states("Rest", ("Wiggle", "HandWiggle"))}

front = [
    {"name": "HandExtension", "components": [rt(0, -300, 230, 200), img("ExtensionFront0")]},
    hand_image("HandFront0", FRONT),
]
# Dirt sits on the fingertip pads, under any ice cap.
for k in range(5):
    x, y = on_hand(art.along(k, 26))
    front.append(spot("Finger%d" % k, x, y, 56, 56, "Finger0"))
for k in range(5):
    cw, ch = art.ICE_CAPS[k]
    x, y = on_hand(art.along(k, ch / 2))
    w, h = scaled(cw, ch)
    front.append(spot("IceFinger%d" % k, x, y, w + 6, h + 6, "IceFinger0_%d" % k))
callus_xy = [(-95, 80), (-15, 105), (65, 90)]
for k, (x, y) in enumerate(callus_xy): front.append(spot("Callus%d" % k, x, y, 56, 50, "Callus0"))
cut_xy = [(-70, -30), (45, -5), (95, -95)]
for k, (x, y) in enumerate(cut_xy): front.append(spot("Cut%d" % k, x, y, 96, 44, "Cut0_%d" % k))
glass_xy = [(-120, -110), (10, -140), (120, 20)]
for k, (x, y) in enumerate(glass_xy): front.append(spot("Glass%d" % k, x, y, 44, 44, "Glass0"))
front.append(spot("Bite", -40, -185, 100, 80, "Bite0"))
# The rash and the bruise sit low on the palm and the back, clear of the sleeve.
front.append(spot("Rash", 60, -200, 70, 60, "ParticleDot", color=[0.95, 0.45, 0.55, 0.9]))

back = [
    {"name": "HandExtension", "components": [rt(0, -300, 230, 200), img("ExtensionBack0")]},
    hand_image("HandBack0", BACK),
]
def nail_box(k):
    """The nail of finger k as the art draws it: distance of its centre from the tip, size."""
    w = art.FINGERS[k][3]
    nh = w * (0.62 if k == 0 else 0.7)
    return w * 0.16 + nh / 2, w * 0.62, nh

for k in range(5):
    t, nw, nh = nail_box(k)
    x, y = on_hand(art.along(k, t), back=True)
    w, h = scaled(nw, nh)
    back.append(spot("Nail%d" % k, x, y, w, h, None, color=[1, 1, 1, 0], picture=True))
# The cuticles: one at the nail's root, one along its side.
for k in range(5):
    t, nw, nh = nail_box(k)
    x, y = on_hand(art.along(k, t + nh / 2 + 6), back=True)
    back.append(spot("CuticleA%d" % k, x, y, 40, 20, "Cuticle1_0"))
for k in range(5):
    t, nw, nh = nail_box(k)
    x, y = on_hand(art.along(k, t, side=nw / 2 + 4), back=True)
    back.append(spot("CuticleB%d" % k, x, y, 18, 36, "Cuticle2_0"))
bcut_xy = [(-80, -20), (50, -60), (110, 50)]
for k, (x, y) in enumerate(bcut_xy): back.append(spot("BackCut%d" % k, x, y, 96, 44, "BackCut0_%d" % k, picture=True))
stitch = spot("StitchWound", -30, -165, 160, 70)
# The stitching game swaps the open wound (child 0) for the stitched one (child 1).
stitch["children"][0]["components"] = [rt(0, 0, 160, 70)]
stitch["children"][0]["children"] = [{"name": "Open", "components": [rt(0, 0, 160, 70), img("SewingWound")]},
                                     {"name": "Stitched", "components": [rt(0, 0, 160, 80), img("WoundStitched", enabled=False)]}]
back.append(stitch)
back.append(spot("Bruise", 65, -195, 70, 60, "ParticleDot", color=[0.55, 0.35, 0.75, 0.9]))

# The picture tools' spot is a ring that pulses until the last picture is taken.
camera_stage = [spot("PhotoSpot", 0, 40, 240, 240, color=[1, 1, 1, 0], shape=1.5, indicator=True, ring_on=True)]

def lst(fmt, n): return [fmt % k for k in range(n)]

# ---------- tools ----------
TOOL_COMMON = {"tutorialObjectHolder": "Canvas/TutorialPanel", "buttonsHolder": "Canvas/Buttons",
    "tutorialImageHolder": "Canvas/TutorialPanel/Picture", "tutorialCheckImageObjectHolder": "Canvas/TutorialPanel/CheckHolder"}

# Everything a child taps is at least 120 layout units across (1.1 cm on a small phone).
TOOL = 130
TAP = 130

def extra_item(name, x, y, w, h, sprite, show_clip):
    """Something that shows while a tool is held (its "Show" and "Hide" states on the first
    child, as the tool plays them)."""
    return {"name": name, "components": [rt(x, y, w, h)], "children": [
        {"name": "Picture", "components": [rt(0, 0, w, h), img(sprite),
            {"type": "Animator", "entry": name + "Hidden", "states": states((name + "Hidden", "ExtraHidden"),
                (name + "Show", show_clip), (name + "Hide", "ExtraHide"))}]}]}

def tool(name, sprite, x, y, fields, done_mark=None, hidden_picture=False, parent_path="", extra=None):
    path = parent_path + "/" + name
    f = {"type": "HoldItemOverItem", "anim": path, "thisItemTutorialImage": sprite}
    f.update(TOOL_COMMON)
    if done_mark: f["itemDoneMark"] = done_mark
    f.update(fields)
    comps = [rt(x, y, TOOL, TOOL), img(sprite, ray=True, color=[1, 1, 1, 0] if hidden_picture else None), f,
             {"type": "ItemDragScript", "draggingSpeed": 14},
             {"type": "BoxShape", "size": [70, 70]},
             {"type": "Animator", "entry": name + "Idle", "states": states((name + "Idle", "ToolIdle"), ("Work", "ToolWork"),
                 ("Grabbed", "ToolGrabbed"), ("JustDragIsTrueAnimation", "ToolWaiting"), ("ItemBlinking", "ToolBlink"),
                 ("ItemLocked", "ToolShake"), ("Wiggle", "ToolWiggle"))}]
    ah = {"name": "AnimationHolder", "components": [rt(0, 0, TOOL, TOOL), {"type": "UiGroup", "blocksRaycasts": False}]}
    if hidden_picture:
        ah["children"] = [{"name": "Picture", "components": [rt(0, 0, TOOL, TOOL), img(sprite)]}]
    return {"name": name, "components": comps, "children": [
        {"name": "ParticleHolder", "template": "ToolPuff"}, ah] + ([extra] if extra else [])}

def mark(name, x=0, y=0):
    return {"name": name, "template": "DoneMark", "components": [rt(x, y, 54, 54)]}

TRAY = STAGE + "/Tray"
FT = STAGE + "/FrontTools"
BT = STAGE + "/BackTools"
CT = STAGE + "/CameraTools"

def cands(fmt, n, base): return [base + "/" + (fmt % k) for k in range(n)]
def inds(fmt, n, base): return [base + "/" + (fmt % k) + "/Indicator" for k in range(n)]
def fades(fmt, n, base): return [base + "/" + (fmt % k) + "/AnimationHolder" for k in range(n)]

tray_tools = {
  0: ("Item0", "ToolTweezers", {"allTargetItems": cands("Glass%d", 3, FRONT), "allIndicatorImagesObjectHolders": inds("Glass%d", 3, FRONT),
      "targetItemsCountMin": 1, "targetItemsCountMax": 4, "progressTime": 0.8, "itemAnimatedWhenOverItem": True, "animationName": "Work",
      "thisItemMakesCharacterSad": True, "playFinishedItemUsingParticle": True, "hideTargetGraphics": True,
      # Glass splinters fly: the patient puts on safety goggles while the tweezers are out.
      "showAdditionalItem": True, "additionalObjectHolder": "Canvas/PatientGoggles",
      "soundNeedsToPlayWhenOnTarget": True, "soundName": "GlassSound"}),
  2: ("Item2", "ToolHairDryer", {"allTargetItems": cands("IceFinger%d", 5, FRONT), "allIndicatorImagesObjectHolders": inds("IceFinger%d", 5, FRONT),
      "targetItemsCountMin": 2, "targetItemsCountMax": 4, "progressTime": 1.2, "fadeout": True, "allFadeoutImages": fades("IceFinger%d", 5, FRONT),
      "itemParticlePlayWhenOverItem": True, "itemAnimatedWhenOverItem": True, "animationName": "Work",
      "soundNeedsToPlayWhenOnTarget": True, "soundName": "IceMelting"}),
  4: ("Item4", "ToolSpray", {"allTargetItems": cands("Cut%d", 3, FRONT), "allIndicatorImagesObjectHolders": inds("Cut%d", 3, FRONT),
      "targetItemsCountMin": 1, "targetItemsCountMax": 4, "progressTime": 0.8, "itemParticlePlayWhenGrabed": True,
      "playAnimationWhenGrabbed": True, "grabbedAnimationName": "Grabbed", "thisItemMakesCharacterSad": True,
      "playFinishedItemUsingParticle": True, "itemDependsOnThisItem": True, "itemThatDependsOnThisItem": TRAY + "/Item8",
      # A little cloud of mist puffs from the nozzle while the spray is held.
      "showAdditionalItem": True, "additionalObjectHolder": TRAY + "/Item4/SprayCloud",
      "soundNeedsToPlayWhenOnTarget": True, "soundName": "SpraySound"}),
  6: ("Item6", "ToolCleaner", {"allTargetItems": [FRONT + "/Bite"], "allIndicatorImagesObjectHolders": [FRONT + "/Bite/Indicator"],
      "targetItemsCountMin": 1, "targetItemsCountMax": 1, "justDragToAppropriatePlace": True, "justOpensPopup": True,
      "opensPanel": True, "itemPanel": "Canvas/PopUps/BitePanel", "hideTargetGraphics": True}),
  8: ("Item8", "ToolCream", {"allTargetItems": cands("Cut%d", 3, FRONT), "allIndicatorImagesObjectHolders": inds("Cut%d", 3, FRONT),
      "progressTime": 1.0, "rub": True, "fadeout": True, "allFadeoutImages": fades("Cut%d", 3, FRONT),
      "itemNeedsToBeDoneBeforeThisOne": True, "itemThatNeedToBeDone": TRAY + "/Item4",
      "soundNeedsToPlayWhenOnTarget": True, "soundName": "CremeSound"}),
  10: ("Item10", "ToolClipper", {"allTargetItems": cands("CuticleA%d", 5, BACK), "allIndicatorImagesObjectHolders": inds("CuticleA%d", 5, BACK),
      "targetItemsCountMin": 1, "targetItemsCountMax": 4, "progressTime": 0.7, "itemAnimatedWhenOverItem": True, "animationName": "Work",
      "hideTargetGraphics": True, "soundNeedsToPlayWhenOnTarget": True, "soundName": "GrickalicaSound"}),
  12: ("Item12", "ToolScissors", {"allTargetItems": cands("CuticleB%d", 5, BACK), "allIndicatorImagesObjectHolders": inds("CuticleB%d", 5, BACK),
      "targetItemsCountMin": 1, "targetItemsCountMax": 4, "progressTime": 0.7, "itemAnimatedWhenOverItem": True, "animationName": "Work",
      "hideTargetGraphics": True, "playFinishedItemUsingParticle": True, "soundNeedsToPlayWhenOnTarget": True, "soundName": "ZanokticaSound"}),
  14: ("Item14", "ToolPolish", {"allTargetItems": cands("Nail%d", 5, BACK), "allIndicatorImagesObjectHolders": inds("Nail%d", 5, BACK),
      "targetItemsCountMin": 1, "targetItemsCountMax": 3, "justDragToAppropriatePlace": True, "opensPopup": True,
      "opensAppropriatePanel": True, "popupItems": ["Canvas/PopUps/NailPanel%d" % i for i in range(1, 6)],
      "needSpriteSetAndAnimationPlay": True, "soundNeedsToPlayWhenOnTarget": True, "soundName": "FillingSound"}),
  16: ("Item16", "ToolPlaster", {"allTargetItems": cands("BackCut%d", 3, BACK), "allIndicatorImagesObjectHolders": inds("BackCut%d", 3, BACK),
      "targetItemsCountMin": 1, "targetItemsCountMax": 3, "justDragToAppropriatePlace": True, "opensPopup": True,
      "itemPopup": "Canvas/PopUps/PlastersPopup", "needSpriteSetAndAnimationPlay": True,
      "soundNeedsToPlayWhenOnTarget": True, "soundName": "BandageSound"}),
  18: ("Item18", "ToolNeedle", {"allTargetItems": [BACK + "/StitchWound"], "allIndicatorImagesObjectHolders": [BACK + "/StitchWound/Indicator"],
      "targetItemsCountMin": 1, "targetItemsCountMax": 1, "justDragToAppropriatePlace": True, "opensPopup": True,
      "itemPopup": "Canvas/PopUps/SewingWound", "thisItemOpensMiniGame": True, "justOpensPopup": True, "thisItemMakesCharacterSad": True,
      "soundNeedsToPlayWhenOnTarget": True, "soundName": "WoundStichedSound"}),
}
tray_children = []
for i in range(19):
    x = -280 + 70 * i if i < 10 else 600 + 70 * (i - 10)
    if i % 2:
        tray_children.append({"name": "Gap%d" % i, "components": [rt(x, 0, 20, 20)]})
    else:
        name, sprite, f = tray_tools[i]
        extra = extra_item("SprayCloud", 10, 95, 110, 77, "SprayCloud", "SprayCloudShow") if name == "Item4" else None
        tray_children.append(tool(name, sprite, x, 0, f, done_mark=TRAY + "/" + name + "Done", parent_path=TRAY, extra=extra))
for i in range(0, 19, 2):
    tray_children.append(mark(tray_tools[i][0] + "Done"))

front_tools = [
  tool("FileTool", "ToolFile", -290, 150, {"allTargetItems": cands("Callus%d", 3, FRONT), "allIndicatorImagesObjectHolders": inds("Callus%d", 3, FRONT),
      "targetItemsCountMin": 1, "targetItemsCountMax": 3, "progressTime": 1.0, "rub": True, "fadeout": True,
      "allFadeoutImages": fades("Callus%d", 3, FRONT), "soundNeedsToPlayWhenOnTarget": True, "soundName": "PolishingSound"},
      done_mark=FT + "/FileToolDone", parent_path=FT),
  tool("PowderTool", "ToolPowder", 290, 150, {"allTargetItems": [FRONT + "/Rash"], "allIndicatorImagesObjectHolders": [FRONT + "/Rash/Indicator"],
      "targetItemsCountMin": 1, "targetItemsCountMax": 1, "justDragToAppropriatePlace": True, "needsWaitTime": True, "waitTime": 1.0,
      "needsToShowClockAnimation": True, "graphicsDissappearWhenTargetReached": True, "playFinishedItemUsingParticle": True,
      "hideTargetGraphics": True, "soundNeedsToPlayWhenOnTarget": True, "soundName": "PowderSound"},
      done_mark=FT + "/PowderToolDone", hidden_picture=True, parent_path=FT),
  tool("SpongeTool", "ToolSponge", -290, -30, {"allTargetItems": cands("Finger%d", 5, FRONT), "allIndicatorImagesObjectHolders": inds("Finger%d", 5, FRONT),
      "targetItemsCountMin": 2, "targetItemsCountMax": 4, "progressTime": 1.0, "rub": True, "fadeout": True,
      "allFadeoutImages": fades("Finger%d", 5, FRONT), "itemAnimatedWhenOverItem": True, "animationName": "Work",
      "soundNeedsToPlayWhenOnTarget": True, "soundName": "BlueDirtSound"},
      done_mark=FT + "/SpongeToolDone", parent_path=FT),
  mark("FileToolDone", -250, 115), mark("PowderToolDone", 330, 115), mark("SpongeToolDone", -250, -65),
]
back_tools = [
  tool("LaserTool", "ToolLaser", 290, 150, {"allTargetItems": [BACK + "/Bruise"], "allIndicatorImagesObjectHolders": [BACK + "/Bruise/Indicator"],
      "targetItemsCountMin": 1, "targetItemsCountMax": 1, "justDragToAppropriatePlace": True, "needsWaitTime": True, "waitTime": 1.5,
      "animateWhenJustDragIsTrue": True, "hideTargetGraphics": True, "soundNeedsToPlayWhenOnTarget": True, "soundName": "LaserSound"},
      done_mark=BT + "/LaserToolDone", parent_path=BT),
  mark("LaserToolDone", 330, 115),
]
camera_tools = [
  tool("RendgenItem", "ToolXray", -290, -420, {"allTargetItems": [STAGE + "/CameraStage/PhotoSpot"],
      "targetItemsCountMin": 1, "targetItemsCountMax": 1, "justDragToAppropriatePlace": True, "opensPopup": True,
      "itemPopup": "Canvas/PopUps/BonesPuzzleGame", "thisItemOpensMiniGame": True, "justOpensPopup": True,
      "soundNeedsToPlayWhenOnTarget": True, "soundName": "RendgenSound"},
      done_mark=CT + "/RendgenItemDone", parent_path=CT),
  tool("CameraItem", "ToolCamera", 290, -420, {"allTargetItems": [STAGE + "/CameraStage/PhotoSpot"],
      "targetItemsCountMin": 1, "targetItemsCountMax": 1, "justDragToAppropriatePlace": True, "opensPopup": True,
      "goesToAppropriatePositionAndAnimate": True, "itemAnimatedWhenOverItem": True, "animationName": "Work",
      "itemPopup": "Canvas/PopUps/PhotoPopup", "soundNeedsToPlayWhenOnTarget": True, "soundName": "CameraSound"},
      done_mark=CT + "/CameraItemDone", parent_path=CT),
  mark("RendgenItemDone", -250, -455), mark("CameraItemDone", 330, -455),
]
# The x-ray and the camera share the photo spot, so each must take all of it.

hand = {"name": "Hand", "components": [rt(0, 20, 480, 560),
    {"type": "Animator", "entry": "BackToFrontTurn", "states": states(("FrontToBackTurn", "HandToBack"), ("BackToFrontTurn", "HandToFront"))}],
  "children": [
    {"name": "Front", "components": [rt(0, 0, 480, 560), WIGGLE], "children": front},
    {"name": "Back", "active": False, "components": [rt(0, 0, 480, 560), WIGGLE], "children": back}]}

# The stage is as tall as the screen and shows 535 units either side of the middle: the tray's
# other row (from 600 - 65 out) stays out of sight on the widest screen, and a tool dragged
# anywhere on a phone or a tablet stays in view.
STAGE_HALF_WIDTH = 535
stage = full("Stage", [
    {"name": "TrayBackground", "components": [rt(0, -470, 2 * STAGE_HALF_WIDTH, 210), img("Tray")]},
    hand,
    full("CameraStage", camera_stage, active=False),
    {"name": "Tray", "components": [rt(0, -470, 720, 200)], "children": tray_children},
    full("FrontTools", front_tools),
    full("BackTools", back_tools, active=False),
    full("CameraTools", camera_tools, active=False),
], extra=[{"type": "RectMask"}, {"type": "Animator", "entry": "FrontPhase", "states": states("FrontPhase", ("Phase1To2", "Phase1To2"), ("Phase2To1", "Phase2To1"),
    ("Phase2To3", "Phase2To3"), ("Phase3To2", "Phase3To2"))}])
stage["components"][0] = rt(0, 0, 2 * STAGE_HALF_WIDTH, 0, anchorMin=[0.5, 0], anchorMax=[0.5, 1])

# ---------- celebrations ----------
# Saturated colours of the art's kind, for confetti that reads from across the room.
CONFETTI = ["#ffc107", "#ff7043", "#29b6f6", "#ec407a", "#43a047", "#7c4dff"]
HEARTS = ["#ec407a", "#ff5252", "#ff7043"]

# ---------- patients ----------
# The face is the patient's picture squeezed into 260 x 260; the eyes are drawn apart from it
# (at these places of the 360 x 420 picture) so they can blink and follow the held tool.
FACE, ART_W, ART_H = 260, 360, 420
EYE_Y = round((ART_H / 2 - 204) * FACE / ART_H, 1)
EYE_X = round((222 - ART_W / 2) * FACE / ART_W, 1)
EYE_W, EYE_H = round(40 * FACE / ART_W, 1), round(40 * FACE / ART_H, 1)
def face_clip(p, mood, motion=None, eyes=False, events=None):
    # Calm and hurt faces come without eyes (the "Eyes" child has them); happy ones squint.
    sprite = "Patient%d%s" % (p, mood + "Body" if eyes else mood)
    tracks = [{"path": "", "property": "sprite", "keys": [[0, sprite]]},
              {"path": "Eyes", "property": "active", "keys": [[0, eyes]]}]
    for m in motion or []:
        tracks.append({"path": "", "property": m[0], "keys": m[1]})
    clip = {"duration": max([k[-1]["time"] if isinstance(k[-1], dict) else k[-1][0] for _, k in motion or []] + [0.1]),
            "tracks": tracks}
    if events: clip["events"] = events
    return clip
JUMP = ("scale", [{"time": 0, "value": [1, 1], "ease": "smooth"}, {"time": 0.15, "value": [1.08, 1.12], "ease": "smooth"},
                  {"time": 0.4, "value": [1, 1]}])
def yawn_clip(p):
    # Play time is up: a slow stretch and a "z z" beside the face.
    return {"duration": 2.4, "tracks": [
        {"path": "", "property": "sprite", "keys": [[0, "Patient%dIdle" % p]]},
        # the calm picture has its own eyes
        {"path": "Eyes", "property": "active", "keys": [[0, False]]},
        {"path": "", "property": "scale", "keys": [{"time": 0, "value": [1, 1], "ease": "smooth"}, {"time": 0.6, "value": [0.96, 1.1]},
            {"time": 1.4, "value": [0.96, 1.1], "ease": "smooth"}, {"time": 2.0, "value": [1, 1]}]},
        {"path": "", "property": "rotation", "keys": [[0, 0], [0.6, -5], [1.4, -5], [2.0, 0]]},
        {"path": "Zz", "property": "imageEnabled", "keys": [[0, False], [0.5, True], [2.4, False]]},
        {"path": "Zz", "property": "position", "keys": [{"time": 0.5, "value": [120, 90], "ease": "smooth"}, {"time": 2.4, "value": [150, 160]}]}]}
patients = []
for p in range(P):
    eyes = {"name": "Eyes", "components": [rt(0, EYE_Y, FACE, EYE_H), {"type": "PatientEyes"},
        # A blink every few seconds, never in step with the breath.
        {"type": "Animator", "states": states(("Blink", "PatientBlink"))}],
      "children": [{"name": "Left", "components": [rt(-EYE_X, 0, EYE_W, EYE_H), img("PatientEye")]},
                   {"name": "Right", "components": [rt(EYE_X, 0, EYE_W, EYE_H), img("PatientEye")]}]}
    # Breathing lifts the shoulders from the bottom of the figure.
    patients.append({"name": "Patient%d" % p, "active": False, "components": [rt(0, 270, 260, 260, pivot=[0.5, 0]),
        {"type": "Animator", "states": states(("Breathe", "PatientBreathe"))}], "children": [
        {"name": "Face", "components": [rt(0, 0, 260, 260), img("Patient%dIdleBody" % p, ray=True),
            {"type": "Button", "onClick": [call("Canvas/Level", "LevelManager", "PatientTapped")]},
            {"type": "AnimEvents"},
            {"type": "Animator", "entry": "Idle", "states": [
                {"name": "Idle", "clip": face_clip(p, "Idle", eyes=True)},
                {"name": "Sad", "clip": face_clip(p, "Sad", eyes=True)},
                # Well again: a little jump for joy.
                {"name": "Happy", "clip": face_clip(p, "Happy", [JUMP])},
                {"name": "Giggle", "clip": face_clip(p, "Happy", [("rotation", [[0, 0], [0.1, 6], [0.2, -6], [0.3, 5], [0.4, -4], [0.5, 2], [0.6, 0]])])},
                # A whole side of the hand is well: a jump, a happy wiggle and a giggle.
                {"name": "Cheer", "clip": face_clip(p, "Happy", [
                    ("position", [{"time": 0, "value": [0, 0], "ease": "smooth"}, {"time": 0.2, "value": [0, 40], "ease": "smooth"},
                                  {"time": 0.45, "value": [0, 0], "ease": "smooth"}, {"time": 0.6, "value": [0, 18], "ease": "smooth"},
                                  {"time": 0.8, "value": [0, 0]}]),
                    ("rotation", [[0, 0], [0.2, -8], [0.45, 8], [0.6, -5], [0.8, 0]])],
                    events=[{"time": 0.05, "call": {"component": "AnimEvents", "operation": "PlaySound", "argument": "PatientGiggle"}}])},
                {"name": "Yawn", "clip": yawn_clip(p)}]}],
         "children": [eyes, {"name": "Zz", "components": [rt(120, 90, 110, 76), img("SleepZ", enabled=False)]}]}]})

# ---------- buttons ----------
PULSE = {"type": "Animator", "entry": "Still", "states": states("Still", ("Pulse", "ButtonPulse"))}
def button(name, sprite, x, y, calls, size=150, edge=None, group=None, active=True, pulse=False):
    r = on_edge(x, y, size, size, edge) if edge else rt(x, y, size, size)
    comps = [r, img(sprite, ray=True), {"type": "Button", "onClick": [call("Canvas", "MenuManager", "PlayButtonClickSound")] + calls}]
    if group is not None: comps.append({"type": "UiGroup", "alpha": group, "interactable": group > 0, "blocksRaycasts": group > 0})
    if pulse: comps.append(PULSE)
    o = {"name": name, "components": comps}
    if not active: o["active"] = False
    return o
LM = "Canvas/Level"
# The way on is the green arrow low on the right. Leaving for the next patient is a door at the
# top, far from it: the camera phase's own exit sits on the same door and looks the same.
DOOR = (249, 555)
sound_button = {"name": "SoundButton", "template": "SoundButton", "components": [
    {"type": "RectTransform", "anchorMin": [0.5, 0.5], "anchorMax": [0.5, 0.5], "pivot": [0.5, 0.5],
     "anchoredPosition": [0, 140], "sizeDelta": [TAP, TAP], "safeArea": False}]}
# Home, the door and the settings follow the screen's top corners, the phase arrows its sides;
# the hand's own turn button stays beside the patient.
TOP_LEFT, TOP_RIGHT, LEFT, RIGHT = (0, 1), (1, 1), (0, 0.5), (1, 0.5)
buttons = stretched("Buttons", [
    button("HomeButton", "HomeButton", -249, 555, [call("Canvas", "MenuManager", "HomeButtonPressed")], edge=TOP_LEFT),
    button("NextPatientButton", "NewPatientButton", DOOR[0], DOOR[1], [call("Canvas", "MenuManager", "NextPatientPressed")], edge=TOP_RIGHT),
    {"name": "SettingsHolder", "components": [on_edge(-280, 400, 120, 120, TOP_LEFT)], "children": [
        # The drawer holds the sound switch and, behind the parents' gate, the grown-ups' corner.
        {"name": "Drawer", "scale": [1, 0, 1], "components": [rt(0, -290, 150, 460), img("SettingsDrawer", ray=True),
            {"type": "Animator", "entry": "SettingsIdle", "states": states("SettingsIdle", ("OpenSettings", "SettingsOpen"), ("CloseSettings", "SettingsClose"))}],
         "children": [sound_button,
                      button("ParentsButton", "ParentsButton", 0, 0, [call("Canvas", "MenuManager", "OpenPrivacyPolicyLink")], size=TAP),
                      button("CloseSettingsButton", "CloseButton", 0, -150, [call(LM, "LevelManager", "CloseSettings")], size=TAP)]},
        button("SettingsButton", "SettingsButton", 0, 0, [call(LM, "LevelManager", "OpenSettings")], size=TAP)]},
    button("TurnHandButton", "TurnHandButton", 280, 400, [call(LM, "LevelManager", "ToggleTurnHandButton")], size=TAP, group=0),
    button("PreviousPhaseButton", "PhasePrevButton", -290, -290, [call(LM, "LevelManager", "PreviousPhaseClicked")], size=TAP, edge=LEFT, group=0),
    button("NextPhaseButton", "PhaseNextButton", 290, -290, [call(LM, "LevelManager", "NextPhaseClicked")], size=TAP, edge=RIGHT, group=1, pulse=True),
    button("CameraPhaseButton", "NewPatientButton", DOOR[0], DOOR[1], [call("Canvas", "MenuManager", "NextPatientPressed")], size=150, edge=TOP_RIGHT, group=0, active=False, pulse=True),
])

# ---------- popups ----------
def close_x(calls):
    return button("CloseButton", "CloseButton", 250, 320, calls, size=TAP)
# OK on a popup is round, as big as the round buttons, its picture drawn round.
def ok(calls, y=-280):
    return button("OkButton", "OkRoundButton", 0, y, calls, size=200)
def panel(name, body, extra_comps=None, anim=None):
    o = {"name": name, "template": "PopupPanel", "children": [{"name": "AnimationHolder", "children": body}]}
    comps = list(extra_comps or [])
    if anim: comps.append(anim)
    if comps: o["components"] = comps
    return o
def panel_anim(close_clip):
    return {"type": "Animator", "entry": "Hidden", "states": states(("Hidden", "PopUpHidden"), ("Open", "PopUpOpen"), ("Close", close_clip)),
            "transitions": [{"to": "Open", "parameter": "IsOpen", "value": True}, {"to": "Close", "parameter": "IsOpen", "value": False}]}
MM = lambda op, arg=None: call("Canvas", "MenuManager", op, arg)
PU = "Canvas/PopUps/"

def choice(name, sprite, tool_path, popup, locked=False, lock_index=0):
    calls = [call(".", "PopupItem", "PopupItemClicked")]
    if locked: calls.append(call(".", "PopupItem", "ShowWhileLocked", PU + "VideoNotAvailable"))
    f = {"type": "PopupItem", "itemForThisPopup": tool_path, "popupItemSprite": sprite, "needsWaitTime": True, "timeWait": 0.3, "popup": popup}
    if locked: f.update({"locked": True, "lockIndex": lock_index})
    return {"name": name, "components": [rt(0, 0, 150, 150), img(sprite, ray=True),
             {"type": "Button", "onClick": [MM("PlayButtonClickSound")] + calls}, f],
            "children": [{"name": "Lock", "components": [rt(0, 0, 150, 150), img("PlasterLocked", enabled=locked)]},
                         # Locked: a little calendar with a present, "a gift day brings this one".
                         {"name": "PlasterBGWatchVideo", "components": [rt(45, -45, 70, 70), img("GiftCalendarBadge")]}]}

plaster_choices = []
for i in range(6):
    c = choice("Plaster%d" % i, "Plaster%d" % i, TRAY + "/Item16", PU + "PlastersPopup", locked=i >= 4, lock_index=i)
    c["components"][0] = rt(-180 + 180 * (i % 3), 140 - 200 * (i // 3), 150, 150)
    plaster_choices.append(c)
popups = [
  panel("PlastersPopup", [{"name": "Choices", "components": [rt(0, 0, 600, 700)], "children": plaster_choices},
      close_x([MM("ClosePopUpMenu", PU + "PlastersPopup"), call(TRAY + "/Item16", "HoldItemOverItem", "WaitForItemToFinishWorking", 0.1)])]),
]
for n in range(1, 6):
    cs = []
    for i in range(5):
        c = choice("Polish%d" % i, "NailPolish%d" % i, TRAY + "/Item14", PU + "NailPanel%d" % n)
        c["components"][0] = rt(-200 + 200 * (i % 3), 140 - 220 * (i // 3), 150, 150)
        cs.append(c)
    popups.append(panel("NailPanel%d" % n, [{"name": "Choices", "components": [rt(0, 0, 600, 700)], "children": cs},
        close_x([MM("ClosePopUpMenu", PU + "NailPanel%d" % n), call(TRAY + "/Item14", "HoldItemOverItem", "WaitForItemToFinishWorking", 0.1)])]))

def close_game(name, tool_path):
    # Leaving a game unfinished gives the tray back; the tool can open it again.
    return close_x([MM("ClosePopUpMenu", PU + name), call(tool_path, "HoldItemOverItem", "EnableMovementForAllItems"),
                    MM("DisableObject", "Canvas/TutorialPanel"), MM("EnableObject", "Canvas/Buttons")])

def clip(duration, *tracks):
    return {"duration": duration, "tracks": [{"path": t[0], "property": t[1], "keys": t[2]} for t in tracks]}

# ---------- the bone puzzle ----------
# Slots lie on the bones of the x-ray hand (panel layout units, centre origin): the long bone on
# the middle finger, the short one on the index finger, the knuckle on the ring finger and the
# palm bone in the palm. Pieces wait in a row at the bottom, not under their own slots.
BONE_SLOTS = [(-25, 150), (-110, 110), (62, 128), (20, -40)]
# The bone each picture draws (measured from the art, in its 140 x 220 box). A slot takes a
# piece anywhere within 1.5 times its bone; a piece is held by a grip a little smaller than
# its bone, so the pieces waiting in their row touch no slot.
BONE_DRAWN = [(74, 198), (78, 134), (86, 118), (104, 196)]
PIECE_X = {2: -225, 0: -75, 3: 75, 1: 225}
# Their row rests inside the board's frame (its inner edge 350 below the middle; the longest
# bone is 198 tall) and clear of the lowest slot's drop zone (down to -187).
PIECE_Y = -245
BG = PU + "BonesPuzzleGame/AnimationHolder"

def bone_board():
    out = []
    for i, (x, y) in enumerate(BONE_SLOTS):
        out.append({"name": "BoneSlot%d" % i, "components": [rt(x, y, 140, 220), img("BoneSlot%d" % i),
            {"type": "BonePartScript", "boneIndex": i},
            {"type": "BoxShape", "size": [round(BONE_DRAWN[i][0] * 1.5), round(BONE_DRAWN[i][1] * 1.5)], "pointerTarget": False},
            # "Glow": this slot is where the piece lifted by easy touch goes.
            {"type": "Animator", "entry": "Idle", "states": states("Idle", ("BonesSuccess", "BonesSuccess"), ("Glow", "IndicatorPulse"))}]})
    for i in range(4):
        # The press switches the shape on; until then it only takes presses.
        out.append({"name": "Bone%d" % i, "components": [rt(PIECE_X[i], PIECE_Y, 140, 220), img("Bone%d" % i, ray=True),
            {"type": "BonePartScript", "boneIndex": i, "part": True},
            {"type": "ItemDragScript", "draggingSpeed": 20, "returnToStartPosition": False},
            {"type": "BoxShape", "size": [70, 110], "enabled": False, "pointerWhenOff": True}]})
    return out

bones_panel = {"name": "BonesPuzzleGame", "template": "PopupPanel", "children": [{"name": "AnimationHolder", "children": [
    {"name": "XrayBackground", "components": [rt(0, 0, 620, 760), img("XrayBackground")]},
    {"name": "Game", "components": [rt(0, 0, 10, 10),
        {"type": "BonePuzzleManager", "boneParts": [BG + "/Board/Bone%d" % i for i in range(4)],
         "progressBar": BG + "/ProgressFrame/ProgressFill", "progressBarFillSpeed": 0.05,
         "bonePartsReturningSpeed": 10, "bonePartsDraggingSpeed": 20, "maxPoints": 4,
         "rendgenItem": CT + "/RendgenItem", "celebration": BG + "/Celebration"},
        {"type": "ItemGame", "partOfPhase": True}]},
    {"name": "ProgressFrame", "components": [rt(-50, 318, 420, 60), img("ProgressFrame")],
     "children": [{"name": "ProgressFill", "components": [rt(0, 3, 400, 40), {"type": "Image", "sprite": "ProgressFill",
         "filled": True, "fillAmount": 0, "raycastTarget": False}]}]},
    {"name": "Board", "components": [rt(0, 0, 620, 760)], "children": bone_board()},
    # The puzzle won: the x-ray flashes and stars fly off the bones, before the panel closes.
    {"name": "Celebration", "components": [rt(0, 0, 620, 760), {"type": "AnimEvents"},
        {"type": "Animator", "entry": "Rest", "states": states(("Rest", "CelebrationRest"), ("Celebrate", "BonesCelebrate"))}],
     "children": [{"name": "Flash", "components": [rt(0, 0, 620, 760), img("White", color=[0.75, 0.92, 1, 0])]},
                  {"name": "Burst", "components": [rt(0, 40, 532, 532), img("PopBurst", color=[1, 0.84, 0.31, 0])]},
                  {"name": "Confetti", "components": [rt(0, 40, 10, 10), {"type": "ParticleEffect", "sprite": "ConfettiStar",
                      "rate": 0, "burst": 48, "life": 1.4, "speed": 900, "speedVariation": 0.6, "spread": 360,
                      "gravity": 700, "spin": 240, "startSize": 58, "endSize": 40, "colors": CONFETTI, "endColor": [1, 1, 1, 0]}]}]},
    close_game("BonesPuzzleGame", CT + "/RendgenItem")]}]}
popups.append(bones_panel)

# ---------- the wound stitching ----------
# Three threads cross the wound; each runs from its first collider (below) to its second.
# The needle follows the finger anywhere on the panel, which takes the presses itself.
SW = PU + "SewingWound/AnimationHolder"
THREAD_X = [-130, 0, 130]

def thread(k, x):
    n = "Thread%d" % k
    return {"name": n, "rotation": 90, "components": [rt(x, 0, 220, 40),
        {"type": "Animator", "entry": "Empty", "states": [
            {"name": "Empty", "clip": clip(0, ("Line", "imageEnabled", [[0, True]]), ("Mark", "imageEnabled", [[0, False]]))},
            {"name": "Stiched", "clip": clip(0.3, ("Line", "imageEnabled", [[0, False]]), ("Mark", "imageEnabled", [[0, True]]),
                ("Mark", "scale", [[0, [1, 1.6]], [0.3, [1, 1]]]))}]}],
      "children": [
        {"name": "Line", "components": [rt(0, 0, 220, 40), img("ThreadEmpty")]},
        {"name": "Mark", "components": [rt(0, 0, 220, 40), img("ThreadStitched", enabled=False)]},
        {"name": "Collider%d1" % k, "components": [rt(-95, 0, 60, 60), {"type": "BoxShape", "size": [60, 60], "pointerTarget": False}]},
        {"name": "Collider%d2" % k, "components": [rt(95, 0, 60, 60), {"type": "BoxShape", "size": [60, 60], "pointerTarget": False}]}]}

def wound_state(open_alpha, stitched):
    return clip(0.25, ("Open", "imageEnabled", [[0, not stitched]]), ("Open", "alpha", [[0, open_alpha]]),
                ("Stitched", "imageEnabled", [[0, stitched]]), ("", "scale", [[0, [1.06, 1.06]], [0.25, [1, 1]]]))

sewing_panel = {"name": "SewingWound", "template": "PopupPanel", "components": [
    {"type": "NeedleControls", "needleMovementSpeed": 12, "threads": [SW + "/Wound/Threads/Thread%d" % k for k in (1, 2, 3)],
     "needle": SW + "/Needle", "needleStartPosition": [0, -2.3, 90], "woundAnimationHolder": SW + "/Wound/Anim",
     "needleItem": TRAY + "/Item18", "celebration": SW + "/Celebration"},
    # The game counts the needle's task itself.
    {"type": "ItemGame"}],
  "children": [{"name": "AnimationHolder", "children": [
    {"name": "Wound", "components": [rt(0, 40, 450, 225)], "children": [
        {"name": "Anim", "components": [rt(0, 0, 450, 225), {"type": "Animator", "entry": "Empty", "states": [
            {"name": "Empty", "clip": wound_state(1, False)}, {"name": "FirstStich", "clip": wound_state(0.85, False)},
            {"name": "SecondStich", "clip": wound_state(0.7, False)}, {"name": "ThirdStich", "clip": wound_state(1, True)}]}],
         "children": [{"name": "Open", "components": [rt(0, 0, 450, 225), img("WoundOpen")]},
                      {"name": "Stitched", "components": [rt(0, 0, 450, 225), img("WoundStitched", enabled=False)]}]},
        {"name": "Threads", "components": [rt(0, 0, 450, 225)], "children": [thread(k, THREAD_X[k - 1]) for k in (1, 2, 3)]}]},
    {"name": "Needle", "components": [rt(0, 0, 120, 60), img("Needle"), {"type": "BoxShape", "size": [50, 50], "pointerTarget": False},
        {"type": "NeedleScript"}]},
    # The wound stitched: hearts and stars fly up around it, before the panel closes.
    {"name": "Celebration", "components": [rt(0, 40, 10, 10), {"type": "AnimEvents"},
        {"type": "Animator", "entry": "Rest", "states": states(("Rest", "CelebrationRest"), ("Celebrate", "StitchCelebrate"))}],
     "children": [{"name": "Burst", "components": [rt(0, 0, 560, 560), img("PopBurst", color=[0.93, 0.25, 0.48, 0])]},
                  {"name": "Hearts", "components": [rt(0, 0, 10, 10), {"type": "ParticleEffect", "sprite": "ConfettiHeart",
                      "rate": 0, "burst": 30, "life": 1.4, "speed": 850, "speedVariation": 0.6, "direction": 90, "spread": 200,
                      "gravity": 600, "spin": 90, "startSize": 62, "endSize": 44, "colors": HEARTS, "endColor": [1, 1, 1, 0]}]},
                  {"name": "Stars", "components": [rt(0, 0, 10, 10), {"type": "ParticleEffect", "sprite": "ConfettiStar",
                      "rate": 0, "burst": 20, "life": 1.3, "speed": 800, "speedVariation": 0.6, "spread": 360,
                      "gravity": 600, "spin": 240, "startSize": 52, "endSize": 36, "colors": CONFETTI, "endColor": [1, 1, 1, 0]}]}]},
    close_game("SewingWound", TRAY + "/Item18")]}]}
popups.append(sewing_panel)

BP = PU + "BitePanel/AnimationHolder/Body"
def subtool(name, sprite, x, fields):
    f = {"subItem": True, "parentItem": TRAY + "/Item6", "allTargetItems": [BP + "/CloseUp"], "targetItemsCountMin": 1, "targetItemsCountMax": 1}
    f.update(fields)
    return tool(name, sprite, x, -230, f, parent_path=BP + "/SubTools")
popups.append({"name": "BitePanel", "template": "PopupPanel", "components": [panel_anim("BitePanelClose")],
  "children": [{"name": "AnimationHolder", "children": [{"name": "Body", "children": [
      {"name": "CloseUp", "components": [rt(0, 90, 300, 240), {"type": "BoxShape", "size": [450, 360], "pointerTarget": False}],
       "children": [{"name": "Skin", "components": [rt(0, 0, 300, 240), img("White", color=[0.98, 0.8, 0.68, 1])]},
                    {"name": "Bite", "components": [rt(0, 0, 260, 220), img("Bite0")]},
                    {"name": "Dirt", "components": [rt(10, -5, 230, 190), img("Finger0")]},
                    {"name": "AnimationHolder", "components": [rt(0, 0, 10, 10)]}, {"name": "ParticleHolder", "template": "SmallSparkle"}]},
      {"name": "SubTools", "components": [rt(0, 0, 620, 760)], "children": [
          subtool("BiteSponge", "ToolSponge", -150, {"progressTime": 1.0, "itemAnimatedWhenOverItem": True, "animationName": "Work",
              "fadeout": True, "allFadeoutImages": [BP + "/CloseUp/Dirt"], "playFinishedItemUsingParticle": True,
              "soundNeedsToPlayWhenOnTarget": True, "soundName": "BlueDirtSound"}),
          subtool("BiteSyringe", "ToolSyringe", 0, {"progressTime": 1.0, "thisItemMakesCharacterSad": True,
              "fadeout": True, "allFadeoutImages": [BP + "/CloseUp/Bite"], "playFinishedItemUsingParticle": True,
              "soundNeedsToPlayWhenOnTarget": True, "soundName": "LiquidSuck"})]},
      button("DoneButton", "OkRoundButton", 170, -230, [MM("ClosePopUpMenu", PU + "BitePanel")], size=150),
      button("CloseButton", "CloseButton", 250, 320, [MM("ClosePopUpMenu", PU + "BitePanel")], size=TAP)]}]}]})
# The ending photo; with every task done it is the finale: the patient waves beside the photo,
# stars shower, a jingle plays, the patient's sticker flies to the board in the corner, and two
# big buttons (another patient, home) take the place of the photo's own.
FIN = PU + "PhotoPopup/AnimationHolder/Finale"
def board(name, x, y, w, h, slot_w, slot_h, extra=None):
    """A sticker board: the frame, a slot per patient in two rows of four."""
    slots = []
    for p in range(P):
        sx = (p % 4 - 1.5) * (w - 40) / 4
        sy = (0.5 - p // 4) * (h - 40) / 2
        slots.append({"name": "Slot%d" % p, "components": [rt(round(sx), round(sy), slot_w, slot_h), img("StickerSlot")]})
    comps = [rt(x, y, w, h), img("StickerBoardFrame"),
             {"type": "StickerBoard", "slots": ["./Slot%d" % p for p in range(P)], "stickers": ["Sticker%d" % p for p in range(P)],
              "emptySlot": "StickerSlot"}]
    return {"name": name, "components": comps + (extra or []), "children": slots}
finale = {"name": "Finale", "active": False, "components": [rt(0, 0, 620, 760), {"type": "AnimEvents"},
    {"type": "Animator", "entry": "Rest", "states": states("Rest", ("Finale", "Finale"))}],
  "children": [
    {"name": "Shower", "components": [rt(0, 460, 10, 10), {"type": "ParticleEffect", "sprite": "ConfettiStar",
        "rate": 34, "burst": 12, "duration": 2.6, "life": 3.2, "area": [700, 20], "speed": 220, "speedVariation": 0.4,
        "direction": -90, "spread": 30, "gravity": 120, "spin": 120, "startSize": 46, "endSize": 34,
        "colors": CONFETTI, "endColor": [1, 1, 1, 0]}]},
    {"name": "WaveHand", "components": [rt(180, 40, 112, 124, pivot=[0.5, 0.1]), img("WaveHand0"),
        {"type": "Animator", "states": states(("Wave", "FinaleWave"))}]},
    board("Board", 185, 330, 190, 170, 36, 42, [{"type": "AnimEvents"}, {"type": "Animator", "entry": "Still",
        "states": states("Still", ("Landed", "StickerLanded"))}]),
    {"name": "Sticker", "components": [rt(-150, -130, 140, 161), img("Sticker0")]},
    {"name": "Choices", "active": False, "children": [
        button("NextPatientButton", "NewPatientButton", -150, -300, [MM("NextPatientPressed")], size=230, pulse=True),
        button("HomeButton", "HomeButton", 150, -300, [MM("HomeButtonPressed")], size=230, pulse=True)]}]}
popups.append({"name": "PhotoPopup", "template": "PopupPanel", "components": [panel_anim("PhotoPopupClose"),
    {"type": "Finale", "show": FIN, "waveHand": FIN + "/WaveHand",
     "waveHands": ["WaveHand%d" % art.PATIENTS[p]["tone"] for p in range(P)], "sticker": FIN + "/Sticker",
     "board": FIN + "/Board", "photoButtons": [PU + "PhotoPopup/AnimationHolder/OkButton", PU + "PhotoPopup/AnimationHolder/CloseButton"],
     "choices": FIN + "/Choices"}],
  "children": [{"name": "AnimationHolder", "children": [
      {"name": "Photo", "components": [rt(0, 60, 440, 500), img("White", color="#fff8ec")],
       "children": [{"name": "Sky", "components": [rt(0, 30, 400, 400), img("White", color="#bfe6fb")]},
                    {"name": "Patient", "components": [rt(0, 20, 340, 397), img("Patient0Happy")]},
                    {"name": "Sparkles", "template": "SmallSparkle", "components": [rt(0, 120, 10, 10),
                        {"type": "ParticleEffect", "playOnAwake": True, "burst": 24}]}]},
      ok([MM("ClosePopUpMenu", PU + "PhotoPopup")]), close_x([MM("ClosePopUpMenu", PU + "PhotoPopup")]), finale]}]})
# A locked plaster's answer, with no words: the gift calendar, whose gift days bring it, and the
# free plasters to take meanwhile.
popups.append(panel("VideoNotAvailable", [{"name": "Body", "children": [
    {"name": "Calendar", "components": [rt(0, 110, 420, 336), img("GiftCalendar")]},
    {"name": "FreePlaster", "components": [rt(0, -105, 160, 80), img("Plaster0")]},
    ok([MM("ClosePopUpMenu", PU + "VideoNotAvailable")], y=-260)]}]))

# ---------- the controller ----------
def per(fmt): return [fmt % p for p in range(P)]
def block(fmt, n): return [fmt % (p, k) for p in range(P) for k in range(n)]
colours = [[0.93, 0.55, 0.55, 1], [0.9, 0.6, 0.5, 1], [0.8, 0.5, 0.45, 1], [0.95, 0.65, 0.6, 1],
           [0.7, 0.45, 0.4, 1], [0.92, 0.58, 0.62, 1], [0.85, 0.52, 0.5, 1], [0.6, 0.4, 0.35, 1]]
level = {"type": "LevelManager",
  "successParticleHolder": "Canvas/SuccessParticles",
  "phaseQuests": [8, 6, 2], "phaseQuestsCompleted": [0, 0, 0], "currentPhase": 0,
  "phasesHolder": [FRONT, BACK, STAGE + "/CameraStage"],
  "previousPhaseButton": "Canvas/Buttons/PreviousPhaseButton", "nextPhaseButton": "Canvas/Buttons/NextPhaseButton",
  "cameraPhaseButton": "Canvas/Buttons/CameraPhaseButton", "phasesAnimator": STAGE,
  "outerItems": [FT + "/FileTool", FT + "/PowderTool", FT + "/SpongeTool", BT + "/LaserTool", CT + "/RendgenItem", CT + "/CameraItem"],
  "innerItemsHolder": TRAY, "characterHolder": "Canvas/CharacterHolder",
  "frontHandImageHolder": FRONT + "/HandImage", "backHandImageHolder": BACK + "/HandImage",
  "fingerImageHolders": lst(FRONT + "/Finger%d/AnimationHolder", 5),
  "iceFingersHolders": lst(FRONT + "/IceFinger%d/AnimationHolder", 5),
  "fingerCallusesHolders": lst(FRONT + "/Callus%d/AnimationHolder", 3),
  "frontHandCutsHolders": lst(FRONT + "/Cut%d/AnimationHolder", 3),
  "glassImagesHolders": lst(FRONT + "/Glass%d/AnimationHolder", 3),
  "backHandCutsHolders": lst(BACK + "/BackCut%d/AnimationHolder", 3),
  "biteImageHolder": FRONT + "/Bite/AnimationHolder",
  "sewingWoundImageHolder": BACK + "/StitchWound/AnimationHolder/Open",
  "frontHandExtensionImageHolder": FRONT + "/HandExtension", "backHandExtensionImageHolder": BACK + "/HandExtension",
  "zanoktice1Holders": lst(BACK + "/CuticleA%d/AnimationHolder", 5),
  "zanoktice2Holders": lst(BACK + "/CuticleB%d/AnimationHolder", 5),
  "characters": ["Canvas/Patients/Patient%d" % p for p in range(P)],
  "handBacks": per("HandBack%d"), "handFronts": per("HandFront%d"), "fingers": per("Finger%d"),
  "iceFingers": block("IceFinger%d_%d", 5), "fingerCalluses": per("Callus%d"),
  "frontHandCuts": block("Cut%d_%d", 3), "glassImages": per("Glass%d"), "backHandCuts": block("BackCut%d_%d", 3),
  "biteImages": per("Bite%d"), "sewingWoundColours": colours,
  "frontHandExtensions": per("ExtensionFront%d"), "backHandExtensions": per("ExtensionBack%d"),
  "zanoktice1": per("Cuticle1_%d"), "zanoktice2": per("Cuticle2_%d"),
  "settingsButtonHolder": "Canvas/Buttons/SettingsHolder", "menuManager": "Canvas",
  "turnHandButton": "Canvas/Buttons/TurnHandButton", "nextPatientButton": "Canvas/Buttons/NextPatientButton",
  "clockAnimationHolder": "Canvas/ClockHolder", "handAnimator": STAGE + "/Hand",
  "biteCloseUpImageHolder": BP + "/CloseUp/Bite",
  "photoImageHolder": PU + "PhotoPopup/AnimationHolder/Photo/Patient", "happyFaces": per("Patient%dHappy"),
  "taskCelebration": "Canvas/TaskPop", "phaseCelebration": "Canvas/PhaseBurst", "finalePopup": PU + "PhotoPopup"}

canvas_children = [
  # The room, with the shelf and the trolley the tools beside the hand stand on.
  {"name": "Background", "template": "RoomBackdrop", "children": [
      # the treatment room's wall has its window and framed heart, but no plant
      {"name": "Decor", "components": [{"type": "Image", "sprite": "TreatmentDecor"}],
       "children": [{"name": "Plant", "active": False}, {"name": "PlantRim", "active": False}]},
      {"name": "Shelf", "components": [rt(-290, -25, 200, 280), img("ToolShelf")]},
      {"name": "Trolley", "components": [rt(290, -25, 220, 280), img("ToolTrolley")]}]},
  {"name": "TopLimit", "components": [rt(0, 470, 10, 10)]},
  {"name": "Level", "components": [level]},
  {"name": "Patients", "components": [rt(0, 0, 720, 1280)], "children": patients},
  {"name": "CharacterHolder", "components": [rt(0, 0, 720, 1280)]},
  # Over the patient's eyes (the face's eye line), for while the tweezers pull glass.
  extra_item("PatientGoggles", 0, 270 + 130 + EYE_Y, 140, 57, "Goggles", "ExtraShow"),
  stage,
  buttons,
  {"name": "ClockHolder", "active": False, "components": [rt(200, 300, 130, 130)], "children": [
      {"name": "Clock", "components": [rt(0, 0, 130, 130), img("Clock"), {"type": "Animator", "states": states(("SmallClockActive", "ClockTick"))}]}]},
  {"name": "TutorialPanel", "active": False, "components": [rt(0, 555, 400, 150), img("TutorialPanel")], "children": [
      {"name": "Hand", "components": [rt(-120, 0, 100, 100), img("TutorialHand")]},
      {"name": "Picture", "components": [rt(20, 0, 110, 110), img("ToolCream")]},
      {"name": "CheckHolder", "components": [rt(140, 0, 90, 90)], "children": [
          {"name": "CheckIcon", "components": [rt(0, 0, 90, 90), img("CheckIcon"),
              {"type": "Animator", "entry": "CheckIconInvis", "states": states(("CheckIconInvis", "CheckIconInvis"), ("CheckIconVisible", "CheckIconVisible"),
                  ("CheckIconFinished", "CheckIconFinished"))}]}]}]},
  {"name": "SuccessParticles", "components": [rt(0, -120, 10, 10), {"type": "ParticleEffect", "sprite": "ParticleStar", "rate": 0, "burst": 50,
      "life": 1.8, "speed": 760, "speedVariation": 0.7, "direction": 90, "spread": 160, "gravity": 650, "spin": 180, "startSize": 84, "endSize": 36,
      "startColor": [1, 0.88, 0.25, 1], "endColor": [1, 0.55, 0.8, 0.2]}]},
  # A finished tool's pop of stars where it worked, and a finished phase's burst across the
  # screen; each clip starts its own sound and particles.
  {"name": "TaskPop", "components": [rt(0, 0, 160, 160), {"type": "AnimEvents"},
      {"type": "Animator", "entry": "Rest", "states": states(("Rest", "CelebrationRest"), ("Pop", "TaskPop"))}],
   "children": [{"name": "Burst", "components": [rt(0, 0, 272, 272), img("PopBurst", color=[1, 0.84, 0.31, 0])]},
                {"name": "Stars", "components": [rt(0, 0, 10, 10), {"type": "ParticleEffect", "sprite": "ConfettiStar",
                    "rate": 0, "burst": 16, "life": 0.75, "speed": 230, "speedVariation": 0.5, "gravity": 300, "spin": 240,
                    "startSize": 46, "endSize": 30, "colors": CONFETTI[:5], "endColor": [1, 1, 1, 0]}]}]},
  {"name": "PhaseBurst", "components": [rt(0, -60, 10, 10), {"type": "AnimEvents"},
      {"type": "Animator", "entry": "Rest", "states": states(("Rest", "CelebrationRest"), ("Burst", "PhaseBurst"))}],
   "children": [{"name": "Burst", "components": [rt(0, 0, 720, 720), img("PopBurst", color=[1, 0.84, 0.31, 0])]},
                {"name": "Confetti", "components": [rt(0, 0, 10, 10), {"type": "ParticleEffect", "sprite": "ConfettiStar",
                    "rate": 0, "burst": 56, "life": 1.7, "speed": 1250, "speedVariation": 0.6, "direction": 90, "spread": 150,
                    "gravity": 1100, "spin": 260, "startSize": 64, "endSize": 44, "colors": CONFETTI, "endColor": [1, 1, 1, 0]}]},
                {"name": "Hearts", "components": [rt(0, 0, 10, 10), {"type": "ParticleEffect", "sprite": "ConfettiHeart",
                    "rate": 0, "burst": 20, "life": 1.6, "speed": 1000, "speedVariation": 0.5, "direction": 90, "spread": 120,
                    "gravity": 1000, "spin": 120, "startSize": 60, "endSize": 44, "colors": HEARTS, "endColor": [1, 1, 1, 0]}]}]},
  {"name": "IdleHint", "components": [rt(0, 0, 10, 10), {"type": "IdleHint", "hand": "Canvas/IdleHint/Hand"}],
   "children": [{"name": "Hand", "active": False, "components": [rt(0, 0, 120, 140), img("TutorialHand"),
       {"type": "UiGroup", "alpha": 0, "blocksRaycasts": False}]}]},
  stretched("PopUps", popups),
  {"name": "LoadingHolder", "template": "LoadingScreen"},
]
scene = {"include": ["Buttons", "Loading", "Popups", "LevelPieces", "Backdrops"], "objects": [
  {"name": "Main Camera", "position": [0, 0, -10], "components": [{"type": "Camera"}]},
  {"name": "Canvas", "components": [{"type": "Canvas"}, {"type": "MenuManager", "loadingHolder": "Canvas/LoadingHolder",
                                                    "soundButton": "Canvas/Buttons/SettingsHolder/Drawer/SoundButton"}], "children": canvas_children}]}

head = """// The treatment: the chosen patient's hand from the front (phase 0) and the back (phase 1),
// then the picture phase (2). Row one of the tray treats the front, row two the back; the
// tray slides by -880 between them. Tools beside the hand and the picture tools sit outside
// the tray. Positions are layout units of the 720 x 1280 reference area, from its middle;
// the buttons that belong to a screen edge keep their distance from that edge instead.
"""
with open(OUT, "w") as f:
    f.write(head + json.dumps(scene, indent=1) + "\n")
