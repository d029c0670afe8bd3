"""The wheel of fortune: sectors, rim, hub, shade, pointer and the sword."""

import math

from svg import (GOLD, GOLD_DARK, GOLD_LIGHT, HIGHLIGHT, RED, WHITE, blur_filter, circle, defs, fmt, group,
                 linear, path, radial, rect, star_points)


WHEEL_R = 400
SECTOR_COLOURS = {"Yellow": ("#FFE27A", "#F2B22A"), "Green": ("#8EE58A", "#37A54A"), "Blue": ("#8CC8FF", "#2F78DA")}


def sector(ids, colour, highlighted):
    """A 30-degree wedge pointing up from the wheel's centre at the bottom middle (pivot [0.5, 0])."""
    w = int(2 * WHEEL_R * math.sin(math.radians(15))) + 4
    h = WHEEL_R + 2
    cx, cy = w / 2, h
    light, dark = SECTOR_COLOURS[colour]
    if highlighted:
        light, dark = "#FFFFFF", light
    x0 = cx - WHEEL_R * math.sin(math.radians(15))
    x1 = cx + WHEEL_R * math.sin(math.radians(15))
    y0 = cy - WHEEL_R * math.cos(math.radians(15))
    d = f"M{fmt(cx)} {fmt(cy)} L{fmt(x0)} {fmt(y0)} A{WHEEL_R} {WHEEL_R} 0 0 1 {fmt(x1)} {fmt(y0)} Z"
    g = defs(radial(ids("s"), [(0, dark), (1, light)], cx=0.5, cy=1, r=1))
    g += path(d, fill=ids.url("s"), stroke="#FFFFFF", stroke_opacity="0.8", stroke_width=3, stroke_linejoin="round")
    if highlighted:
        g += path(d, fill="none", stroke=HIGHLIGHT, stroke_width=8, stroke_linejoin="round")
    return g, w, h


def wheel_rim(ids, size=880):
    c = size / 2
    g = defs(linear(ids("r"), [(0, GOLD_LIGHT), (0.5, GOLD), (1, GOLD_DARK)]), blur_filter(ids("s"), 6, 0, 8, 0.45))
    g += group(circle(c, c, c - 24, fill="none", stroke=ids.url("r"), stroke_width=36), filter=ids.url("s"))
    g += circle(c, c, c - 42, fill="none", stroke=GOLD_DARK, stroke_width=3)
    g += circle(c, c, c - 6, fill="none", stroke=GOLD_DARK, stroke_width=3)
    for i in range(24):
        a = math.radians(i * 15)
        x, y = c + (c - 24) * math.sin(a), c - (c - 24) * math.cos(a)
        g += circle(x, y, 7, fill=WHITE if i % 2 == 0 else "#FFF1B8", stroke=GOLD_DARK, stroke_width=1.5)
    return g


def wheel_hub(ids, size=200):
    c = size / 2
    g = defs(radial(ids("h"), [(0, GOLD_LIGHT), (0.7, GOLD), (1, GOLD_DARK)], cx=0.4, cy=0.35, r=0.7))
    g += circle(c, c + 4, c - 10, fill="#000", fill_opacity="0.3") + circle(c, c, c - 10, fill=ids.url("h"),
                                                                          stroke=GOLD_DARK, stroke_width=4)
    g += path(star_points(c, c, c - 40, c - 64, n=5), fill=WHITE, fill_opacity="0.85")
    return g


def wheel_mask(ids, size=820):
    # The wheel's face: a disc that clips and shades the sectors (a soft inner shadow at the rim).
    c = size / 2
    g = defs(radial(ids("m"), [(0, "#000", 0), (0.8, "#000", 0), (1, "#000", 0.4)]))
    return g + circle(c, c, c - 2, fill=ids.url("m"))


def sword(ids, w=110, h=400):
    """The sword the player throws at the wheel, point up (pivot at the grip)."""
    g = defs(linear(ids("bl"), [(0, "#F4F7FA"), (0.5, "#C9D1DC"), (1, "#8C96A3")], x1=0, y1=0, x2=1, y2=0),
             linear(ids("gd"), [(0, GOLD_LIGHT), (1, GOLD_DARK)]), blur_filter(ids("s"), 3, 2, 4, 0.4))
    cx = w / 2
    body = path(f"M{cx} 4 L{cx + 16} 40 L{cx + 16} 276 L{cx - 16} 276 L{cx - 16} 40 Z", fill=ids.url("bl"),
                stroke="#6E7885", stroke_width=2)
    body += path(f"M{cx} 20 L{cx} 266", stroke="#8C96A3", stroke_width=2)
    body += rect(cx - 50, 274, 100, 20, 9, fill=ids.url("gd"), stroke=GOLD_DARK, stroke_width=2)
    body += rect(cx - 10, 292, 20, 78, 5, fill="#7A3F1E")
    for y in range(300, 368, 12):
        body += path(f"M{cx - 10} {y} L{cx + 10} {y + 6}", stroke="#4E2410", stroke_width=3)
    body += circle(cx, 382, 14, fill=ids.url("gd"), stroke=GOLD_DARK, stroke_width=2)
    body += circle(cx, 284, 6, fill=RED)
    return g + group(body, filter=ids.url("s"))


def stuck_sword(ids, w=70, h=150):
    """The sword stuck in a sector (the sector's sword image)."""
    return group(sword(ids), transform=f"scale({fmt(w / 110)} {fmt(h / 400 * 1.0)})")


def wheel_pointer(ids, w=90, h=110):
    g = defs(linear(ids("p"), [(0, "#FF7A6E"), (1, "#C8283A")]))
    g += path(f"M{w / 2} {h - 4} L6 30 C6 12 20 4 {w / 2} 4 C{w - 20} 4 {w - 6} 12 {w - 6} 30 Z", fill=ids.url("p"),
              stroke=WHITE, stroke_width=4, stroke_linejoin="round")
    g += circle(w / 2, 32, 12, fill=WHITE)
    return g
