"""The seats: default pictures, frames, move-timer rings, speech bubbles, status marks and badges."""

import math

import glyphs
from svg import (DANGER, GOLD, GOLD_DARK, GOLD_LIGHT, HIGHLIGHT, PANEL_LIGHT, RED, WHITE, blur_filter,
                 circle, defs, fmt, glow_filter, group, linear, path, radial, rect)


AVATAR_COLOURS = ["#E0584F", "#F09A3E", "#D9B233", "#5DBB63", "#3DAFA8", "#4A8FE0", "#7C67D8", "#C45BB5"]


def avatar_disc(ids, colour, size=160):
    r = size / 2
    g = defs(radial(ids("d"), [(0, WHITE, 0.35), (0.7, WHITE, 0), (1, "#000", 0.15)], cx=0.4, cy=0.3, r=0.8))
    g += circle(r, r, r - 2, fill=colour)
    g += circle(r, r, r - 2, fill=ids.url("d"))
    return g


def seat_frame(ids, size=184, active=False):
    c = size / 2
    stops = [(0, GOLD_LIGHT), (0.5, GOLD), (1, GOLD_DARK)] if active else [(0, "#8EA0C2"), (1, "#3A4B70")]
    g = defs(linear(ids("r"), stops))
    if active:
        g += defs(glow_filter(ids("gl"), 5))
        g += circle(c, c, c - 8, fill="none", stroke=HIGHLIGHT, stroke_width=10, filter=ids.url("gl"))
    ring = 8 if active else 7
    g += circle(c, c + 2, c - 10, fill="none", stroke="#000", stroke_opacity="0.35", stroke_width=ring)
    g += circle(c, c, c - 10, fill="none", stroke=ids.url("r"), stroke_width=ring)
    g += circle(c, c, c - 10 - ring / 2, fill="none", stroke="#000", stroke_opacity="0.3", stroke_width=1.5)
    return g


def timer_ring(ids, colour, size=196, track=False):
    c = size / 2
    if track:
        return circle(c, c, c - 8, fill="none", stroke="#000", stroke_opacity="0.45", stroke_width=12)
    g = defs(linear(ids("t"), [(0, colour), (1, colour)]))
    g += circle(c, c, c - 8, fill="none", stroke=colour, stroke_width=12)
    g += circle(c, c, c - 8, fill="none", stroke=WHITE, stroke_opacity="0.25", stroke_width=3)
    return g


def bubble(ids, w=280, h=150, tail_right=False):
    body_h = h - 30
    tail = (f"M{w - 70} {body_h - 2} L{w - 36} {h - 4} L{w - 40} {body_h - 2} Z" if tail_right
            else f"M70 {body_h - 2} L36 {h - 4} L40 {body_h - 2} Z")
    g = defs(blur_filter(ids("s"), 3, 0, 3, 0.3))
    shape = rect(6, 4, w - 12, body_h - 4, 28, fill=WHITE) + path(tail, fill=WHITE)
    g += group(shape, filter=ids.url("s"))
    g += rect(6, 4, w - 12, body_h - 4, 28, fill="none", stroke="#D6DCE6", stroke_width=2)
    return g


def status_mark(ids, kind, size=72):
    c = size / 2
    colours = {"Disconnected": DANGER, "Left": "#6B778A", "Loading": PANEL_LIGHT}
    g = circle(c, c + 2, c - 4, fill="#000", fill_opacity="0.3") + circle(c, c, c - 4, fill=colours[kind],
                                                                        stroke=WHITE, stroke_width=3)
    s = (size - 28) / 100
    if kind == "Disconnected":
        glyph = (path("M20 42 C38 24 62 24 80 42 M32 56 C44 46 56 46 68 56", fill="none", stroke=WHITE,
                      stroke_width=9, stroke_linecap="round") + circle(50, 72, 7, fill=WHITE) +
                 path("M18 86 L82 14", fill="none", stroke=WHITE, stroke_width=9, stroke_linecap="round"))
    elif kind == "Left":
        glyph = glyphs.exit_door()
    else:
        glyph = ""
        for i in range(8):
            a = math.radians(i * 45 - 90)
            glyph += circle(50 + 32 * math.cos(a), 50 + 32 * math.sin(a), 5 + i * 0.9, fill=WHITE,
                            fill_opacity=fmt(0.3 + i * 0.1))
    return g + group(glyph, transform=f"translate(14 14) scale({fmt(s)})")


def card_count_badge(ids, size=64):
    c = size / 2
    g = circle(c, c + 2, c - 3, fill="#000", fill_opacity="0.35")
    g += circle(c, c, c - 3, fill=RED, stroke=WHITE, stroke_width=3)
    return g


def name_plate(ids, w=220, h=52):
    g = defs(linear(ids("p"), [(0, "#2E3D5E", 0.92), (1, "#172238", 0.92)]))
    return g + rect(2, 2, w - 4, h - 4, (h - 4) / 2, fill=ids.url("p"), stroke="#5A6D94", stroke_width=2)


def role_badge(ids, glyph_name, colour, size=64):
    c = size / 2
    g = circle(c, c + 2, c - 3, fill="#000", fill_opacity="0.3") + circle(c, c, c - 3, fill=colour, stroke=WHITE,
                                                                        stroke_width=3)
    return g + group(glyphs.glyph(glyph_name), transform=f"translate(15 15) scale({fmt((size - 30) / 100)})")
