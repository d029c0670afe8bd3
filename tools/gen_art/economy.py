"""Lobby, store, wheel of fortune, rewards, smileys and the application icon."""

import math

import deck
import icons
import ui
from svg import (BLUE4, CRYSTAL, CRYSTAL_DARK, CRYSTAL_LIGHT, DANGER, FELT, FELT_DARK, FELT_LIGHT, GOLD, GOLD_DARK,
                 GOLD_LIGHT, HIGHLIGHT, INK, NAVY, NAVY_DARK, PANEL, PANEL_EDGE, PANEL_LIGHT, PAPER, PAPER_EDGE, RED,
                 SILVER, SILVER_DARK, SILVER_LIGHT, WHITE, WOOD, WOOD_LIGHT, blur_filter, circle, defs, ellipse, fmt,
                 glow_filter, group, linear, path, radial, rect, star_points, text)

# Lobby ------------------------------------------------------------------------------------------------------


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
        inner = group(gift(ids, 150), transform="translate(50 44)") + group(icons.silver_coin(ids, 70),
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


# Store ------------------------------------------------------------------------------------------------------


def store_card(ids, best=False, w=300, h=380):
    g = ui.panel(ids, w, h, 22)
    g += rect(26, 28, w - 52, h * 0.5, 16, fill="#0E1526", fill_opacity="0.45")
    if best:
        # A corner band inside the card's rounded outline.
        g += defs(f'<clipPath id="{ids("clip")}">{rect(10, 8, w - 20, h - 22, 22)}</clipPath>')
        corner = path(f"M{w - 120} 8 L{w - 10} 8 L{w - 10} 118 Z", fill=RED)
        corner += path(star_points(w - 40, 40, 17, 8), fill=GOLD_LIGHT)
        g += group(corner, clip_path=ids.url("clip"))
    return g


def coin_pile(ids, currency, n, w=220, h=170):
    """Packs of growing size: a pile of coins (or gems) with n steps."""
    draw = {"Gold": icons.gold_coin, "Silver": icons.silver_coin, "Crystal": icons.crystal}[currency]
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
    return g + group(icons.play(), transform=f"translate(28 28) scale({fmt((size - 56) / 100)})")


def gift(ids, size=160):
    s = size / 100
    g = defs(linear(ids("gb"), [(0, "#5FB6FF"), (1, "#1F5FC8")]), linear(ids("gr"), [(0, GOLD_LIGHT), (1, GOLD_DARK)]))
    b = rect(12, 42, 76, 52, 6, fill=ids.url("gb"))
    b += rect(6, 30, 88, 18, 5, fill="#2A6FD6")
    b += rect(43, 30, 14, 64, fill=ids.url("gr"))
    b += path("M50 30 C36 4 14 12 24 26 C30 32 44 30 50 30 Z M50 30 C64 4 86 12 76 26 C70 32 56 30 50 30 Z",
              fill=ids.url("gr"), stroke=GOLD_DARK, stroke_width=2)
    return g + group(b, transform=f"scale({fmt(s)})")


# Wheel ------------------------------------------------------------------------------------------------------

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


# Rewards ----------------------------------------------------------------------------------------------------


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
            body += group(icons.gold_coin(ids, 40), transform=f"translate({x - 20} {y})")
        lid = path("M40 96 C40 40 280 40 280 96 L270 110 C260 70 60 70 50 110 Z", fill=ids.url("w"),
                   stroke="#3E2210", stroke_width=4)
        body += group(lid, transform="translate(0 -50) rotate(-8 160 80)")
    else:
        body += path("M30 132 C30 60 290 60 290 132 Z", fill=ids.url("w"), stroke="#3E2210", stroke_width=4)
        body += path("M62 132 C62 76 76 72 76 70 L76 132 Z M246 132 L246 72 C252 76 258 90 258 132 Z", fill=ids.url("b"))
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


def particle(ids, currency, size=48):
    draw = icons.CURRENCY[currency]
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
    g += group(ui.level_badge(ids, 200), transform="translate(140 44)")
    g += path(star_points(240, 146, 44, 20), fill=WHITE, fill_opacity="0.9")
    return g


def rate_star(ids, on, size=96):
    s = size / 100
    if on:
        inner = icons.xp_star(ids, 100)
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
    g += group(gift(ids, 180), transform="translate(40 50)")
    g += group(coin_pile(ids, "Gold", 2), transform=f"translate({w - 250} 70)")
    return g


def not_enough(ids, currency, w=300, h=220):
    draw = {"Gold": icons.gold_coin, "Silver": icons.silver_coin, "Crystal": icons.crystal}[currency]
    g = ellipse(150, 196, 110, 16, fill="#000", fill_opacity="0.3")
    g += group(draw(ids, 150), transform="translate(75 30)")
    g += circle(226, 62, 34, fill=DANGER, stroke=WHITE, stroke_width=5)
    g += path("M226 40 L226 66", stroke=WHITE, stroke_width=9, stroke_linecap="round")
    g += circle(226, 82, 5.5, fill=WHITE)
    return g


# Smileys ----------------------------------------------------------------------------------------------------

SMILEYS = ["Smile", "Grin", "Laugh", "Wink", "Cool", "Love", "Kiss", "Tongue", "Surprised", "Thinking", "Sad", "Cry",
           "Angry", "Sleepy", "Party", "ThumbsUp"]


def smiley(ids, kind, size=112):
    s = size / 100
    yellow = ("#FFE066", "#F5B92E", "#D08A10")
    if kind == "Angry":
        yellow = ("#FF9A7A", "#F0523C", "#B02A1A")
    g = defs(radial(ids("f"), [(0, yellow[0]), (0.75, yellow[1]), (1, yellow[2])], cx=0.42, cy=0.35, r=0.7))
    f = circle(50, 52, 44, fill="#000", fill_opacity="0.2")
    if kind == "ThumbsUp":
        f = circle(50, 50, 44, fill="#4A8FE0", stroke=WHITE, stroke_width=3)
        f += path("M30 50 L40 50 L40 80 L30 80 Z", fill="#FFE066", stroke="#D08A10", stroke_width=2.5)
        f += path("M42 50 L54 26 C58 20 66 22 64 32 L60 44 L76 44 C82 44 84 50 82 54 L76 76 C74 80 70 80 66 80 "
                  "L42 80 Z", fill="#FFE066", stroke="#D08A10", stroke_width=2.5, stroke_linejoin="round")
        return g + group(f, transform=f"scale({fmt(s)})")
    f += circle(50, 50, 44, fill=ids.url("f"), stroke=yellow[2], stroke_width=2)
    eye = INK
    mouth = dict(fill="none", stroke="#6B3A0C", stroke_width=5, stroke_linecap="round")
    if kind in ("Smile", "Tongue", "Kiss", "Thinking", "Sad", "Cry", "Surprised", "Party"):
        f += ellipse(35, 40, 5, 7, fill=eye) + ellipse(65, 40, 5, 7, fill=eye)
    if kind == "Smile":
        f += path("M30 60 C38 74 62 74 70 60", **mouth)
    elif kind in ("Grin", "Laugh"):
        if kind == "Grin":
            f += ellipse(35, 40, 5, 7, fill=eye) + ellipse(65, 40, 5, 7, fill=eye)
        else:
            f += path("M26 42 L36 36 L26 32 M74 42 L64 36 L74 32", **dict(mouth, stroke=INK))
        f += path("M26 56 L74 56 C72 76 60 84 50 84 C40 84 28 76 26 56 Z", fill="#6B1E1E")
        f += path("M30 57 L70 57 L68 64 L32 64 Z", fill=WHITE)
        if kind == "Laugh":
            f += path("M18 48 C12 56 14 64 20 64 C24 62 24 56 18 48 Z", fill="#5FC8FF")
            f += path("M82 48 C88 56 86 64 80 64 C76 62 76 56 82 48 Z", fill="#5FC8FF")
    elif kind == "Wink":
        f += ellipse(35, 40, 5, 7, fill=eye) + path("M58 42 C62 36 70 36 72 42", **dict(mouth, stroke=INK))
        f += path("M30 60 C38 74 62 74 70 60", **mouth)
    elif kind == "Cool":
        f += path("M16 34 L84 34 L80 48 C76 54 62 54 58 46 L54 40 L46 40 L42 46 C38 54 24 54 20 48 Z", fill=INK)
        f += path("M24 38 L34 38", stroke=WHITE, stroke_width=3, stroke_linecap="round", stroke_opacity="0.6")
        f += path("M34 64 C44 72 58 70 68 60", **mouth)
    elif kind == "Love":
        for x in (34, 66):
            f += group(path(deck.SUIT_PATHS["H"], fill="#E0284A"), transform=f"translate({x - 12} 28) scale(0.24)")
        f += path("M30 60 C38 74 62 74 70 60", **mouth)
    elif kind == "Kiss":
        f += path("M48 58 C58 58 58 66 50 66 C58 66 58 76 48 76", **mouth)
        f += group(path(deck.SUIT_PATHS["H"], fill="#E0284A"), transform="translate(66 56) scale(0.18)")
    elif kind == "Tongue":
        f += path("M30 60 C38 72 62 72 70 60", **mouth)
        f += path("M44 66 L60 66 L60 76 C60 84 44 84 44 76 Z", fill="#F06080", stroke="#B0304A", stroke_width=2)
    elif kind == "Surprised":
        f += ellipse(50, 68, 9, 12, fill="#6B1E1E")
    elif kind == "Thinking":
        f += path("M38 68 L62 64", **mouth)
        f += path("M26 28 L42 24", **dict(mouth, stroke=INK, stroke_width=4))
        f += circle(84, 20, 6, fill=WHITE, stroke="#9AA5B8", stroke_width=2) + circle(94, 8, 4, fill=WHITE)
    elif kind == "Sad":
        f += path("M32 72 C40 60 60 60 68 72", **mouth)
    elif kind == "Cry":
        f += path("M32 74 C40 62 60 62 68 74", **mouth)
        f += path("M30 48 C24 60 26 70 32 70 C38 70 38 60 30 48 Z", fill="#5FC8FF")
    elif kind == "Angry":
        f += path("M24 30 L44 40 M76 30 L56 40", **dict(mouth, stroke=INK, stroke_width=6))
        f += ellipse(36, 46, 5, 5, fill=eye) + ellipse(64, 46, 5, 5, fill=eye)
        f += path("M34 72 C42 64 58 64 66 72", **mouth)
    elif kind == "Sleepy":
        f += path("M28 42 C32 46 40 46 44 42 M56 42 C60 46 68 46 72 42", **dict(mouth, stroke=INK))
        f += ellipse(50, 68, 7, 5, fill="#6B1E1E")
        f += text(84, 26, "z", 22, "#2A6FD6", weight=800) + text(94, 12, "z", 16, "#2A6FD6", weight=800)
    elif kind == "Party":
        f += path("M30 60 C38 74 62 74 70 60", **mouth)
        f += path("M28 14 L50 -2 L44 26 Z", fill="#7C67D8", transform="rotate(-20 40 14)")
        for x, y, c in ((80, 16, "#E0584F"), (88, 30, "#47D17C"), (14, 22, "#4A8FE0"), (20, 8, GOLD)):
            f += rect(x, y, 6, 6, 1, fill=c, transform=f"rotate(30 {x} {y})")
    return g + group(f, transform=f"scale({fmt(s)})")


# Application icon -------------------------------------------------------------------------------------------


def app_icon(ids, size=512):
    s = size / 512
    g = defs(radial(ids("bg"), [(0, FELT_LIGHT), (1, FELT_DARK)], cx=0.5, cy=0.4, r=0.75),
             blur_filter(ids("s"), 10, 0, 12, 0.45))
    inner = rect(16, 16, 480, 480, 96, fill=ids.url("bg"))
    inner += rect(16, 16, 480, 480, 96, fill="none", stroke=GOLD, stroke_width=10)
    fan = ""
    for angle, code in ((-22, "6D"), (0, "KS"), (22, "AH")):
        fan += group(deck.face(ids, code), transform=f"translate(256 300) rotate({angle}) scale(1.15) translate(-110 -230)")
    inner += group(fan, filter=ids.url("s"))
    return g + group(inner, transform=f"scale({fmt(s)})")
