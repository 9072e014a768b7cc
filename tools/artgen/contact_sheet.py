#!/usr/bin/python3
"""Preview helper: renders SVG files with rsvg-convert and lays them out on a contact sheet.

    /usr/bin/python3 tools/artgen/contact_sheet.py OUT.png CELL SVG...

Needs rsvg-convert and Pillow (Debian: apt-get install librsvg2-bin python3-pil).  SVG arguments
are rendered with rsvg-convert; PNG arguments (for instance from sdl_render.c) are used as they
are.  Every picture is scaled to fit a CELL x CELL square on a checkerboard, so transparency and
the edges show.
"""

import math
import os
import subprocess
import sys
import tempfile

from PIL import Image, ImageDraw


def checker(w, h, a=(226, 226, 226, 255), b=(200, 205, 210, 255), step=12):
    im = Image.new("RGBA", (w, h), a)
    d = ImageDraw.Draw(im)
    for y in range(0, h, step):
        for x in range((y // step) % 2 * step, w, 2 * step):
            d.rectangle([x, y, x + step - 1, y + step - 1], fill=b)
    return im


def main():
    out, cell, files = sys.argv[1], int(sys.argv[2]), sys.argv[3:]
    cols = max(1, min(len(files), int(math.ceil(math.sqrt(len(files) * 1.4)))))
    rows = int(math.ceil(len(files) / cols))
    pad = 8
    sheet = Image.new("RGBA", (cols * (cell + pad) + pad, rows * (cell + pad) + pad), (120, 120, 130, 255))
    with tempfile.TemporaryDirectory() as tmp:
        for i, f in enumerate(files):
            if f.endswith(".png"):  # already rendered (e.g. by sdl_render): just scale it
                im = Image.open(f).convert("RGBA")
                k = min(cell / im.width, cell / im.height)
                im = im.resize((max(1, round(im.width * k)), max(1, round(im.height * k))), Image.LANCZOS)
            else:
                png = os.path.join(tmp, f"{i}.png")
                subprocess.run(["rsvg-convert", "-w", str(cell), "-h", str(cell), "--keep-aspect-ratio", f,
                                "-o", png], check=True)
                im = Image.open(png).convert("RGBA")
            bg = checker(im.width, im.height)
            bg.alpha_composite(im)
            x = pad + (i % cols) * (cell + pad) + (cell - im.width) // 2
            y = pad + (i // cols) * (cell + pad) + (cell - im.height) // 2
            sheet.alpha_composite(bg, (x, y))
    sheet.save(out)


if __name__ == "__main__":
    main()
