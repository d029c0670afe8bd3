"""Pop-ups: panels, title ribbon, buttons, close button, switches, tabs, countdown, places, titles."""

import glyphs
from svg import (GOLD, GOLD_DARK, GOLD_LIGHT, HIGHLIGHT, NAVY, PANEL, PANEL_EDGE, PANEL_LIGHT, RED, SILVER,
                 SILVER_DARK, SILVER_LIGHT, WHITE, blur_filter, circle, defs, fmt, group, linear, path, rect,
                 star_points, text)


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
    shine = "0.25" if state != "Disabled" else "0.12"
    g += rect(16, y0 + 6, w - 32, (h - 20) * 0.32, 12, fill=WHITE, fill_opacity=shine)
    return g


def close_button(ids, size=88):
    c = size / 2
    g = defs(linear(ids("c"), [(0, "#FF7A6E"), (1, "#C8283A")]))
    g += circle(c, c + 4, c - 6, fill="#8C1E24") + circle(c, c, c - 6, fill=ids.url("c"), stroke=WHITE, stroke_width=4)
    return g + group(glyphs.close_x(), transform=f"translate(24 24) scale({fmt((size - 48) / 100)})")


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
        g += path(f"M{c - 30} {c + 20} L{c - 40} {size - 4} L{c - 22} {size - 14} L{c - 12} {size - 2} "
                  f"L{c - 4} {c + 26} Z",
                  fill=RED)
        g += path(f"M{c + 30} {c + 20} L{c + 40} {size - 4} L{c + 22} {size - 14} L{c + 12} {size - 2} "
                  f"L{c + 4} {c + 26} Z",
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
