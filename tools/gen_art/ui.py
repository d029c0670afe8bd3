"""Table, seats, chat, pop-ups and HUD pictures."""

import math

import deck
import icons
from svg import (BLUE4, CRYSTAL, DANGER, FELT, FELT_DARK, FELT_LIGHT, GOLD, GOLD_DARK, GOLD_LIGHT, HIGHLIGHT, INK,
                 NAVY, NAVY_DARK, PANEL, PANEL_EDGE, PANEL_LIGHT, PAPER, PAPER_EDGE, RED, SILVER, SILVER_DARK,
                 SILVER_LIGHT, TIMER_DEFEND, TIMER_OK, WARNING, WHITE, WOOD, WOOD_LIGHT, blur_filter, circle, defs,
                 ellipse, fmt, glow_filter, group, linear, path, radial, rect, star_points, text)

# Table ------------------------------------------------------------------------------------------------------


def felt(ids, w=960, h=540):
    g = defs(radial(ids("f"), [(0, FELT_LIGHT), (0.55, FELT), (1, FELT_DARK)], cx=0.5, cy=0.45, r=0.75),
             f'<pattern id="{ids("weave")}" width="6" height="6" patternUnits="userSpaceOnUse">'
             f'{path("M0 6 L6 0", stroke=WHITE, stroke_opacity="0.025", stroke_width=1.5)}</pattern>')
    g += rect(0, 0, w, h, fill=ids.url("f"))
    g += rect(0, 0, w, h, fill=ids.url("weave"))
    # The printed playing area: a soft oval line.
    g += ellipse(w / 2, h * 0.47, w * 0.36, h * 0.3, fill="none", stroke=WHITE, stroke_opacity="0.07",
                 stroke_width=3)
    g += ellipse(w / 2, h * 0.47, w * 0.34, h * 0.275, fill="none", stroke=WHITE, stroke_opacity="0.04",
                 stroke_width=1.5)
    return g


def card_outline(ids, x, y, angle=0, fill_back=True):
    body = deck.back(ids) if fill_back else ""
    return group(body, transform=f"translate({fmt(x)} {fmt(y)}) rotate({fmt(angle)} 110 154)")


def deck_stack(ids):
    # Five backs stepped up and left: the face-down deck (the trump card lies under it, drawn by the table).
    g = defs(blur_filter(ids("sh"), 4, 0, 4, 0.4))
    inner = ""
    for i in range(5):
        inner += group(deck.back(ids) if i == 4 else rect(1.5, 1.5, 217, 305, 14, fill=PAPER, stroke=PAPER_EDGE,
                                                          stroke_width=1.5),
                       transform=f"translate({14 - i * 3} {18 - i * 4})")
    return g + group(inner, filter=ids.url("sh"))


def deck_empty(ids):
    g = rect(6, 6, 208, 296, 14, fill="#000", fill_opacity="0.12", stroke=WHITE, stroke_opacity="0.35",
             stroke_width=4, stroke_dasharray="14 10")
    g += circle(110, 154, 46, fill="none", stroke=WHITE, stroke_opacity="0.35", stroke_width=6)
    g += path("M80 184 L140 124", stroke=WHITE, stroke_opacity="0.35", stroke_width=6, stroke_linecap="round")
    return g


def discard_pile(ids):
    g = defs(blur_filter(ids("sh"), 4, 0, 3, 0.35))
    inner = ""
    for x, y, a in ((40, 20, -18), (60, 34, 11), (44, 28, 27), (52, 24, -6)):
        inner += group(deck.back(ids), transform=f"translate({x} {y}) rotate({a} 110 154)")
    return g + group(inner, filter=ids.url("sh"))


def card_shadow(ids):
    return defs(glow_filter(ids("b"), 6)) + rect(18, 20, 220, 308, 16, fill="#000", fill_opacity="0.45",
                                                 filter=ids.url("b"))


def card_glow(ids):
    g = defs(glow_filter(ids("b"), 7))
    g += rect(16, 16, 220, 308, 16, fill="none", stroke=HIGHLIGHT, stroke_width=12, filter=ids.url("b"))
    g += rect(16, 16, 220, 308, 15, fill="none", stroke=GOLD_LIGHT, stroke_width=4)
    return g


def trump_marker(ids):
    # A ribbon tag that sits beside the trump card.
    g = defs(linear(ids("r"), [(0, GOLD_LIGHT), (1, GOLD_DARK)]))
    g += path("M4 10 L116 10 L104 34 L116 58 L4 58 Z", fill=ids.url("r"), stroke=GOLD_DARK, stroke_width=2)
    g += path(star_points(30, 34, 14, 6), fill=WHITE)
    return g


# Seats ------------------------------------------------------------------------------------------------------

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
        glyph = icons.exit_door()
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
    return g + group(icons.glyph(glyph_name), transform=f"translate(15 15) scale({fmt((size - 30) / 100)})")


# Pop-ups ----------------------------------------------------------------------------------------------------


def panel(ids, w, h, r=24):
    g = defs(linear(ids("p"), [(0, PANEL_LIGHT), (1, PANEL)]), blur_filter(ids("s"), 6, 0, 8, 0.45))
    g += group(rect(10, 8, w - 20, h - 22, r, fill=ids.url("p")), filter=ids.url("s"))
    g += rect(10, 8, w - 20, h - 22, r, fill="none", stroke=PANEL_EDGE, stroke_width=3)
    g += rect(16, 14, w - 32, h - 34, r - 6, fill="none", stroke=WHITE, stroke_opacity="0.12", stroke_width=2)
    return g


def header_ribbon(ids, w=640, h=96):
    g = defs(linear(ids("r"), [(0, "#F0C14A"), (1, "#C98A12")]), linear(ids("e"), [(0, "#B07410"), (1, "#7E520A")]))
    g += path(f"M0 30 L60 30 L60 {h - 6} L0 {h - 6} L22 {(30 + h - 6) / 2} Z", fill=ids.url("e"))
    g += path(f"M{w} 30 L{w - 60} 30 L{w - 60} {h - 6} L{w} {h - 6} L{w - 22} {(30 + h - 6) / 2} Z",
              fill=ids.url("e"))
    g += rect(36, 8, w - 72, h - 24, 10, fill=ids.url("r"), stroke=GOLD_DARK, stroke_width=3)
    g += rect(44, 14, w - 88, 8, 4, fill=WHITE, fill_opacity="0.3")
    return g


BUTTONS = {
    "Green": ("#6EDB5E", "#2E9E3A", "#1D6B27"),
    "Blue": ("#5FB6FF", "#2A6FD6", "#1A4690"),
    "Red": ("#FF7A6E", "#D0343A", "#8C1E24"),
    "Gold": (GOLD_LIGHT, GOLD, GOLD_DARK),
}


def button(ids, colour, state, w=320, h=100):
    top, mid, edge = BUTTONS[colour]
    if state == "Disabled":
        top, mid, edge = "#B8BEC8", "#8A919C", "#5E646E"
    drop = 2 if state == "Pressed" else 7
    y0 = 6 if state != "Pressed" else 11
    g = defs(linear(ids("b"), [(0, top), (1, mid)]))
    g += rect(4, 10, w - 8, h - 14, 20, fill="#000", fill_opacity="0.3")
    g += rect(4, y0 + drop, w - 8, h - 14 - (y0 - 6) - drop + 0, 20, fill=edge)
    g += rect(4, y0, w - 8, h - 14 - (y0 - 6) - drop, 20, fill=ids.url("b"))
    g += rect(16, y0 + 6, w - 32, (h - 20) * 0.32, 12, fill=WHITE, fill_opacity="0.25" if state != "Disabled" else "0.12")
    return g


def close_button(ids, size=88):
    c = size / 2
    g = defs(linear(ids("c"), [(0, "#FF7A6E"), (1, "#C8283A")]))
    g += circle(c, c + 4, c - 6, fill="#8C1E24") + circle(c, c, c - 6, fill=ids.url("c"), stroke=WHITE, stroke_width=4)
    return g + group(icons.close_x(), transform=f"translate(24 24) scale({fmt((size - 48) / 100)})")


def toggle(ids, on, w=128, h=64):
    g = defs(linear(ids("t"), [(0, "#3BC46A" if on else "#5B667A"), (1, "#23914A" if on else "#3C4558")]))
    g += rect(2, 4, w - 4, h - 8, (h - 8) / 2, fill=ids.url("t"), stroke=PANEL_EDGE, stroke_width=2)
    kx = w - h / 2 - 2 if on else h / 2 + 2
    g += circle(kx, h / 2 + 2, h / 2 - 9, fill="#000", fill_opacity="0.3")
    g += circle(kx, h / 2, h / 2 - 9, fill=WHITE)
    return g


def tab(ids, on, w=240, h=80):
    fill = [(0, PANEL_LIGHT), (1, PANEL)] if on else [(0, "#1A2438"), (1, "#141C2D")]
    g = defs(linear(ids("t"), fill))
    g += path(f"M4 {h} L4 22 C4 10 10 4 22 4 L{w - 22} 4 C{w - 10} 4 {w - 4} 10 {w - 4} 22 L{w - 4} {h} Z",
              fill=ids.url("t"), stroke=PANEL_EDGE, stroke_width=2)
    if on:
        g += rect(20, 8, w - 40, 5, 2.5, fill=HIGHLIGHT)
    return g


def smiley_cell(ids, size=128):
    g = defs(linear(ids("c"), [(0, "#1A2438"), (1, "#141C2D")]))
    return g + rect(4, 4, size - 8, size - 8, 20, fill=ids.url("c"), stroke="#3C4D72", stroke_width=2)


def countdown(ids, n, size=180):
    c = size / 2
    g = defs(linear(ids("n"), [(0, WHITE), (1, "#FFE9A8")]), blur_filter(ids("s"), 4, 0, 5, 0.5))
    g += circle(c, c, c - 8, fill=NAVY, fill_opacity="0.85", stroke=GOLD, stroke_width=6)
    g += group(text(c, c + 42, str(n), 120, ids.url("n"), weight=800, stroke=GOLD_DARK, stroke_width=3),
               filter=ids.url("s"))
    return g


PLACE_COLOURS = {1: (GOLD_LIGHT, GOLD, GOLD_DARK), 2: (SILVER_LIGHT, SILVER, SILVER_DARK),
                 3: ("#F5C29A", "#CD8047", "#8A4D22")}


def place_badge(ids, n, size=128):
    light, mid, dark = PLACE_COLOURS.get(n, ("#9FB0CC", "#5B6E92", "#34425E"))
    c = size / 2
    g = defs(linear(ids("m"), [(0, light), (0.5, mid), (1, dark)]))
    if n <= 3:
        g += path(f"M{c - 30} {c + 20} L{c - 40} {size - 4} L{c - 22} {size - 14} L{c - 12} {size - 2} L{c - 4} {c + 26} Z",
                  fill=RED)
        g += path(f"M{c + 30} {c + 20} L{c + 40} {size - 4} L{c + 22} {size - 14} L{c + 12} {size - 2} L{c + 4} {c + 26} Z",
                  fill=RED)
    r = c - 14
    g += circle(c, c - 2, r, fill="#000", fill_opacity="0.3", transform="translate(0 4)")
    g += circle(c, c - 4, r, fill=ids.url("m"), stroke=dark, stroke_width=3)
    g += circle(c, c - 4, r - 9, fill="none", stroke=WHITE, stroke_opacity="0.5", stroke_width=2)
    g += text(c, c + 20, str(n), 62, WHITE, weight=800, stroke=dark, stroke_width=2.5)
    return g


def title_ribbon(ids, won, w=720, h=180):
    if won:
        top, mid, edge = "#FFD75E", "#F0A81C", "#A86A06"
    else:
        top, mid, edge = "#9AA8C0", "#66728A", "#3E475A"
    g = defs(linear(ids("r"), [(0, top), (1, mid)]), linear(ids("e"), [(0, edge), (1, edge)]),
             blur_filter(ids("s"), 5, 0, 6, 0.45))
    band_y, band_h = 56, 96
    body = path(f"M10 {band_y + 26} L90 {band_y + 26} L90 {band_y + band_h + 16} L10 {band_y + band_h + 16} "
                f"L40 {band_y + 26 + (band_h - 10) / 2} Z", fill=ids.url("e"))
    body += path(f"M{w - 10} {band_y + 26} L{w - 90} {band_y + 26} L{w - 90} {band_y + band_h + 16} "
                 f"L{w - 10} {band_y + band_h + 16} L{w - 40} {band_y + 26 + (band_h - 10) / 2} Z", fill=ids.url("e"))
    body += path(f"M70 {band_y} Q{w / 2} {band_y - 26} {w - 70} {band_y} L{w - 70} {band_y + band_h} "
                 f"Q{w / 2} {band_y + band_h - 26} 70 {band_y + band_h} Z", fill=ids.url("r"), stroke=edge,
                 stroke_width=4)
    g += group(body, filter=ids.url("s"))
    g += path(f"M90 {band_y + 12} Q{w / 2} {band_y - 12} {w - 90} {band_y + 12}", fill="none", stroke=WHITE,
              stroke_opacity="0.45", stroke_width=5, stroke_linecap="round")
    if won:
        for x, y, r in ((w / 2, 30, 26), (w / 2 - 64, 40, 17), (w / 2 + 64, 40, 17)):
            g += path(star_points(x, y, r, r * 0.45), fill=GOLD_LIGHT, stroke=GOLD_DARK, stroke_width=2.5,
                      stroke_linejoin="round")
    else:
        g += path(f"M{w / 2 - 30} 40 L{w / 2 + 30} 40", stroke=top, stroke_width=6, stroke_linecap="round")
    return g


# HUD --------------------------------------------------------------------------------------------------------


def currency_plate(ids, w=260, h=64):
    g = defs(linear(ids("p"), [(0, "#141C2D", 0.85), (1, "#0B1120", 0.85)]))
    return g + rect(2, 6, w - 4, h - 12, (h - 12) / 2, fill=ids.url("p"), stroke="#4A5A7C", stroke_width=2)


def plus_button(ids, size=56):
    c = size / 2
    g = defs(linear(ids("b"), [(0, "#6EDB5E"), (1, "#2E9E3A")]))
    g += circle(c, c + 3, c - 3, fill="#1D6B27") + circle(c, c, c - 3, fill=ids.url("b"), stroke=WHITE, stroke_width=2)
    return g + group(icons.plus(), transform=f"translate(14 14) scale({fmt((size - 28) / 100)})")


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
    top, mid, edge = BUTTONS[colour]
    c = size / 2
    g = defs(linear(ids("b"), [(0, top), (1, mid)]))
    g += circle(c, c + 4, c - 4, fill=edge) + circle(c, c, c - 4, fill=ids.url("b"))
    g += ellipse(c, c - c * 0.45, c * 0.55, c * 0.22, fill=WHITE, fill_opacity="0.25")
    return g


def white_icon(name, size=64):
    return group(icons.glyph(name), transform=f"scale({fmt(size / 100)})")
