"""Rewards: the chest, light rays, level-up, rate-us stars, the offer banner, not-enough pictures."""

import math

import currency
import hud
import store
from svg import (DANGER, GOLD, GOLD_DARK, GOLD_LIGHT, WHITE, WOOD, WOOD_LIGHT, blur_filter, circle, defs,
                 ellipse, fmt, group, linear, path, radial, rect, star_points)


def chest(ids, opened, w=320, h=280):
    g = defs(linear(ids("w"), [(0, WOOD_LIGHT), (1, WOOD)]), linear(ids("b"), [(0, GOLD_LIGHT), (1, GOLD_DARK)]),
             blur_filter(ids("s"), 5, 0, 6, 0.4), radial(ids("in"), [(0, "#FFF3B0"), (1, GOLD, 0)]))
    body = rect(30, 130, 260, 130, 14, fill=ids.url("w"), stroke="#3E2210", stroke_width=4)
    body += rect(30, 176, 260, 18, fill=ids.url("b"))
    for x in (62, 246):
        body += rect(x, 130, 14, 130, fill=ids.url("b"))
    if opened:
        body += ellipse(160, 132, 120, 26, fill="#2A1608")
        body += ellipse(160, 128, 110, 40, fill=ids.url("in"))
        for x, y in ((110, 100), (150, 90), (190, 98), (130, 76), (175, 72)):
            body += group(currency.gold_coin(ids, 40), transform=f"translate({x - 20} {y})")
        lid = path("M40 96 C40 40 280 40 280 96 L270 110 C260 70 60 70 50 110 Z", fill=ids.url("w"),
                   stroke="#3E2210", stroke_width=4)
        body += group(lid, transform="translate(0 -50) rotate(-8 160 80)")
    else:
        body += path("M30 132 C30 60 290 60 290 132 Z", fill=ids.url("w"), stroke="#3E2210", stroke_width=4)
        body += path("M62 132 C62 76 76 72 76 70 L76 132 Z M246 132 L246 72 C252 76 258 90 258 132 Z",
                     fill=ids.url("b"))
        body += rect(30, 124, 260, 16, fill=ids.url("b"))
        body += rect(142, 118, 36, 44, 6, fill=ids.url("b"), stroke=GOLD_DARK, stroke_width=3)
        body += circle(160, 136, 6, fill="#3E2210")
    return g + group(body, filter=ids.url("s"))


def rays(ids, size=640):
    c = size / 2
    g = defs(radial(ids("r"), [(0, "#FFF6C8", 0.9), (0.6, GOLD_LIGHT, 0.35), (1, GOLD_LIGHT, 0)]))
    d = ""
    for i in range(16):
        a0, a1 = math.radians(i * 22.5 - 5), math.radians(i * 22.5 + 5)
        d += (f"M{c} {c} L{fmt(c + c * math.cos(a0))} {fmt(c + c * math.sin(a0))} "
              f"L{fmt(c + c * math.cos(a1))} {fmt(c + c * math.sin(a1))} Z ")
    return g + path(d, fill=ids.url("r")) + circle(c, c, c * 0.3, fill=ids.url("r"))


def particle(ids, kind, size=48):
    draw = currency.CURRENCY[kind]
    return draw(ids, size)


def level_up(ids, w=480, h=300):
    g = defs(linear(ids("wg"), [(0, "#CFE8FF"), (1, "#5FA0E8")]))
    for side in (-1, 1):
        wing = ""
        for i in range(4):
            wing += path(f"M240 150 C{240 + side * (70 + i * 30)} {110 - i * 16} {240 + side * (130 + i * 26)} "
                         f"{120 - i * 10} {240 + side * (160 + i * 20)} {150 + i * 18} "
                         f"C{240 + side * (120 + i * 14)} {160 + i * 8} {240 + side * 80} 170 240 170 Z",
                         fill=ids.url("wg"), stroke=WHITE, stroke_width=3, fill_opacity=fmt(1 - i * 0.12))
        g += wing
    g += group(hud.level_badge(ids, 200), transform="translate(140 44)")
    g += path(star_points(240, 146, 44, 20), fill=WHITE, fill_opacity="0.9")
    return g


def rate_star(ids, on, size=96):
    s = size / 100
    if on:
        inner = currency.xp_star(ids, 100)
    else:
        inner = path(star_points(50, 51, 46, 21), fill="#3A4560", stroke="#6B7893", stroke_width=3,
                     stroke_linejoin="round")
    return group(inner, transform=f"scale({fmt(s)})")


def offer_banner(ids, w=640, h=300):
    g = defs(linear(ids("o"), [(0, "#B36BFF"), (1, "#5A23B0")]), blur_filter(ids("s"), 6, 0, 8, 0.45),
             radial(ids("l"), [(0, WHITE, 0.35), (1, WHITE, 0)], cx=0.3, cy=0.3, r=0.6))
    g += group(rect(10, 10, w - 20, h - 28, 26, fill=ids.url("o")), filter=ids.url("s"))
    g += rect(10, 10, w - 20, h - 28, 26, fill=ids.url("l"))
    g += rect(10, 10, w - 20, h - 28, 26, fill="none", stroke=GOLD, stroke_width=5)
    g += group(store.gift(ids, 180), transform="translate(40 50)")
    g += group(store.coin_pile(ids, "Gold", 2), transform=f"translate({w - 250} 70)")
    return g


def not_enough(ids, kind, w=300, h=220):
    draw = {"Gold": currency.gold_coin, "Silver": currency.silver_coin, "Crystal": currency.crystal}[kind]
    g = ellipse(150, 196, 110, 16, fill="#000", fill_opacity="0.3")
    g += group(draw(ids, 150), transform="translate(75 30)")
    g += circle(226, 62, 34, fill=DANGER, stroke=WHITE, stroke_width=5)
    g += path("M226 40 L226 66", stroke=WHITE, stroke_width=9, stroke_linecap="round")
    g += circle(226, 82, 5.5, fill=WHITE)
    return g
