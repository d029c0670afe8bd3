"""The table: the felt, the deck stack, the empty-deck mark, the discard pile, card shadow and glow."""

import deck
from svg import (FELT, FELT_DARK, FELT_LIGHT, GOLD_DARK, GOLD_LIGHT, HIGHLIGHT, PAPER, PAPER_EDGE, WHITE,
                 blur_filter, circle, defs, ellipse, fmt, glow_filter, group, linear, path, radial, rect,
                 star_points)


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
