"""The currencies' pictures: gold and silver coins, the crystal and the experience star."""

from svg import (CRYSTAL, CRYSTAL_DARK, CRYSTAL_LIGHT, GOLD, GOLD_DARK, GOLD_LIGHT, SILVER, SILVER_DARK,
                 SILVER_LIGHT, WHITE, circle, defs, fmt, group, linear, path, radial, star_points)


def coin(ids, size, light, mid, dark, emblem):
    s = size / 100
    g = defs(linear(ids("rim"), [(0, light), (0.45, mid), (1, dark)]),
             linear(ids("face"), [(0, mid), (1, light)]),
             radial(ids("shine"), [(0, WHITE, 0.8), (1, WHITE, 0)], cx=0.35, cy=0.3, r=0.4))
    c = circle(50, 53, 44, fill="#000", fill_opacity="0.25")
    c += circle(50, 50, 44, fill=ids.url("rim"))
    c += circle(50, 50, 35, fill=ids.url("face"), stroke=dark, stroke_width=2)
    c += emblem
    c += circle(50, 50, 44, fill=ids.url("shine"))
    return g + group(c, transform=f"scale({fmt(s)})")


def gold_coin(ids, size):
    return coin(ids, size, GOLD_LIGHT, GOLD, GOLD_DARK,
                path(star_points(50, 51, 22, 9), fill=GOLD_DARK) + path(star_points(50, 49, 22, 9), fill=GOLD_LIGHT))


def silver_coin(ids, size):
    crown = "M30 64 L26 36 L40 48 L50 30 L60 48 L74 36 L70 64 Z"
    return coin(ids, size, SILVER_LIGHT, SILVER, SILVER_DARK,
                path(crown, fill=SILVER_DARK, transform="translate(0 2)") + path(crown, fill=SILVER_LIGHT))


def crystal(ids, size):
    s = size / 100
    g = defs(linear(ids("a"), [(0, CRYSTAL_LIGHT), (1, CRYSTAL)]), linear(ids("b"), [(0, CRYSTAL), (1, CRYSTAL_DARK)]))
    c = path("M50 95 L8 38 L26 12 L74 12 L92 38 Z", fill="#000", fill_opacity="0.25", transform="translate(0 3)")
    c += path("M26 12 L74 12 L92 38 L8 38 Z", fill=ids.url("a"))
    c += path("M8 38 L92 38 L50 92 Z", fill=ids.url("b"))
    c += path("M26 12 L38 38 L50 12 Z M50 12 L62 38 L74 12 Z", fill=WHITE, fill_opacity="0.35")
    c += path("M8 38 L38 38 L50 92 Z", fill=CRYSTAL_LIGHT, fill_opacity="0.35")
    c += path("M62 38 L92 38 L50 92 Z", fill=CRYSTAL_DARK, fill_opacity="0.35")
    c += path("M26 12 L74 12 L92 38 L50 92 L8 38 Z", fill="none", stroke=CRYSTAL_DARK, stroke_width=2.5,
              stroke_linejoin="round")
    c += path("M30 20 L40 20", stroke=WHITE, stroke_width=4, stroke_linecap="round")
    return g + group(c, transform=f"scale({fmt(s)})")


def xp_star(ids, size):
    s = size / 100
    g = defs(linear(ids("st"), [(0, "#FFF6C8"), (0.5, GOLD), (1, GOLD_DARK)]))
    c = path(star_points(50, 54, 46, 21), fill="#000", fill_opacity="0.25")
    c += path(star_points(50, 51, 46, 21), fill=ids.url("st"), stroke=GOLD_DARK, stroke_width=2.5,
              stroke_linejoin="round")
    c += path(star_points(50, 51, 28, 13), fill="#FFFBE6", fill_opacity="0.55")
    return g + group(c, transform=f"scale({fmt(s)})")


CURRENCY = {"Gold": gold_coin, "Silver": silver_coin, "Crystal": crystal, "Xp": xp_star}
