"""The deck: suit shapes, the 36 faces (6 to ace in four suits), the back, the empty swap slot and the trump
icons. Card size 220 x 308 at 1x (2.2 x 3.08 world units at 100 pixels per unit)."""

from svg import (INK, RED, GREEN4, BLUE4, PAPER, PAPER_SHADE, PAPER_EDGE, GOLD, GOLD_DARK, GOLD_LIGHT, NAVY,
                 NAVY_DARK, WHITE, circle, defs, ellipse, fmt, group, linear, path, radial, rect, text)

CARD_W, CARD_H = 220, 308
RANKS = ["6", "7", "8", "9", "10", "J", "Q", "K", "A"]
SUITS = ["H", "S", "D", "C"]  # the order of the deck data: hearts, spades, diamonds, clubs
SUIT_NAMES = {"H": "Hearts", "S": "Spades", "D": "Diamonds", "C": "Clubs"}

# Suit shapes in a 100 x 100 box.
SUIT_PATHS = {
    "H": "M50 97 C38 84 4 60 2 33 C0 14 13 3 28 3 C39 3 46 10 50 19 C54 10 61 3 72 3 C87 3 100 14 98 33 "
         "C96 60 62 84 50 97 Z",
    "D": "M50 1 C60 18 74 36 90 50 C74 64 60 82 50 99 C40 82 26 64 10 50 C26 36 40 18 50 1 Z",
    "S": "M50 2 C62 22 98 40 98 64 C98 80 86 90 72 90 C63 90 57 85 54 80 C55 89 60 95 69 99 L31 99 C40 95 45 89 "
         "46 80 C43 85 37 90 28 90 C14 90 2 80 2 64 C2 40 38 22 50 2 Z",
    "C": "M50 3 C63 3 73 13 73 26 C73 33 70 39 66 43 C69 42 72 41 75 41 C88 41 98 51 98 64 C98 77 88 87 75 87 "
         "C65 87 57 81 54 73 C55 86 60 94 69 99 L31 99 C40 94 45 86 46 73 C43 81 35 87 25 87 C12 87 2 77 2 64 "
         "C2 51 12 41 25 41 C28 41 31 42 34 43 C30 39 27 33 27 26 C27 13 37 3 50 3 Z",
}


def suit_colour(suit, four_colour=False):
    if four_colour and suit == "C":
        return GREEN4
    if four_colour and suit == "D":
        return BLUE4
    return RED if suit in "HD" else INK


def pip(suit, cx, cy, size, colour, flip=False, **kw):
    s = size / 100.0
    rot = f" rotate(180 50 50)" if flip else ""
    return path(SUIT_PATHS[suit], fill=colour,
                transform=f"translate({fmt(cx - size / 2)} {fmt(cy - size / 2)}) scale({fmt(s)}){rot}", **kw)


# Pip positions (x, y, upside down) of the number cards, in card pixels.
_L, _C, _R = 74, 110, 146
_ROWS3 = (64, 154, 244)
_ROWS4 = (64, 124, 184, 244)
PIP_LAYOUTS = {
    "6": [(_L, _ROWS3[0]), (_R, _ROWS3[0]), (_L, _ROWS3[1]), (_R, _ROWS3[1]), (_L, _ROWS3[2]), (_R, _ROWS3[2])],
    "7": [(_L, _ROWS3[0]), (_R, _ROWS3[0]), (_C, 109), (_L, _ROWS3[1]), (_R, _ROWS3[1]), (_L, _ROWS3[2]),
          (_R, _ROWS3[2])],
    "8": [(_L, _ROWS3[0]), (_R, _ROWS3[0]), (_C, 109), (_L, _ROWS3[1]), (_R, _ROWS3[1]), (_C, 199),
          (_L, _ROWS3[2]), (_R, _ROWS3[2])],
    "9": [(x, y) for y in _ROWS4 for x in (_L - 4, _R + 4)] + [(_C, 154)],
    "10": [(x, y) for y in _ROWS4 for x in (_L - 4, _R + 4)] + [(_C, 94), (_C, 214)],
}
PIP_SIZE = {"6": 46, "7": 46, "8": 46, "9": 40, "10": 40}


def card_base(ids, shadow=True):
    g = defs(linear(ids("paper"), [(0, PAPER), (1, PAPER_SHADE)]))
    g += rect(1.5, 1.5, CARD_W - 3, CARD_H - 3, 14, fill=ids.url("paper"), stroke=PAPER_EDGE, stroke_width=1.5)
    return g


def corner_index(rank, suit, colour):
    """The rank and a suit pip at the top left, and the same turned 180 degrees at the bottom right."""
    cx = 27
    if rank == "10":
        label = text(cx, 48, "10", 40, colour, weight=700, letter_spacing="-3", textLength="42",
                     lengthAdjust="spacingAndGlyphs")
    else:
        label = text(cx, 48, rank, 42, colour, weight=700)
    one = label + pip(suit, cx, 71, 28, colour)
    return one + group(one, transform=f"rotate(180 {CARD_W / 2} {CARD_H / 2})")


def number_face(ids, rank, suit, colour):
    g = card_base(ids) + corner_index(rank, suit, colour)
    for x, y in PIP_LAYOUTS[rank]:
        g += pip(suit, x, y, PIP_SIZE[rank], colour, flip=y > CARD_H / 2 + 1)
    return g


def ace_face(ids, suit, colour):
    g = card_base(ids) + corner_index("A", suit, colour)
    if suit == "S":
        # The ace of spades carries an ornament: a ring of small dots and a gold-edged large spade.
        g += circle(110, 154, 70, fill="none", stroke=GOLD, stroke_width=3)
        g += circle(110, 154, 63, fill="none", stroke=colour, stroke_width=1.5, stroke_dasharray="2 5")
        g += pip("S", 110, 152, 104, GOLD_DARK)
        g += pip("S", 110, 152, 96, colour)
        g += path("M110 112 C116 128 130 136 132 150", fill="none", stroke=WHITE, stroke_opacity="0.35",
                  stroke_width=4, stroke_linecap="round")
    else:
        g += circle(110, 154, 66, fill="none", stroke=colour, stroke_opacity="0.18", stroke_width=2)
        g += pip(suit, 110, 154, 96, colour)
    return g


# Court cards: a double-headed portrait in a frame, with a colour scheme per rank.
COURT = {
    "K": {"robe": "#B3262E", "robe2": "#7E141B", "trim": GOLD, "hair": "#E9E4DA", "skin": "#F1CFA8"},
    "Q": {"robe": "#2B5BA8", "robe2": "#183A75", "trim": GOLD, "hair": "#6B3A1E", "skin": "#F4D6B8"},
    "J": {"robe": "#2F7D4C", "robe2": "#1C5232", "trim": GOLD, "hair": "#D9A441", "skin": "#F0CCA4"},
}
FX0, FY0, FX1, FY1 = 48, 26, 172, 282  # the portrait frame
MID = (FY0 + FY1) / 2


def court_half(ids, rank, suit, colour):
    c = COURT[rank]
    cx = 110
    g = ""
    # Shoulders and robe, meeting the middle line.
    g += path(f"M{FX0 + 4} {MID} C{FX0 + 6} 122 {cx - 40} 110 {cx - 18} 104 L{cx + 18} 104 "
              f"C{cx + 40} 110 {FX1 - 6} 122 {FX1 - 4} {MID} Z", fill=c["robe"])
    g += path(f"M{cx - 18} 104 L{cx} 126 L{cx + 18} 104 Z", fill=PAPER)
    g += path(f"M{cx - 26} 107 L{cx} 136 L{cx + 26} 107", fill="none", stroke=c["trim"], stroke_width=4,
              stroke_linejoin="round")
    # The robe's lower band with a row of suit pips.
    g += rect(FX0 + 4, MID - 16, FX1 - FX0 - 8, 12, fill=c["robe2"])
    g += rect(FX0 + 4, MID - 17, FX1 - FX0 - 8, 2, fill=c["trim"])
    for i in range(5):
        g += pip(suit, FX0 + 20 + i * 21, MID - 10, 9, c["trim"])
    # Sleeve pattern.
    for x in (FX0 + 18, FX1 - 18):
        g += circle(x, 132, 4, fill=c["trim"])
    # Neck, face, hair.
    g += rect(cx - 7, 90, 14, 16, fill=c["skin"])
    if rank == "Q":
        g += path(f"M{cx - 24} 62 C{cx - 30} 84 {cx - 28} 100 {cx - 18} 110 L{cx + 18} 110 "
                  f"C{cx + 28} 100 {cx + 30} 84 {cx + 24} 62 Z", fill=c["hair"])
    g += ellipse(cx, 76, 17, 20, fill=c["skin"])
    if rank == "K":
        # White hair and a full beard.
        g += path(f"M{cx - 19} 72 C{cx - 22} 96 {cx - 10} 108 {cx} 110 C{cx + 10} 108 {cx + 22} 96 {cx + 19} 72 "
                  f"C{cx + 14} 88 {cx + 6} 86 {cx} 87 C{cx - 6} 86 {cx - 14} 88 {cx - 19} 72 Z", fill=c["hair"])
        g += path(f"M{cx - 9} 88 C{cx - 4} 84 {cx + 4} 84 {cx + 9} 88", fill="none", stroke="#B9B2A6",
                  stroke_width=2.5, stroke_linecap="round")
    elif rank == "J":
        g += path(f"M{cx - 18} 72 C{cx - 18} 58 {cx + 18} 58 {cx + 18} 72 C{cx + 12} 66 {cx - 12} 66 {cx - 18} 72 Z",
                  fill=c["hair"])
        g += path(f"M{cx - 19} 74 C{cx - 24} 84 {cx - 20} 92 {cx - 14} 94 L{cx - 15} 74 Z", fill=c["hair"])
        g += path(f"M{cx + 19} 74 C{cx + 24} 84 {cx + 20} 92 {cx + 14} 94 L{cx + 15} 74 Z", fill=c["hair"])
    else:
        g += path(f"M{cx - 17} 70 C{cx - 12} 58 {cx + 12} 58 {cx + 17} 70 C{cx + 8} 64 {cx - 8} 64 {cx - 17} 70 Z",
                  fill=c["hair"])
    # Eyes, brows, mouth, cheeks.
    for ex in (cx - 7, cx + 7):
        g += ellipse(ex, 76, 2.2, 2.6, fill=INK)
        g += path(f"M{ex - 4} 70.5 Q{ex} 68.5 {ex + 4} 70.5", fill="none", stroke="#5A3A22", stroke_width=1.4,
                  stroke_linecap="round")
    if rank != "K":
        g += path(f"M{cx - 4} 86 Q{cx} 89 {cx + 4} 86", fill="none", stroke="#B4463E", stroke_width=1.8,
                  stroke_linecap="round")
        g += circle(cx - 10, 83, 3, fill="#E8998A", fill_opacity="0.5")
        g += circle(cx + 10, 83, 3, fill="#E8998A", fill_opacity="0.5")
    g += path(f"M{cx} 77 L{cx - 2} 83 L{cx + 1} 83.5", fill="none", stroke="#C99A78", stroke_width=1.2)
    # Headwear.
    if rank == "K":
        g += path(f"M{cx - 20} 60 L{cx - 22} 38 L{cx - 11} 48 L{cx} 32 L{cx + 11} 48 L{cx + 22} 38 L{cx + 20} 60 Z",
                  fill=GOLD, stroke=GOLD_DARK, stroke_width=1.5, stroke_linejoin="round")
        g += rect(cx - 21, 56, 42, 7, 2, fill=GOLD_DARK)
        for x, col in ((cx - 11, RED), (cx, BLUE4), (cx + 11, RED)):
            g += circle(x, 59.5, 2.4, fill=col)
        for x, y in ((cx - 22, 38), (cx, 32), (cx + 22, 38)):
            g += circle(x, y, 2.6, fill=GOLD_LIGHT, stroke=GOLD_DARK, stroke_width=1)
    elif rank == "Q":
        g += path(f"M{cx - 17} 62 C{cx - 14} 50 {cx - 8} 46 {cx - 8} 46 C{cx - 4} 52 {cx} 42 {cx} 42 "
                  f"C{cx} 42 {cx + 4} 52 {cx + 8} 46 C{cx + 8} 46 {cx + 14} 50 {cx + 17} 62 Z",
                  fill=GOLD, stroke=GOLD_DARK, stroke_width=1.5, stroke_linejoin="round")
        g += circle(cx, 53, 3, fill=RED)
        g += circle(cx, 42, 2.4, fill=GOLD_LIGHT, stroke=GOLD_DARK, stroke_width=1)
    else:
        g += path(f"M{cx - 21} 62 C{cx - 24} 48 {cx + 20} 40 {cx + 22} 60 Z", fill=c["robe2"])
        g += rect(cx - 21, 58, 43, 6, 3, fill=GOLD)
        g += path(f"M{cx + 12} 50 C{cx + 26} 36 {cx + 40} 36 {cx + 46} 40 C{cx + 36} 42 {cx + 26} 46 {cx + 16} 54 Z",
                  fill=PAPER, stroke=colour, stroke_width=1.2)
    # The held object, on the left: a sword (king), a rose (queen), a halberd (jack).
    if rank == "K":
        g += rect(FX0 + 11, 36, 5, 90, 1, fill="#D9DEE6", stroke="#8C96A3", stroke_width=1)
        g += rect(FX0 + 4, 110, 19, 5, 2, fill=GOLD_DARK)
        g += rect(FX0 + 11, 115, 5, 16, 1, fill="#6B3F22")
    elif rank == "Q":
        g += path(f"M{FX0 + 18} 132 C{FX0 + 16} 116 {FX0 + 20} 102 {FX0 + 18} 88", fill="none", stroke="#2E7D32",
                  stroke_width=3)
        g += ellipse(FX0 + 12, 108, 6, 3, fill="#2E7D32", transform=f"rotate(-30 {FX0 + 12} 108)")
        g += circle(FX0 + 18, 84, 9, fill=RED)
        g += path(f"M{FX0 + 12} 84 C{FX0 + 16} 78 {FX0 + 22} 80 {FX0 + 22} 86 M{FX0 + 15} 88 C{FX0 + 18} 84 "
                  f"{FX0 + 22} 86 {FX0 + 20} 90", fill="none", stroke="#8E1322", stroke_width=1.5)
    else:
        g += rect(FX0 + 13, 40, 4, 94, 1, fill="#8A5A2E")
        g += path(f"M{FX0 + 15} 34 L{FX0 + 19} 44 L{FX0 + 15} 48 L{FX0 + 11} 44 Z", fill="#D9DEE6",
                  stroke="#8C96A3", stroke_width=1)
        g += path(f"M{FX0 + 17} 50 C{FX0 + 30} 50 {FX0 + 32} 62 {FX0 + 30} 70 C{FX0 + 26} 62 {FX0 + 22} 60 "
                  f"{FX0 + 17} 62 Z", fill="#D9DEE6", stroke="#8C96A3", stroke_width=1)
    # The suit in the frame's corner.
    g += pip(suit, FX1 - 17, FY0 + 17, 20, colour)
    return g


def court_face(ids, rank, suit, colour):
    g = card_base(ids) + corner_index(rank, suit, colour)
    g += defs(linear(ids("frame"), [(0, "#FFF7E4"), (1, "#F3E7CC")]),
              f'<clipPath id="{ids("clip")}">{rect(FX0, FY0, FX1 - FX0, FY1 - FY0, 6)}</clipPath>')
    inner = rect(FX0, FY0, FX1 - FX0, FY1 - FY0, 6, fill=ids.url("frame"))
    half = court_half(ids, rank, suit, colour)
    inner += half + group(half, transform=f"rotate(180 110 {MID})")
    inner += rect(FX0, MID - 1, FX1 - FX0, 2, fill=colour, fill_opacity="0.6")
    g += group(inner, clip_path=ids.url("clip"))
    g += rect(FX0, FY0, FX1 - FX0, FY1 - FY0, 6, fill="none", stroke=colour, stroke_width=2.5)
    g += rect(FX0 + 4, FY0 + 4, FX1 - FX0 - 8, FY1 - FY0 - 8, 4, fill="none", stroke=GOLD_DARK, stroke_width=1,
              stroke_opacity="0.7")
    return g


def face(ids, code, four_colour=False):
    rank, suit = code[:-1], code[-1]
    colour = suit_colour(suit, four_colour)
    if rank in PIP_LAYOUTS:
        return number_face(ids, rank, suit, colour)
    if rank == "A":
        return ace_face(ids, suit, colour)
    return court_face(ids, rank, suit, colour)


def back(ids):
    g = defs(
        linear(ids("bg"), [(0, "#3352AD"), (1, "#1C3486")]),
        f'<pattern id="{ids("lattice")}" width="18" height="18" patternUnits="userSpaceOnUse" '
        f'patternTransform="rotate(45 110 154)">'
        f'{rect(0, 0, 18, 18, fill="none")}'
        f'{path("M0 0 L18 0 M0 0 L0 18", stroke="#7C9BEA", stroke_opacity="0.45", stroke_width=1.5)}'
        f'{circle(9, 9, 1.8, fill="#A9C0F5", fill_opacity="0.6")}</pattern>',
        radial(ids("glow"), [(0, "#5A7BD8", 0.9), (1, "#1C3486", 0)]))
    g += rect(1.5, 1.5, CARD_W - 3, CARD_H - 3, 14, fill=PAPER, stroke=PAPER_EDGE, stroke_width=1.5)
    g += rect(10, 10, CARD_W - 20, CARD_H - 20, 9, fill=ids.url("bg"))
    g += rect(10, 10, CARD_W - 20, CARD_H - 20, 9, fill=ids.url("lattice"))
    g += rect(16, 16, CARD_W - 32, CARD_H - 32, 6, fill="none", stroke=GOLD, stroke_width=2)
    g += circle(110, 154, 56, fill=ids.url("glow"))
    g += circle(110, 154, 42, fill="#1C2F78", stroke=GOLD, stroke_width=3)
    g += circle(110, 154, 36, fill="none", stroke=GOLD_LIGHT, stroke_width=1, stroke_opacity="0.7")
    for suit, (dx, dy) in zip("HSDC", ((0, -17), (17, 0), (0, 17), (-17, 0))):
        g += pip(suit, 110 + dx, 154 + dy, 20, GOLD)
    g += circle(110, 154, 3, fill=GOLD_LIGHT)
    return g


def placeholder(ids):
    g = rect(4, 4, CARD_W - 8, CARD_H - 8, 14, fill=WHITE, fill_opacity="0.10", stroke=WHITE,
             stroke_opacity="0.6", stroke_width=4, stroke_dasharray="16 10")
    # Two arrows turning into each other: a card may be passed on to this slot.
    arrow = (path("M70 140 C74 110 100 98 128 106", fill="none", stroke=WHITE, stroke_width=9,
                  stroke_linecap="round") + path("M120 90 L146 110 L116 124 Z", fill=WHITE))
    g += group(arrow + group(arrow, transform="rotate(180 110 154)"), opacity="0.7")
    return g


def trump_icon(ids, suit, size=96, four_colour=False):
    s = size / 96
    colour = suit_colour(suit, four_colour)
    g = defs(linear(ids("ring"), [(0, GOLD_LIGHT), (0.5, GOLD), (1, GOLD_DARK)]),
             radial(ids("disc"), [(0, WHITE), (1, PAPER_SHADE)], cy=0.35))
    inner = circle(48, 50, 44, fill=SHADOW_C, fill_opacity="0.35")
    inner += circle(48, 48, 44, fill=ids.url("ring"))
    inner += circle(48, 48, 37, fill=ids.url("disc"))
    inner += pip(suit, 48, 49, 46, colour)
    return g + group(inner, transform=f"scale({fmt(s)})")


SHADOW_C = "#000000"


def codes():
    return [r + s for s in SUITS for r in RANKS]
