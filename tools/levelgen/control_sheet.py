"""Writes a scene that shows every control a child taps, at half its size, with its size.

    build/ci/tests/scenes/content/content_scene_tests \\
        --gtest_filter='*Tappable*' | python3 tools/levelgen/control_sheet.py /tmp/sheet-content
    xvfb-run -a build/ci/app/owie-clinic --content /tmp/sheet-content --scene ControlSheet \\
        --screenshot /tmp/controls.png@1

A page holds 60 controls (PAGE counts from 0). It copies content/ to the folder given and adds the scene "ControlSheet" to it. Each cell
holds the control's picture at half its size over a dashed square of half of 120, the least
size a control may have, and its scene, name and size.
"""
import json
import os
import shutil
import sys

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
out = sys.argv[1]
page = int(sys.argv[2]) if len(sys.argv) > 2 else 0
controls = []
for line in sys.stdin:
    parts = line.split()
    if len(parts) >= 5 and parts[0] == "control":
        scene, path, w, h = parts[1], parts[2], int(parts[3]), int(parts[4])
        sprite = parts[5] if len(parts) > 5 else ""
        controls.append((scene, path, w, h, sprite))
COLS, CELL_W, CELL_H, PER_PAGE = 6, 120, 118, 60
shown = controls[page * PER_PAGE:(page + 1) * PER_PAGE]
cells = []
for n, (scene, path, w, h, sprite) in enumerate(shown):
    x = -360 + CELL_W / 2 + (n % COLS) * CELL_W
    y = 640 - CELL_H / 2 - (n // COLS) * CELL_H
    kids = [{"name": "Least", "components": [{"type": "RectTransform", "anchoredPosition": [0, 10], "sizeDelta": [60, 60]},
             {"type": "Image", "sprite": "White", "color": [1, 0.3, 0.3, 0.35], "raycastTarget": False}]}]
    if sprite:
        kids.append({"name": "Picture", "components": [{"type": "RectTransform", "anchoredPosition": [0, 10],
                     "sizeDelta": [min(w, 220) / 2, min(h, 220) / 2]},
                     {"type": "Image", "sprite": sprite, "raycastTarget": False}]})
    label = "%s %s\n%d x %d" % (scene[:5], path.split("/")[-1][:14], w, h)
    kids.append({"name": "Label", "components": [{"type": "RectTransform", "anchoredPosition": [0, -44], "sizeDelta": [CELL_W, 36]},
                 {"type": "Text", "text": label, "fontSize": 13, "color": [0.2, 0.15, 0.1, 1]}]})
    cells.append({"name": "Cell%d" % n, "components": [{"type": "RectTransform", "anchoredPosition": [x, y],
                  "sizeDelta": [CELL_W - 4, CELL_H - 4]}, {"type": "Image", "sprite": "White", "raycastTarget": False}],
                  "children": kids})
scene = {"objects": [
    {"name": "Main Camera", "position": [0, 0, -10], "components": [{"type": "Camera"}]},
    {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
        {"name": "Background", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
                                              {"type": "Image", "sprite": "White", "color": [0.85, 0.88, 0.9, 1]}]}] + cells}]}
if os.path.exists(out):
    shutil.rmtree(out)
shutil.copytree(os.path.join(ROOT, "content"), out)
with open(os.path.join(out, "scenes", "ControlSheet.json"), "w") as f:
    json.dump(scene, f, indent=1)
build = os.path.join(out, "scenes", "build.json")
with open(build) as f:
    text = f.read()
data = json.loads("\n".join(l for l in text.splitlines() if not l.strip().startswith("//")))
data["scenes"].append("ControlSheet")
with open(build, "w") as f:
    json.dump(data, f)
print("%d controls, %d on page %d" % (len(controls), len(shown), page))
