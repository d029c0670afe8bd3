"""The store: item cards, packs of each currency, ribbon, discount badge, video and gift."""

import currency
import glyphs
import popups
import math

from svg import (GOLD, GOLD_DARK, GOLD_LIGHT, RED, WHITE, blur_filter, circle, defs, fmt, group, linear, path,
                 rect, star_points)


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


def video_icon(ids, size=96, muted=False):
    top, bottom = ("#9AA0AA", "#5C616B") if muted else ("#B36BFF", "#6A2FC2")
    g = defs(linear(ids("v"), [(0, top), (1, bottom)]))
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


def wheel_icon(ids, size=160, muted=False):
    """The free tab's wheel of fortune: eight sectors in a gold rim with a pointer on top."""
    colours = ["#8E939C", "#6E737C", "#575B63"] if muted else ["#F2C14E", "#2E9466", "#2E5E8C"]
    rim = ("#A7ACB4", "#6E737C") if muted else (GOLD_LIGHT, GOLD_DARK)
    c = size / 2
    r = c - 14
    g = defs(linear(ids("rim"), [(0, rim[0]), (1, rim[1])]), blur_filter(ids("s"), 3, 0, 3, 0.35))
    wheel = circle(c, c + 4, r + 10, fill=ids.url("rim"))
    for i in range(8):
        a0 = math.radians(i * 45 - 90 - 22.5)
        a1 = math.radians(i * 45 - 90 + 22.5)
        x0, y0 = c + r * math.cos(a0), c + 4 + r * math.sin(a0)
        x1, y1 = c + r * math.cos(a1), c + 4 + r * math.sin(a1)
        wheel += path(f"M{fmt(c)} {fmt(c + 4)} L{fmt(x0)} {fmt(y0)} A{fmt(r)} {fmt(r)} 0 0 1 {fmt(x1)} {fmt(y1)} Z",
                      fill=colours[i % 3], stroke=WHITE, stroke_width=2, stroke_opacity="0.6")
    wheel += circle(c, c + 4, 16, fill=ids.url("rim"), stroke=WHITE, stroke_width=3)
    pointer = path(f"M{fmt(c - 14)} 0 L{fmt(c + 14)} 0 L{fmt(c)} 26 Z", fill=RED if not muted else "#6E737C",
                   stroke=WHITE, stroke_width=2)
    return g + group(wheel + pointer, filter=ids.url("s"))
