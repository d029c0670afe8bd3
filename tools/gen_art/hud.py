"""The HUD: currency plates, the plus button, the level bar and badge, round icon buttons."""

import glyphs
import popups
from svg import CRYSTAL, WHITE, circle, defs, ellipse, fmt, group, linear, path, rect, star_points


def currency_plate(ids, w=260, h=64):
    g = defs(linear(ids("p"), [(0, "#141C2D", 0.85), (1, "#0B1120", 0.85)]))
    return g + rect(2, 6, w - 4, h - 12, (h - 12) / 2, fill=ids.url("p"), stroke="#4A5A7C", stroke_width=2)


def plus_button(ids, size=56):
    c = size / 2
    g = defs(linear(ids("b"), [(0, "#6EDB5E"), (1, "#2E9E3A")]))
    g += circle(c, c + 3, c - 3, fill="#1D6B27") + circle(c, c, c - 3, fill=ids.url("b"), stroke=WHITE, stroke_width=2)
    return g + group(glyphs.plus(), transform=f"translate(14 14) scale({fmt((size - 28) / 100)})")


def level_bar_frame(ids, w=380, h=44):
    return rect(2, 2, w - 4, h - 4, (h - 4) / 2, fill="#0B1120", fill_opacity="0.85", stroke="#4A5A7C",
                stroke_width=2)


def level_bar_fill(ids, w=368, h=32):
    g = defs(linear(ids("f"), [(0, "#9AF0FF"), (0.5, CRYSTAL), (1, "#1E8FC8")]))
    g += rect(0, 0, w, h, h / 2, fill=ids.url("f"))
    g += rect(8, 4, w - 16, h * 0.3, h * 0.15, fill=WHITE, fill_opacity="0.35")
    return g


def level_badge(ids, size=88):
    g = defs(linear(ids("b"), [(0, "#7FC8FF"), (1, "#2A6FD6")]))
    d = star_points(size / 2, size / 2 + 2, size / 2 - 2, size / 2 - 10, n=12, rot=-90)
    g += path(d, fill="#000", fill_opacity="0.3", transform="translate(0 3)")
    g += path(d, fill=ids.url("b"), stroke=WHITE, stroke_width=3, stroke_linejoin="round")
    g += circle(size / 2, size / 2 + 2, size / 2 - 18, fill="#1A4690", fill_opacity="0.6")
    return g


def icon_button(ids, size=96, colour="Blue"):
    top, mid, edge = popups.BUTTONS[colour]
    c = size / 2
    g = defs(linear(ids("b"), [(0, top), (1, mid)]))
    g += circle(c, c + 4, c - 4, fill=edge) + circle(c, c, c - 4, fill=ids.url("b"))
    g += ellipse(c, c - c * 0.45, c * 0.55, c * 0.22, fill=WHITE, fill_opacity="0.25")
    return g


def white_icon(name, size=64):
    return group(glyphs.glyph(name), transform=f"scale({fmt(size / 100)})")
