"""The lobby: game-type buttons and pictures, table-size tiles with their lock, stake and glow."""

import currency
import deck
import store
from svg import (FELT_DARK, FELT_LIGHT, GOLD, GOLD_DARK, GOLD_LIGHT, HIGHLIGHT, WHITE, WOOD, WOOD_LIGHT,
                 blur_filter, circle, defs, ellipse, fmt, glow_filter, group, linear, path, radial, rect,
                 star_points)


def lobby_button_bg(ids, clicked, w=420, h=520):
    top, bottom = ("#3E7BE6", "#1C3E8C") if not clicked else ("#F5C14A", "#C7860F")
    g = defs(linear(ids("b"), [(0, top), (1, bottom)]), blur_filter(ids("s"), 6, 0, 8, 0.45),
             radial(ids("l"), [(0, WHITE, 0.35), (1, WHITE, 0)], cx=0.5, cy=0.25, r=0.6))
    g += group(rect(10, 8, w - 20, h - 24, 28, fill=ids.url("b")), filter=ids.url("s"))
    g += rect(10, 8, w - 20, h - 24, 28, fill=ids.url("l"))
    g += rect(10, 8, w - 20, h - 24, 28, fill="none", stroke=WHITE, stroke_opacity="0.5", stroke_width=4)
    g += rect(22, 20, w - 44, h - 48, 20, fill="none", stroke=WHITE, stroke_opacity="0.15", stroke_width=2)
    return g


def mini_card(ids, x, y, angle, code, scale=0.5):
    return group(deck.face(ids, code), transform=f"translate({fmt(x)} {fmt(y)}) rotate({fmt(angle)}) "
                                                f"scale({fmt(scale)}) translate(-110 -154)")


def game_icon(ids, kind, w=260, h=220):
    g = defs(blur_filter(ids("s"), 4, 0, 4, 0.4))
    if kind == "Game":
        inner = (mini_card(ids, 96, 124, -16, "AS") + mini_card(ids, 130, 116, 0, "KH") +
                 mini_card(ids, 164, 124, 16, "6D"))
    elif kind == "Bonus":
        inner = group(store.gift(ids, 150), transform="translate(50 44)") + group(currency.silver_coin(ids, 70),
                                                                          transform="translate(170 130)")
    else:
        inner = ""
        for x, colour in ((86, "#4A8FE0"), (174, "#E0584F")):
            inner += circle(x, 82, 34, fill=colour, stroke=WHITE, stroke_width=5)
            inner += path(f"M{x - 52} 200 C{x - 52} 146 {x - 30} 128 {x} 128 C{x + 30} 128 {x + 52} 146 {x + 52} 200 Z",
                          fill=colour, stroke=WHITE, stroke_width=5)
        inner += circle(130, 150, 26, fill=GOLD, stroke=WHITE, stroke_width=4)
        inner += path(star_points(130, 150, 16, 7), fill=WHITE)
    return g + group(inner, filter=ids.url("s"))


def table_icon(ids, size_name, w=240, h=180):
    """A table seen from above with the seats of its size (small 2, medium 3, big 4 piles of chips)."""
    scale = {"Small": 0.72, "Medium": 0.86, "Big": 1.0}[size_name]
    piles = {"Small": 1, "Medium": 2, "Big": 3}[size_name]
    g = defs(radial(ids("f"), [(0, FELT_LIGHT), (1, FELT_DARK)]), linear(ids("w"), [(0, WOOD_LIGHT), (1, WOOD)]),
             blur_filter(ids("s"), 4, 0, 5, 0.4))
    cx, cy = w / 2, h / 2 + 4
    rx, ry = 108 * scale, 66 * scale
    t = ellipse(cx, cy, rx, ry, fill=ids.url("w")) + ellipse(cx, cy, rx - 12, ry - 10, fill=ids.url("f"))
    t += mini_card(ids, cx - 14, cy, -10, "QS", 0.2 * scale + 0.06) + mini_card(ids, cx + 14, cy, 12, "9H",
                                                                               0.2 * scale + 0.06)
    g += group(t, filter=ids.url("s"))
    for i in range(piles):
        x = cx - rx + 18 + i * 26
        for j in range(3 + i):
            g += ellipse(x, cy + ry - 6 - j * 7, 14, 6, fill=GOLD if j % 2 == 0 else GOLD_DARK, stroke=GOLD_DARK,
                         stroke_width=1.5)
    return g


def bonus_size_icon(ids, w=240, h=180):
    # The bonus game's picture fitted into a table-size tile's picture box.
    s = h / 220
    return group(game_icon(ids, "Bonus"), transform=f"translate({fmt((w - 260 * s) / 2)} 0) scale({fmt(s)})")


def size_locked(ids, w=240, h=180):
    g = table_icon(ids, "Medium", w, h)
    g += rect(0, 0, w, h, 20, fill="#0B1120", fill_opacity="0.55")
    return g + group(lock_picture(ids, 96), transform=f"translate({(w - 96) / 2} {(h - 96) / 2})")


def lock_picture(ids, size=96):
    g = defs(linear(ids("lb"), [(0, GOLD_LIGHT), (1, GOLD_DARK)]))
    s = size / 100
    body = path("M30 46 L30 32 C30 8 70 8 70 32 L70 46", fill="none", stroke="#C9D1DC", stroke_width=11)
    body += path("M30 46 L30 32 C30 8 70 8 70 32 L70 46", fill="none", stroke="#7F8B99", stroke_width=3)
    body += rect(16, 44, 68, 50, 11, fill=ids.url("lb"), stroke=GOLD_DARK, stroke_width=3)
    body += circle(50, 64, 7, fill="#5A3A06") + rect(46, 66, 8, 16, 3, fill="#5A3A06")
    return g + group(body, transform=f"scale({fmt(s)})")


def glow(ids, w=440, h=540):
    g = defs(glow_filter(ids("g"), 14))
    g += rect(28, 28, w - 56, h - 56, 32, fill="none", stroke=HIGHLIGHT, stroke_width=22, filter=ids.url("g"))
    return g


def stake_plate(ids, w=240, h=64):
    g = defs(linear(ids("p"), [(0, "#0E1526", 0.9), (1, "#050911", 0.9)]))
    return g + rect(2, 4, w - 4, h - 8, (h - 8) / 2, fill=ids.url("p"), stroke=GOLD, stroke_width=3)
