"""The store: item cards, packs of each currency, ribbon, discount badge, video and gift."""

import currency
import glyphs
import popups
from svg import (GOLD_DARK, GOLD_LIGHT, RED, WHITE, blur_filter, defs, fmt, group, linear, path, rect,
                 star_points)


def store_card(ids, best=False, w=300, h=380):
    g = popups.panel(ids, w, h, 22)
    g += rect(26, 28, w - 52, h * 0.5, 16, fill="#0E1526", fill_opacity="0.45")
    if best:
        # A corner band inside the card's rounded outline.
        g += defs(f'<clipPath id="{ids("clip")}">{rect(10, 8, w - 20, h - 22, 22)}</clipPath>')
        corner = path(f"M{w - 120} 8 L{w - 10} 8 L{w - 10} 118 Z", fill=RED)
        corner += path(star_points(w - 40, 40, 17, 8), fill=GOLD_LIGHT)
        g += group(corner, clip_path=ids.url("clip"))
    return g


def coin_pile(ids, kind, n, w=220, h=170):
    """Packs of growing size: a pile of coins (or gems) with n steps."""
    draw = {"Gold": currency.gold_coin, "Silver": currency.silver_coin, "Crystal": currency.crystal}[kind]
    g = defs(blur_filter(ids("s"), 3, 0, 4, 0.35))
    layout = {1: [(60, 35, 100)], 2: [(36, 74, 76), (108, 74, 76), (72, 22, 76)],
              3: [(20, 96, 64), (80, 98, 64), (140, 96, 64), (50, 54, 64), (110, 54, 64), (80, 12, 64)]}[n]
    inner = ""
    for x, y, size in layout:
        inner += group(draw(ids, size), transform=f"translate({x} {y})")
    if n == 3:
        inner += path(star_points(188, 28, 16, 6), fill=WHITE, fill_opacity="0.9")
    return g + group(inner, filter=ids.url("s"))


def ribbon(ids, w=260, h=64, colour=RED):
    g = path(f"M0 10 L{w} 10 L{w - 18} {h / 2 + 5} L{w} {h} L0 {h} L18 {h / 2 + 5} Z", fill=colour)
    g += rect(18, 14, w - 36, 6, 3, fill=WHITE, fill_opacity="0.3")
    return g


def discount_badge(ids, size=128):
    c = size / 2
    g = defs(linear(ids("b"), [(0, "#FF7A6E"), (1, "#C8283A")]))
    d = star_points(c, c, c - 2, c - 14, n=16)
    return g + path(d, fill=ids.url("b"), stroke=WHITE, stroke_width=3, stroke_linejoin="round")


def video_icon(ids, size=96):
    g = defs(linear(ids("v"), [(0, "#B36BFF"), (1, "#6A2FC2")]))
    g += rect(4, 14, size - 8, size - 28, 18, fill=ids.url("v"), stroke=WHITE, stroke_width=4)
    return g + group(glyphs.play(), transform=f"translate(28 28) scale({fmt((size - 56) / 100)})")


def gift(ids, size=160):
    s = size / 100
    g = defs(linear(ids("gb"), [(0, "#5FB6FF"), (1, "#1F5FC8")]), linear(ids("gr"), [(0, GOLD_LIGHT), (1, GOLD_DARK)]))
    b = rect(12, 42, 76, 52, 6, fill=ids.url("gb"))
    b += rect(6, 30, 88, 18, 5, fill="#2A6FD6")
    b += rect(43, 30, 14, 64, fill=ids.url("gr"))
    b += path("M50 30 C36 4 14 12 24 26 C30 32 44 30 50 30 Z M50 30 C64 4 86 12 76 26 C70 32 56 30 50 30 Z",
              fill=ids.url("gr"), stroke=GOLD_DARK, stroke_width=2)
    return g + group(b, transform=f"scale({fmt(s)})")
