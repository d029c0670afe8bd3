#!/usr/bin/env python3
"""Draws the pictures of the application shell into assets/ (PNG, standard library only):

    python3 tools/gen_shell_art/gen_shell_art.py [assets]

- sprites/Felt.png: the table felt behind the start-up scenes (a soft radial vignette, stretched to the screen);
- sprites/LogoCard.png: a card of the logo's fan (rounded, ivory, with a gold inner frame);
- sprites/BarFrame.png, sprites/BarTrack.png: the loading bar's frame and track (white pills, tinted);
- localization/LocalizationAtlas.png with LocalizationAtlas.json: the localized pictures (the flag of each
  language).
Each pixel is supersampled 4 x 4, so edges are anti-aliased; the output is the same on every run.
"""

import json
import math
import os
import struct
import sys
import zlib


def write_png(path, width, height, pixels):
    """pixels: rows of (r, g, b, a) tuples in 0..255, top row first."""
    raw = bytearray()
    for row in pixels:
        raw.append(0)
        for r, g, b, a in row:
            raw += bytes((r, g, b, a))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    with open(path, "wb") as out:
        out.write(b"\x89PNG\r\n\x1a\n")
        out.write(chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)))
        out.write(chunk(b"IDAT", zlib.compress(bytes(raw), 9)))
        out.write(chunk(b"IEND", b""))


def render(width, height, shade, samples=4):
    """shade(x, y) -> (r, g, b, a) floats in 0..1 at a point in pixel units; averaged over sub-samples."""
    rows = []
    for py in range(height):
        row = []
        for px in range(width):
            acc = [0.0, 0.0, 0.0, 0.0]
            for sy in range(samples):
                for sx in range(samples):
                    r, g, b, a = shade(px + (sx + 0.5) / samples, py + (sy + 0.5) / samples)
                    acc[0] += r * a
                    acc[1] += g * a
                    acc[2] += b * a
                    acc[3] += a
            n = samples * samples
            alpha = acc[3] / n
            if alpha > 0:
                colour = [acc[i] / acc[3] for i in range(3)]
            else:
                colour = [0.0, 0.0, 0.0]
            row.append(tuple(int(round(max(0.0, min(1.0, v)) * 255)) for v in colour + [alpha]))
        rows.append(row)
    return rows


def inside_rounded(x, y, x0, y0, x1, y1, radius):
    cx = min(max(x, x0 + radius), x1 - radius)
    cy = min(max(y, y0 + radius), y1 - radius)
    return (x - cx) ** 2 + (y - cy) ** 2 <= radius * radius


def hex_colour(text, alpha=1.0):
    text = text.lstrip("#")
    return (int(text[0:2], 16) / 255.0, int(text[2:4], 16) / 255.0, int(text[4:6], 16) / 255.0, alpha)


def felt(x, y, w=384, h=216):
    dx = (x - w / 2) / (w / 2)
    dy = (y - h / 2) / (h / 2)
    d = min(1.0, math.sqrt(dx * dx * 0.8 + dy * dy))
    centre = (0.13, 0.42, 0.28)
    edge = (0.035, 0.15, 0.10)
    t = d ** 1.6
    return tuple(centre[i] * (1 - t) + edge[i] * t for i in range(3)) + (1.0,)


def logo_card(x, y, w=150, h=210):
    if not inside_rounded(x, y, 0.5, 0.5, w - 0.5, h - 0.5, 16):
        return (0, 0, 0, 0)
    if not inside_rounded(x, y, 2.5, 2.5, w - 2.5, h - 2.5, 14):
        return hex_colour("#6B5A3A")
    frame = inside_rounded(x, y, 9, 9, w - 9, h - 9, 9) and not inside_rounded(x, y, 12, 12, w - 12, h - 12, 7)
    if frame:
        return hex_colour("#C9A34E")
    # Ivory with a faint vertical sheen.
    sheen = 0.03 * math.cos((x / w - 0.35) * math.pi)
    r, g, b, _ = hex_colour("#FBF6EA")
    return (r + sheen, g + sheen, b + sheen, 1.0)


def pill(w, h):
    """A white pill of exactly w x h pixels (tinted by the image that shows it)."""
    return lambda x, y: (1, 1, 1, 1) if inside_rounded(x, y, 0, 0, w, h, h / 2) else (0, 0, 0, 0)


def flag_ru(x, y, w=96, h=64):
    if not inside_rounded(x, y, 0, 0, w, h, 8):
        return (0, 0, 0, 0)
    if y < h / 3:
        return (1, 1, 1, 1)
    if y < 2 * h / 3:
        return hex_colour("#0039A6")
    return hex_colour("#D52B1E")


def flag_en(x, y, w=96, h=64):
    if not inside_rounded(x, y, 0, 0, w, h, 8):
        return (0, 0, 0, 0)
    blue, red, white = hex_colour("#012169"), hex_colour("#C8102E"), (1, 1, 1, 1)
    px, py = x - w / 2, y - h / 2
    # Distances (in pixels) to the two diagonals and to the two arms of the cross.
    d1 = abs(px * h - py * w) / math.hypot(w, h)
    d2 = abs(px * h + py * w) / math.hypot(w, h)
    if abs(py) < h / 10 or abs(px) < h / 10:
        return red
    if abs(py) < h / 6 or abs(px) < h / 6:
        return white
    if d1 < h / 30 or d2 < h / 30:
        return red
    if d1 < h / 10 or d2 < h / 10:
        return white
    return blue


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "..", "assets")
    sprites = os.path.join(root, "sprites")
    localization = os.path.join(root, "localization")
    os.makedirs(sprites, exist_ok=True)
    os.makedirs(localization, exist_ok=True)

    write_png(os.path.join(sprites, "Felt.png"), 384, 216, render(384, 216, felt, samples=1))
    write_png(os.path.join(sprites, "LogoCard.png"), 150, 210, render(150, 210, logo_card))
    # The loading bar's frame and track, drawn at the size they are shown so that their ends stay round.
    write_png(os.path.join(sprites, "BarFrame.png"), 568, 48, render(568, 48, pill(568, 48), samples=2))
    write_png(os.path.join(sprites, "BarTrack.png"), 556, 36, render(556, 36, pill(556, 36), samples=2))

    # The atlas: the flags side by side.
    fw, fh = 96, 64
    en = render(fw, fh, flag_en)
    ru = render(fw, fh, flag_ru)
    atlas = [en[y] + [(0, 0, 0, 0)] * 4 + ru[y] for y in range(fh)]
    write_png(os.path.join(localization, "LocalizationAtlas.png"), fw * 2 + 4, fh, atlas)
    with open(os.path.join(localization, "LocalizationAtlas.json"), "w", encoding="utf-8") as out:
        json.dump({"texture": "LocalizationAtlas.png",
                   "sprites": {"flag_en": {"rect": [0, 0, fw, fh]}, "flag_ru": {"rect": [fw + 4, 0, fw, fh]}}},
                  out, indent=2)
        out.write("\n")
    for name in ("sprites/Felt.png", "sprites/LogoCard.png", "sprites/BarFrame.png", "sprites/BarTrack.png",
                 "localization/LocalizationAtlas.png"):
        print(os.path.join(root, name), os.path.getsize(os.path.join(root, name)), "bytes")


if __name__ == "__main__":
    main()
