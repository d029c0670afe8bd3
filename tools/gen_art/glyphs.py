"""Glyphs in a 100 x 100 box, white so that views tint them: option icons, tab icons, role marks."""

import math

from svg import WHITE, circle, fmt, group, path, rect


W = dict(fill=WHITE)
S = dict(fill="none", stroke=WHITE, stroke_linecap="round", stroke_linejoin="round")


def gear_cut():
    # A gear with a real hole (even-odd), so that it tints cleanly.
    d = ""
    n = 8
    for i in range(n * 4):
        a = math.radians(i * 360 / (n * 4) - 90 + 360 / (n * 8))
        r = 46 if (i % 4) in (1, 2) else 33
        d += ("M" if i == 0 else "L") + f"{fmt(50 + r * math.cos(a))} {fmt(50 + r * math.sin(a))} "
    d += "Z M63 50 A13 13 0 1 0 37 50 A13 13 0 1 0 63 50 Z"
    return path(d, fill=WHITE, fill_rule="evenodd")


def speaker():
    return path("M12 38 L30 38 L52 18 L52 82 L30 62 L12 62 Z", **W, stroke=WHITE, stroke_width=4,
                stroke_linejoin="round")


def sound_on():
    return (speaker() + path("M64 36 C70 42 70 58 64 64", **S, stroke_width=7) +
            path("M74 24 C86 38 86 62 74 76", **S, stroke_width=7))


def sound_off():
    return speaker() + path("M64 38 L86 62 M86 38 L64 62", **S, stroke_width=8)


def music():
    return (path("M38 22 L82 12 L82 66", **S, stroke_width=8) + path("M38 22 L38 76", **S, stroke_width=8) +
            circle(28, 76, 12, **W) + circle(72, 66, 12, **W) + path("M38 34 L82 24", **S, stroke_width=8))


def music_off():
    return music() + path("M16 84 L86 14", **S, stroke_width=9)


def vibration():
    return (rect(34, 14, 32, 72, 7, fill="none", stroke=WHITE, stroke_width=7) + rect(44, 72, 12, 5, 2, **W) +
            path("M20 34 L12 42 L20 50 L12 58 L20 66", **S, stroke_width=5) +
            path("M80 34 L88 42 L80 50 L88 58 L80 66", **S, stroke_width=5))


def vibration_off():
    return vibration() + path("M14 86 L86 14", **S, stroke_width=9)


def chat():
    return (path("M16 20 L84 20 C88 20 90 22 90 26 L90 62 C90 66 88 68 84 68 L46 68 L26 84 L28 68 L16 68 "
                 "C12 68 10 66 10 62 L10 26 C10 22 12 20 16 20 Z", **W) +
            circle(32, 44, 5.5, fill="#1C2A5C") + circle(50, 44, 5.5, fill="#1C2A5C") +
            circle(68, 44, 5.5, fill="#1C2A5C"))


def chat_off():
    return chat() + path("M14 86 L86 14", **S, stroke_width=9)


def globe():
    return (circle(50, 50, 38, fill="none", stroke=WHITE, stroke_width=7) +
            path("M50 12 C30 30 30 70 50 88 M50 12 C70 30 70 70 50 88 M14 50 L86 50 M20 30 L80 30 M20 70 L80 70",
                 **S, stroke_width=5))


def person():
    return circle(50, 32, 18, **W) + path("M14 90 C14 64 30 56 50 56 C70 56 86 64 86 90 Z", **W)


def cart():
    return (path("M8 16 L22 16 L32 62 L78 62 L88 30 L26 30", **S, stroke_width=8) + circle(38, 80, 8, **W) +
            circle(72, 80, 8, **W))


def back_arrow():
    return path("M60 18 L28 50 L60 82", **S, stroke_width=12) + path("M30 50 L84 50", **S, stroke_width=12)


def info():
    return (circle(50, 50, 40, fill="none", stroke=WHITE, stroke_width=7) + circle(50, 30, 6, **W) +
            rect(44, 42, 12, 34, 4, **W))


def exit_door():
    return (path("M56 14 L20 14 L20 86 L56 86", **S, stroke_width=8) + path("M40 50 L88 50", **S, stroke_width=8) +
            path("M72 32 L90 50 L72 68", **S, stroke_width=8))


def plus():
    return path("M50 18 L50 82 M18 50 L82 50", **S, stroke_width=16)


def close_x():
    return path("M24 24 L76 76 M76 24 L24 76", **S, stroke_width=15)


def check():
    return path("M18 52 L40 74 L82 28", **S, stroke_width=14)


def lock_glyph(body="#FFFFFF", shackle="#FFFFFF", hole="#1C2A5C"):
    return (path("M30 46 L30 32 C30 8 70 8 70 32 L70 46", fill="none", stroke=shackle, stroke_width=10) +
            rect(18, 44, 64, 48, 10, fill=body) + circle(50, 64, 7, fill=hole) + rect(46, 66, 8, 14, 3, fill=hole))


def play():
    return path("M34 20 L80 50 L34 80 Z", **W, stroke=WHITE, stroke_width=8, stroke_linejoin="round")


def smiley_glyph():
    return (circle(50, 50, 40, fill="none", stroke=WHITE, stroke_width=7) + circle(36, 40, 6, **W) +
            circle(64, 40, 6, **W) + path("M30 58 C38 74 62 74 70 58", **S, stroke_width=7))


def phrases_glyph():
    return (path("M12 20 L88 20 L88 66 L44 66 L24 84 L26 66 L12 66 Z", fill="none", stroke=WHITE, stroke_width=7,
                 stroke_linejoin="round") + path("M26 36 L74 36 M26 50 L60 50", **S, stroke_width=7))


def sword_glyph():
    return (path("M80 12 L88 12 L88 20 L42 66 L34 58 Z", **W) + path("M26 50 L50 74", **S, stroke_width=8) +
            path("M30 70 L16 84", **S, stroke_width=10))


def shield_glyph():
    return path("M50 10 L84 22 C84 52 72 76 50 90 C28 76 16 52 16 22 Z", **W)


def take_glyph():
    # Cards pulled down into the hand: two cards and an arrow under them.
    return (rect(18, 8, 36, 50, 6, fill="none", stroke=WHITE, stroke_width=6) +
            rect(46, 8, 36, 50, 6, **W) +
            path("M50 62 L50 90 M36 76 L50 90 L64 76", **S, stroke_width=9))


def glyph(name):
    return GLYPHS[name]()


GLYPHS = {
    "Settings": gear_cut, "Sound": sound_on, "SoundOff": sound_off, "Music": music, "MusicOff": music_off,
    "Vibration": vibration, "VibrationOff": vibration_off, "Chat": chat, "ChatOff": chat_off,
    "Language": globe, "Profile": person, "Store": cart, "Back": back_arrow, "Info": info, "Exit": exit_door,
    "Plus": plus, "Close": close_x, "Check": check, "Lock": lock_glyph, "Play": play, "Smileys": smiley_glyph,
    "Phrases": phrases_glyph, "Attack": sword_glyph, "Defence": shield_glyph, "Take": take_glyph,
}


def scaled(content, size, pad=0):
    s = (size - 2 * pad) / 100
    return group(content, transform=f"translate({fmt(pad)} {fmt(pad)}) scale({fmt(s)})")
