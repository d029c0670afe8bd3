"""The application icon."""

import deck
from svg import FELT_DARK, FELT_LIGHT, GOLD, blur_filter, defs, fmt, group, radial, rect


def app_icon(ids, size=512):
    s = size / 512
    g = defs(radial(ids("bg"), [(0, FELT_LIGHT), (1, FELT_DARK)], cx=0.5, cy=0.4, r=0.75),
             blur_filter(ids("s"), 10, 0, 12, 0.45))
    inner = rect(16, 16, 480, 480, 96, fill=ids.url("bg"))
    inner += rect(16, 16, 480, 480, 96, fill="none", stroke=GOLD, stroke_width=10)
    fan = ""
    for angle, code in ((-22, "6D"), (0, "KS"), (22, "AH")):
        fan += group(deck.face(ids, code),
                     transform=f"translate(256 300) rotate({angle}) scale(1.15) translate(-110 -230)")
    inner += group(fan, filter=ids.url("s"))
    return g + group(inner, transform=f"scale({fmt(s)})")
