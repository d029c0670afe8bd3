"""The chat's smileys, drawn here."""

import deck
from svg import GOLD, INK, WHITE, circle, defs, ellipse, fmt, group, path, radial, rect, text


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
