"""Small helpers for writing SVG by hand, and the palette every picture draws from."""

# The palette (assets/README.md names the same values).
FELT = "#1E6B48"
FELT_DARK = "#10412B"
FELT_LIGHT = "#2C8A5D"
PAPER = "#FCF9F2"
PAPER_SHADE = "#EDE6D6"
PAPER_EDGE = "#CFC6B2"
RED = "#C81E32"
INK = "#1C1D26"
GREEN4 = "#1F8A3E"
BLUE4 = "#1F5FC8"
GOLD = "#F4B62E"
GOLD_DARK = "#B97A0C"
GOLD_LIGHT = "#FFE38A"
SILVER = "#CBD3DC"
SILVER_DARK = "#7F8B99"
SILVER_LIGHT = "#F4F7FA"
CRYSTAL = "#4FD2F5"
CRYSTAL_DARK = "#1E7FB5"
CRYSTAL_LIGHT = "#C8F4FF"
NAVY = "#1C2A5C"
NAVY_DARK = "#111A3C"
HIGHLIGHT = "#FFD54A"
TIMER_OK = "#47D17C"
TIMER_DEFEND = "#4AA8FF"
WARNING = "#FF9A2E"
DANGER = "#E5484D"
WOOD = "#6B3F22"
WOOD_LIGHT = "#9A6236"
PANEL = "#233049"
PANEL_LIGHT = "#31446A"
PANEL_EDGE = "#0E1526"
WHITE = "#FFFFFF"
SHADOW = "#000000"

FONT = "Noto Sans"


def attrs(**kw):
    out = []
    for key, value in kw.items():
        if value is None:
            continue
        name = key.rstrip("_").replace("_", "-")
        if isinstance(value, float):
            value = fmt(value)
        out.append(f'{name}="{value}"')
    return " ".join(out)


def fmt(v):
    s = f"{v:.2f}".rstrip("0").rstrip(".")
    return "0" if s == "-0" else s


def rect(x, y, w, h, r=0, **kw):
    return f'<rect {attrs(x=fmt(x), y=fmt(y), width=fmt(w), height=fmt(h), rx=fmt(r) if r else None, **kw)}/>'


def circle(cx, cy, r, **kw):
    return f'<circle {attrs(cx=fmt(cx), cy=fmt(cy), r=fmt(r), **kw)}/>'


def ellipse(cx, cy, rx, ry, **kw):
    return f'<ellipse {attrs(cx=fmt(cx), cy=fmt(cy), rx=fmt(rx), ry=fmt(ry), **kw)}/>'


def path(d, **kw):
    return f'<path {attrs(d=d, **kw)}/>'


def group(content, **kw):
    a = attrs(**kw)
    return f"<g {a}>{content}</g>" if a else f"<g>{content}</g>"


def text(x, y, s, size, fill, weight=700, anchor="middle", **kw):
    s = s.replace("&", "&amp;").replace("<", "&lt;")
    a = attrs(x=fmt(x), y=fmt(y), font_family=FONT, font_size=fmt(size), font_weight=weight, fill=fill,
              text_anchor=anchor, **kw)
    return (f"<text {a}>"
            f"{s}</text>")


def linear(gid, stops, x1=0, y1=0, x2=0, y2=1):
    st = "".join(f'<stop offset="{fmt(o)}" stop-color="{c}"' + (f' stop-opacity="{fmt(a)}"' if a != 1 else "") + "/>"
                 for o, c, a in (s if len(s) == 3 else (s[0], s[1], 1) for s in stops))
    return (f'<linearGradient id="{gid}" x1="{fmt(x1)}" y1="{fmt(y1)}" x2="{fmt(x2)}" y2="{fmt(y2)}">'
            f"{st}</linearGradient>")


def radial(gid, stops, cx=0.5, cy=0.5, r=0.5, fx=None, fy=None):
    st = "".join(f'<stop offset="{fmt(o)}" stop-color="{c}"' + (f' stop-opacity="{fmt(a)}"' if a != 1 else "") + "/>"
                 for o, c, a in (s if len(s) == 3 else (s[0], s[1], 1) for s in stops))
    f = f' fx="{fmt(fx)}" fy="{fmt(fy)}"' if fx is not None else ""
    return f'<radialGradient id="{gid}" cx="{fmt(cx)}" cy="{fmt(cy)}" r="{fmt(r)}"{f}>{st}</radialGradient>'


def defs(*items):
    return "<defs>" + "".join(items) + "</defs>"


def blur_filter(fid, sd, dx=0, dy=0, opacity=0.45):
    return (f'<filter id="{fid}" x="-30%" y="-30%" width="160%" height="160%">'
            f'<feGaussianBlur in="SourceAlpha" stdDeviation="{fmt(sd)}"/>'
            f'<feOffset dx="{fmt(dx)}" dy="{fmt(dy)}" result="b"/>'
            f'<feComponentTransfer><feFuncA type="linear" slope="{fmt(opacity)}"/></feComponentTransfer>'
            f'<feMerge><feMergeNode/><feMergeNode in="SourceGraphic"/></feMerge></filter>')


def glow_filter(fid, sd):
    return (f'<filter id="{fid}" x="-50%" y="-50%" width="200%" height="200%">'
            f'<feGaussianBlur stdDeviation="{fmt(sd)}"/></filter>')


class Ids:
    """Unique element ids within one atlas: every sprite gets its own prefix."""

    def __init__(self, prefix):
        self.prefix = prefix.replace("/", "_").replace(" ", "_")

    def __call__(self, name):
        return f"{self.prefix}_{name}"

    def url(self, name):
        return f"url(#{self(name)})"


def star_points(cx, cy, r_out, r_in, n=5, rot=-90):
    import math
    pts = []
    for i in range(n * 2):
        r = r_out if i % 2 == 0 else r_in
        a = math.radians(rot + i * 180 / n)
        pts.append(f"{fmt(cx + r * math.cos(a))},{fmt(cy + r * math.sin(a))}")
    return "M" + " L".join(pts) + " Z"
