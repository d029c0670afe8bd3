"""A still of the gameplay table built from the game's pictures, for judging sizes and contrast together:

    python3 tools/gen_art/mockup.py OUT.png [WIDTHxHEIGHT]

Seats, hand, table, deck and discard pile stand where the table layout puts them, roughly; the picture is a
review aid, not a screen of the game.
"""

import os
import subprocess
import sys
import tempfile

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import currency  # noqa: E402
import deck  # noqa: E402
import hud  # noqa: E402
import seats  # noqa: E402
import smileys  # noqa: E402
import table  # noqa: E402
from svg import WHITE, Ids, fmt, group, text  # noqa: E402


def place(body, x, y, w, h, scale=1.0, angle=0.0):
    """body drawn in a w x h box, centred at (x, y)."""
    return group(body, transform=f"translate({fmt(x)} {fmt(y)}) rotate({fmt(angle)}) scale({fmt(scale)}) "
                                 f"translate({fmt(-w / 2)} {fmt(-h / 2)})")


def card(code, x, y, scale=1.0, angle=0.0, four=False):
    ids = Ids(f"m_{code}_{x}_{y}")
    body = deck.back(ids) if code == "back" else deck.face(ids, code, four)
    return place(table.card_shadow(ids), x + 4, y + 8, 256, 348, scale, angle) + place(body, x, y, 220, 308, scale,
                                                                                   angle)


def seat(n, x, y, name, initials, count, active=False, timer=None):
    ids = Ids(f"seat{n}")
    g = ""
    for i in range(min(count, 5)):
        g += card("back", x - 40 + i * 20, y + 40, 0.42, -20 + i * 10)
    g += place(seats.avatar_disc(ids, seats.AVATAR_COLOURS[n * 3 % 8]), x, y, 160, 160)
    g += text(x, y + 22, initials, 64, WHITE, weight=700)
    g += place(seats.seat_frame(ids, active=active), x, y, 184, 184)
    if timer:
        g += place(seats.timer_ring(ids, timer), x, y, 196, 196)
    g += place(seats.name_plate(ids), x, y + 118, 220, 52)
    g += text(x, y + 128, name, 26, WHITE, weight=600)
    g += place(seats.card_count_badge(ids), x + 70, y - 66, 64, 64)
    g += text(x + 70, y - 55, str(count), 30, WHITE, weight=800)
    return g


_count = [0]


def fresh():
    """Ids of a picture of their own: two pictures never share a gradient name."""
    _count[0] += 1
    return Ids(f"mock{_count[0]}")


def scene(width=1920, height=1080):
    cx = width / 2
    g = place(table.felt(fresh(), 960, 540), cx, height / 2, 960, 540, max(width / 960, height / 540))
    # Opponents.
    g += seat(1, cx - 560 * width / 1920, 170, "Olga", "OK", 6)
    g += seat(2, cx, 150, "Ivan", "IP", 5, active=True, timer="#47D17C")
    g += seat(3, cx + 560 * width / 1920, 170, "Max", "M", 4)
    g += place(seats.bubble(Ids("mock_bubble"), tail_right=False), cx + 150, 80, 280, 150, 0.8)
    g += place(smileys.smiley(Ids("mock_smiley"), "Laugh"), cx + 150, 70, 112, 112, 0.8)
    # Deck with the trump card under it, and the discard pile.
    dx = 190 * width / 1920
    g += card("9S", dx + 40, 520, 0.8, 90)
    g += place(table.deck_stack(fresh()), dx, 520, 236, 326, 0.8)
    g += place(deck.trump_icon(fresh(), "S"), dx, 700, 96, 96, 0.8)
    g += place(table.discard_pile(fresh()), width - dx, 520, 320, 370, 0.8)
    # The table: three attacks, two of them beaten.
    for i, (attack, defence) in enumerate((("7H", "QH"), ("7C", "9S"), ("JD", None))):
        x = cx - 260 + i * 260
        g += card(attack, x, 500, 0.8)
        if defence:
            g += card(defence, x + 30, 530, 0.8, 8)
    # The hand, fanned.
    hand = ["6H", "10H", "KH", "8S", "AS", "6D", "QD", "10C", "KC"]
    for i, code in enumerate(hand):
        t = i - (len(hand) - 1) / 2
        g += card(code, cx + t * 118, 950 + abs(t) * abs(t) * 3, 1.0, t * 3)
    g += place(table.card_glow(fresh()), cx + 118 * 0, 950, 252, 340, 1.0)
    # Own seat and the HUD.
    g += place(hud.currency_plate(fresh()), 170, 50, 260, 64)
    g += place(currency.gold_coin(fresh(), 72), 60, 50, 72, 72)
    g += text(190, 62, "12 500", 32, WHITE, weight=700)
    g += place(hud.icon_button(fresh()), width - 70, 60, 96, 96)
    g += place(hud.white_icon("Settings"), width - 70, 60, 64, 64, 0.8)
    return f'<svg xmlns="http://www.w3.org/2000/svg" width="{width}" height="{height}">{g}</svg>\n'


def main():
    out = sys.argv[1]
    w, h = (int(v) for v in (sys.argv[2] if len(sys.argv) > 2 else "1280x720").split("x"))
    # Laid out on the 1080-pixel-high design screen of the same shape, then scaled to the size asked for.
    design_h = 1080
    design_w = round(w * design_h / h)
    with tempfile.TemporaryDirectory() as tmp:
        svg = os.path.join(tmp, "mockup.svg")
        with open(svg, "w", encoding="utf-8") as f:
            f.write(scene(design_w, design_h))
        subprocess.run(["rsvg-convert", "--zoom", fmt(h / design_h), "-o", out, svg], check=True)


if __name__ == "__main__":
    main()
