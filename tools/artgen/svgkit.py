"""Small helpers for writing flat cartoon SVG by hand (Python 3 standard library only).

Everything here produces plain SVG 1.1 that nanosvg (SDL2_image) understands: paths, basic
shapes, groups with transforms, fill/stroke/opacity.  No text, filters, masks or clipping.
"""

import argparse
import math
import os

OUT = "#4a2c2a"  # the dark brown outline used by all art of the game


def fmt(v):
    """Short number formatting: at most one decimal, no trailing zeros."""
    if isinstance(v, float):
        s = f"{v:.1f}"
        if "." in s:
            s = s.rstrip("0").rstrip(".")
        return "0" if s in ("-0", "") else s
    return str(v)


def _attrs(kw):
    parts = []
    for k, v in kw.items():
        if v is None:
            continue
        name = k.rstrip("_").replace("_", "-")
        parts.append(f'{name}="{fmt(v)}"')
    return " ".join(parts)


def style(fill="none", sw=None, stroke=None, op=None, fop=None, dash=None):
    """Style keywords: no stroke unless a stroke width is given (the colour is inherited from
    the root group, the dark outline, unless `stroke` is given)."""
    st = {"fill": fill}
    if sw is None:
        st["stroke"] = "none"
    else:
        st["stroke_width"] = sw
        if stroke is not None:
            st["stroke"] = stroke
    if op is not None:
        st["opacity"] = op
    if fop is not None:
        st["fill_opacity"] = fop
    if dash is not None:
        st["stroke_dasharray"] = dash
    return st


def el(tag, geo, **st):
    return f"<{tag} {_attrs(geo)} {_attrs(style(**st))}/>"


def circle(cx, cy, r, **st):
    return el("circle", {"cx": cx, "cy": cy, "r": r}, **st)


def ellipse(cx, cy, rx, ry, rot=0, **st):
    geo = {"cx": cx, "cy": cy, "rx": rx, "ry": ry}
    if rot:
        geo["transform"] = f"rotate({fmt(rot)} {fmt(cx)} {fmt(cy)})"
    return el("ellipse", geo, **st)


def rect(x, y, w, h, rx=0, rot=None, **st):
    geo = {"x": x, "y": y, "width": w, "height": h}
    if rx:
        geo["rx"] = rx
    if rot:
        geo["transform"] = f"rotate({fmt(rot[0])} {fmt(rot[1])} {fmt(rot[2])})"
    return el("rect", geo, **st)


def path(d, **st):
    return el("path", {"d": d}, **st)


def line(x1, y1, x2, y2, **st):
    return el("line", {"x1": x1, "y1": y1, "x2": x2, "y2": y2}, **st)


def polygon(pts, **st):
    return el("polygon", {"points": " ".join(f"{fmt(x)},{fmt(y)}" for x, y in pts)}, **st)


def group(children, transform=None):
    head = f'<g transform="{transform}">' if transform else "<g>"
    return head + "".join(children) + "</g>"


def rot(angle, cx, cy):
    return f"rotate({fmt(float(angle))} {fmt(float(cx))} {fmt(float(cy))})"


def document(w, h, children):
    body = "\n    ".join(children)
    return (f'<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 {w} {h}" width="{w}" height="{h}">\n'
            f'  <g stroke="{OUT}" stroke-linejoin="round" stroke-linecap="round">\n    {body}\n  </g>\n</svg>\n')


def write(directory, name, w, h, children, registry):
    text = document(w, h, children)
    with open(os.path.join(directory, name + ".svg"), "w", encoding="utf-8") as f:
        f.write(text)
    registry.append((name, w, h, len(text.encode("utf-8"))))


def art_arguments(description, parser=None):
    """The command line every art script takes: --out, the game's content/art by default."""
    ap = parser or argparse.ArgumentParser()
    ap.description = description.splitlines()[0]
    here = os.path.dirname(os.path.abspath(__file__))
    ap.add_argument("--out", default=os.path.normpath(os.path.join(here, "..", "..", "content", "art")))
    return ap.parse_args()


def write_art(build, out_dir):
    """Runs a script's build(out_dir), which lists what it wrote, and says how much."""
    os.makedirs(out_dir, exist_ok=True)
    reg = build(out_dir)
    print(f"wrote {len(reg)} files ({sum(r[3] for r in reg) / 1024:.0f} KB) into {out_dir}")


# ----------------------------------------------------------------- geometry helpers

def N(v):
    """A coordinate as text."""
    return fmt(float(v))


def P(x, y):
    """A point as text: "x y"."""
    return f"{N(x)} {N(y)}"


def poly_d(pts, close=True):
    d = "M" + " L".join(P(x, y) for x, y in pts)
    return d + (" Z" if close else "")


def smooth_closed(pts):
    """A smooth closed curve through the midpoints of a polygon (quadratic pieces)."""
    n = len(pts)
    mids = [((pts[i][0] + pts[(i + 1) % n][0]) / 2, (pts[i][1] + pts[(i + 1) % n][1]) / 2) for i in range(n)]
    d = "M" + P(*mids[-1])
    for i in range(n):
        d += " Q" + P(*pts[i]) + " " + P(*mids[i])
    return d + " Z"


def blob_points(cx, cy, rx, ry, rng, n=9, jitter=0.14, angle=0.0):
    pts = []
    ca, sa = math.cos(math.radians(angle)), math.sin(math.radians(angle))
    for i in range(n):
        a = 2 * math.pi * (i + rng.uniform(-0.2, 0.2)) / n
        k = 1 + rng.uniform(-jitter, jitter)
        x, y = rx * k * math.cos(a), ry * k * math.sin(a)
        pts.append((cx + x * ca - y * sa, cy + x * sa + y * ca))
    return pts


def lens_d(cx, cy, length, width, angle=0.0):
    """A lens (two arcs meeting in soft points) along the given angle."""
    ca, sa = math.cos(math.radians(angle)), math.sin(math.radians(angle))

    def t(x, y):
        return (cx + x * ca - y * sa, cy + x * sa + y * ca)

    h = length / 2
    return ("M" + P(*t(-h, 0)) + " Q" + P(*t(0, -width)) + " " + P(*t(h, 0)) +
            " Q" + P(*t(0, width)) + " " + P(*t(-h, 0)) + " Z")


def star_points(cx, cy, r_out, r_in, n=5, angle=-90.0):
    pts = []
    for i in range(2 * n):
        r = r_out if i % 2 == 0 else r_in
        a = math.radians(angle + 180.0 * i / n)
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts


def star_d(cx, cy, r_out, r_in, n=5, angle=-90.0):
    return poly_d(star_points(cx, cy, r_out, r_in, n, angle))


def heart_d(cx, cy, s):
    """A heart of width about 2*s with its point at the bottom (like the one in Logo.svg)."""
    def p(x, y):
        return P(cx + x * s, cy + y * s)
    return (f"M{p(0, 0.9)} Q{p(-1.05, 0.25)} {p(-0.72, -0.3)} Q{p(-0.36, -0.75)} {p(0, -0.22)} "
            f"Q{p(0.36, -0.75)} {p(0.72, -0.3)} Q{p(1.05, 0.25)} {p(0, 0.9)} Z")


def sparkle_d(cx, cy, r):
    """A four-pointed twinkle like the ones on Logo.svg."""
    q = r * 0.12
    return (f"M{P(cx, cy - r)} Q{P(cx + q, cy - q)} {P(cx + r, cy)} Q{P(cx + q, cy + q)} {P(cx, cy + r)} "
            f"Q{P(cx - q, cy + q)} {P(cx - r, cy)} Q{P(cx - q, cy - q)} {P(cx, cy - r)} Z")


def rounded_rect_poly(x, y, w, h, r, steps=6):
    pts = []
    corners = [(x + w - r, y + r, -90), (x + w - r, y + h - r, 0), (x + r, y + h - r, 90), (x + r, y + r, 180)]
    for cx, cy, a0 in corners:
        for i in range(steps + 1):
            a = math.radians(a0 + 90.0 * i / steps)
            pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts


def clip_convex(subject, clip):
    """Sutherland-Hodgman: clip a polygon against a convex clockwise (screen) polygon."""
    def inside(p, a, b):
        return (b[0] - a[0]) * (p[1] - a[1]) - (b[1] - a[1]) * (p[0] - a[0]) >= 0

    def cross(p, q, a, b):
        x1, y1, x2, y2 = p[0], p[1], q[0], q[1]
        x3, y3, x4, y4 = a[0], a[1], b[0], b[1]
        den = (x1 - x2) * (y3 - y4) - (y1 - y2) * (x3 - x4)
        if abs(den) < 1e-9:
            return q
        t = ((x1 - x3) * (y3 - y4) - (y1 - y3) * (x3 - x4)) / den
        return (x1 + t * (x2 - x1), y1 + t * (y2 - y1))

    out = list(subject)
    for i in range(len(clip)):
        a, b = clip[i], clip[(i + 1) % len(clip)]
        inp, out = out, []
        if not inp:
            break
        s = inp[-1]
        for e in inp:
            if inside(e, a, b):
                if not inside(s, a, b):
                    out.append(cross(s, e, a, b))
                out.append(e)
            elif inside(s, a, b):
                out.append(cross(s, e, a, b))
            s = e
    return out


# ----------------------------------------------------------------- colour helpers

def _rgb(h):
    h = h.lstrip("#")
    return tuple(int(h[i:i + 2], 16) for i in (0, 2, 4))


def _hex(c):
    return "#" + "".join(f"{max(0, min(255, round(v))):02x}" for v in c)


def mix(a, b, t):
    ca, cb = _rgb(a), _rgb(b)
    return _hex(tuple(ca[i] + (cb[i] - ca[i]) * t for i in range(3)))


def darker(c, t=0.22):
    return mix(c, "#3a1f1c", t)


def lighter(c, t=0.45):
    return mix(c, "#ffffff", t)


def outline_then_fill(shapes, fill, outline_w, stroke=None):
    """Draws a union of shapes with a single outer outline: every shape is first stroked with
    twice the outline width, then all are filled on top, hiding the inner halves and seams.
    `shapes` are functions taking style keywords and returning an element."""
    res = [s(fill=fill, sw=outline_w * 2, stroke=stroke) for s in shapes]
    res += [s(fill=fill) for s in shapes]
    return res
