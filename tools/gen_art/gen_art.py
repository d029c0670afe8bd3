#!/usr/bin/env python3
"""Draws every picture of the game from the drawing code in this folder (standard library only) and
rasterises it with rsvg-convert:

    python3 tools/gen_art/gen_art.py [--assets DIR] [--scale 1|2] [--sheet FILE.png] [--jobs N]

- assets/art-src/<atlas>.svg: the vector source of each atlas (one SVG with every picture at its place);
- assets/sprites/<atlas>.png and .json: the rasterised atlas and its regions (catalogue type "atlas");
  with --scale 2 they go to assets/sprites/2x/ at twice the size (regions at 200 pixels per unit);
- assets/CardData.json, assets/CardData4.json: the deck data of the two-colour and the four-colour faces;
- assets/catalogue.json: the entries of the atlases and deck data above are added or brought up to date; every
  other entry and the order of the file are kept.
--sheet FILE renders every picture of the catalogue labelled with its key into one PNG (ImageMagick montage)
for review. PNGs are compressed losslessly with optipng when it is installed.
The same sources give the same files on every run.
"""

import argparse
import json
import os
import shutil
import subprocess
import sys
import tempfile
from concurrent.futures import ThreadPoolExecutor

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import catalogue_art  # noqa: E402
import deck  # noqa: E402

PAD = 2
OPTIPNG = shutil.which("optipng")
DEMO_CARDS = ["AS", "KH", "QD", "JC", "10H", "7S", "back"]
MAX_WIDTH = 2048


def shelf_pack(sprites, order, width):
    x = y = shelf = used_w = 0
    places = {}
    for i in order:
        s = sprites[i]
        w, h = s["w"] + 2 * PAD, s["h"] + 2 * PAD
        if x + w > width:
            x, y, shelf = 0, y + shelf, 0
        places[s["name"]] = (x + PAD, y + PAD)
        x += w
        used_w = max(used_w, x)
        shelf = max(shelf, h)
    return places, used_w, y + shelf


def pack(sprites):
    """Shelf packing, tallest first (ties in catalogue order), at the sheet width that wastes the least area."""
    order = sorted(range(len(sprites)), key=lambda i: (-sprites[i]["h"], i))
    widest = max(s["w"] for s in sprites) + 2 * PAD
    best = None
    for width in range(widest, MAX_WIDTH + 1, 8):
        places, w, h = shelf_pack(sprites, order, width)
        if h > MAX_WIDTH:
            continue
        key = (w * h, max(w, h))
        if best is None or key < best[0]:
            best = (key, places, w, h)
    _, places, w, h = best
    return places, w, h


def atlas_svg(atlas, places, width, height):
    if atlas.get("single"):
        s = atlas["sprites"][0]
        return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{s["w"]}" height="{s["h"]}" '
                f'viewBox="0 0 {s["w"]} {s["h"]}">\n{s["draw"]()}\n</svg>\n')
    parts = [f'<svg xmlns="http://www.w3.org/2000/svg" width="{width}" height="{height}" '
             f'viewBox="0 0 {width} {height}">']
    for s in atlas["sprites"]:
        x, y = places[s["name"]]
        body = s["draw"]()
        full_w, full_h = s.get("full", (s["w"], s["h"]))
        parts.append(f'<!-- {atlas["key"]}/{s["name"]} -->')
        parts.append(f'<svg x="{x}" y="{y}" width="{s["w"]}" height="{s["h"]}" viewBox="0 0 {full_w} {full_h}" '
                     f'overflow="hidden">{body}</svg>')
    parts.append("</svg>\n")
    return "\n".join(parts)


def file_base(key):
    return key.replace("/", "")


def build(assets, scale, jobs, optimise=True):
    src_dir = os.path.join(assets, "art-src")
    out_dir = os.path.join(assets, "sprites") if scale == 1 else os.path.join(assets, "sprites", "2x")
    os.makedirs(src_dir, exist_ok=True)
    os.makedirs(out_dir, exist_ok=True)
    atlases = catalogue_art.atlases()
    work = []
    outputs = []
    entries = {}
    for atlas in atlases:
        places, width, height = pack(atlas["sprites"])
        base = file_base(atlas["key"])
        svg_file = os.path.join(src_dir, base + ".svg")
        with open(svg_file, "w", encoding="utf-8") as out:
            out.write(atlas_svg(atlas, places, width, height))
        regions = {}
        for s in atlas["sprites"]:
            x, y = places[s["name"]]
            region = {"rect": [x * scale, y * scale, s["w"] * scale, s["h"] * scale]}
            if "pivot" in s:
                region["pivot"] = s["pivot"]
            ppu = 100 * scale * s.get("detail", 1)
            if ppu != 100:
                region["pixelsPerUnit"] = ppu
            regions[s["name"]] = region
        work.append((svg_file, os.path.join(out_dir, base + ".png")))
        outputs += [svg_file, os.path.join(out_dir, base + ".png")]
        if atlas.get("single"):
            entries[atlas["key"]] = {"file": f"sprites/{base}.png", "type": "sprite"}
            if atlas["labels"]:
                entries[atlas["key"]]["labels"] = atlas["labels"]
            continue
        with open(os.path.join(out_dir, base + ".json"), "w", encoding="utf-8") as out:
            json.dump({"texture": base + ".png", "sprites": regions}, out, indent=1)
            out.write("\n")
        outputs.append(os.path.join(out_dir, base + ".json"))
        entries[atlas["key"]] = {"file": f"sprites/{base}.json", "type": "atlas", "labels": atlas["labels"]}

    if scale == 1:
        icon_dir = os.path.join(assets, "icons", "hicolor")
        svg_icon = os.path.join(icon_dir, "scalable", "apps", "cardroom.svg")
        os.makedirs(os.path.dirname(svg_icon), exist_ok=True)
        with open(svg_icon, "w", encoding="utf-8") as out:
            out.write(catalogue_art.app_icon_svg(512))
        outputs.append(svg_icon)
        for size in (48, 64, 128, 256, 512):
            png = os.path.join(icon_dir, f"{size}x{size}", "apps", "cardroom.png")
            os.makedirs(os.path.dirname(png), exist_ok=True)
            work.append((svg_icon, png, size / 512))
            outputs.append(png)

        # The engine's demonstration scene shows six of the faces and the back as plain pictures.
        demo_src = os.path.join(src_dir, "demo")
        os.makedirs(demo_src, exist_ok=True)
        for code in DEMO_CARDS:
            svg = os.path.join(demo_src, f"card_{code}.svg")
            ids = catalogue_art.Ids(f"demo_{code}")
            body = deck.back(ids) if code == "back" else deck.face(ids, code)
            with open(svg, "w", encoding="utf-8") as out:
                out.write(f'<svg xmlns="http://www.w3.org/2000/svg" width="{deck.CARD_W}" height="{deck.CARD_H}" '
                          f'viewBox="0 0 {deck.CARD_W} {deck.CARD_H}">\n{body}\n</svg>\n')
            png = os.path.join(assets, "demo", f"card_{code}.png")
            work.append((svg, png, 1))
            outputs += [svg, png]

    def rasterise(item):
        svg_file, png = item[0], item[1]
        zoom = item[2] if len(item) > 2 else scale
        os.makedirs(os.path.dirname(png), exist_ok=True)
        subprocess.run(["rsvg-convert", "--zoom", str(zoom), "-o", png, svg_file], check=True)
        if optimise and OPTIPNG:
            # Lossless: the same pixels in about a fifth fewer bytes.
            subprocess.run([OPTIPNG, "-quiet", "-o2", "-strip", "all", png], check=True)

    with ThreadPoolExecutor(max_workers=jobs) as pool:
        list(pool.map(rasterise, work))

    if scale == 1:
        for name, four in (("CardData", False), ("CardData4", True)):
            with open(os.path.join(assets, name + ".json"), "w", encoding="utf-8") as out:
                json.dump(card_data(four), out, indent=1)
                out.write("\n")
            outputs.append(os.path.join(assets, name + ".json"))
        entries["CardData"] = {"file": "CardData.json", "type": "text", "labels": ["Gameplay"]}
        entries["CardData4"] = {"file": "CardData4.json", "type": "text", "labels": ["Gameplay"]}
        update_catalogue(os.path.join(assets, "catalogue.json"), entries)
        outputs.append(os.path.join(assets, "catalogue.json"))
        if update_key_list(os.path.join(assets, "README.md"), atlases):
            outputs.append(os.path.join(assets, "README.md"))
    return atlases, [os.path.relpath(o, assets) for o in outputs]


def update_catalogue(file, entries):
    """Adds or replaces the given entries, keeps the others in their order, one entry a line."""
    try:
        with open(file, encoding="utf-8") as f:
            current = json.load(f)["assets"]
    except FileNotFoundError:
        current = {}
    merged = dict(current)
    for key, entry in entries.items():
        merged[key] = entry
    lines = [f"    {json.dumps(key, ensure_ascii=False)}: {json.dumps(entry, ensure_ascii=False)}"
             for key, entry in merged.items()]
    with open(file, "w", encoding="utf-8") as out:
        out.write('{\n  "assets": {\n' + ",\n".join(lines) + "\n  }\n}\n")


KEYS_BEGIN = "<!-- picture keys: written by tools/gen_art/gen_art.py -->"
KEYS_END = "<!-- end of picture keys -->"


def update_key_list(readme, atlases):
    """Rewrites the picture key table between its two markers in assets/README.md (when the markers are there)."""
    try:
        with open(readme, encoding="utf-8") as f:
            text = f.read()
    except FileNotFoundError:
        return False
    begin, end = text.find(KEYS_BEGIN), text.find(KEYS_END)
    if begin < 0 or end < begin:
        return False
    rows = ["| key | size (1x) | what it is | labels |", "|---|---|---|---|"]
    for atlas in atlases:
        labels = ", ".join(atlas["labels"]) or "(loaded at start)"
        groups = {}
        for s in atlas["sprites"]:
            about = s.get("about", atlas.get("about", ""))
            w, h = s.get("full", (s["w"], s["h"]))
            groups.setdefault((about, w, h), []).append(s["name"])
        for (about, w, h), names in groups.items():
            if atlas.get("single"):
                keys = f'`{atlas["key"]}` (sprite)'
            elif len(names) > 20:
                keys = f'`{atlas["key"]}/{names[0]}` ... `{atlas["key"]}/{names[-1]}` ({len(names)})'
            elif len(names) > 4:
                prefix = os.path.commonprefix([f'{atlas["key"]}/{n}' for n in names])
                prefix = prefix[:prefix.rfind("/") + 1]
                rest = ", ".join(f'{atlas["key"]}/{n}'[len(prefix):] for n in names)
                keys = f"`{prefix}{{{rest}}}`"
            else:
                keys = ", ".join(f'`{atlas["key"]}/{n}`' for n in names)
            rows.append(f"| {keys} | {w} x {h} | {about} | {labels} |")
    table = "\n".join(rows)
    text = text[:begin] + KEYS_BEGIN + "\n\n" + table + "\n\n" + text[end:]
    with open(readme, "w", encoding="utf-8") as out:
        out.write(text)
    return True


def card_data(four_colour):
    faces = "Cards4" if four_colour else "Cards"
    data = {}
    for suit, field in (("H", "heartsCardDatas"), ("S", "spadesCardDatas"), ("D", "diamondsCardDatas"),
                        ("C", "clubsCardDatas")):
        data[field] = [{"cardCode": r + suit, "cardSprite": f"{faces}/{r}{suit}"} for r in deck.RANKS]
    data["_cardPlaceholderSprite"] = "Cards/Placeholder"
    icons = "Icons/Trump4" if four_colour else "Icons/Trump"
    data["_heartIconSprite"] = f"{icons}/Hearts"
    data["_spadesIconSprite"] = f"{icons}/Spades"
    data["_diamondsIconSprite"] = f"{icons}/Diamonds"
    data["_clubsIconSprite"] = f"{icons}/Clubs"
    return data


def contact_sheet(assets, sheet):
    """Every picture of the catalogue (sprites and atlas regions), labelled with its key, in one PNG."""
    with open(os.path.join(assets, "catalogue.json"), encoding="utf-8") as f:
        entries = json.load(f)["assets"]
    with tempfile.TemporaryDirectory() as tmp:
        tiles = []
        for key, entry in entries.items():
            file = os.path.join(assets, entry["file"])
            if entry["type"] == "sprite":
                pictures = [(key, file, None)]
            elif entry["type"] == "atlas":
                with open(file, encoding="utf-8") as f:
                    atlas = json.load(f)
                png = os.path.join(os.path.dirname(file), atlas["texture"])
                pictures = [(f"{key}/{name}", png, region["rect"]) for name, region in atlas["sprites"].items()]
            else:
                continue
            for label, png, rect in pictures:
                tile = os.path.join(tmp, f"{len(tiles):04d}.png")
                crop = ["-crop", "{2}x{3}+{0}+{1}".format(*rect), "+repage"] if rect else []
                tiles.append((tile, label, [png] + crop + ["-resize", "200x200>", "-background", "#6f7a86",
                                                          "-flatten", tile]))
        with ThreadPoolExecutor(max_workers=8) as pool:
            list(pool.map(lambda t: subprocess.run(["convert"] + t[2], check=True), tiles))
        args = ["montage"]
        for tile, label, _ in tiles:
            args += ["-label", label, tile]
        args += ["-tile", "12x", "-geometry", "200x200+6+6", "-pointsize", "13", "-background", "#3a4250",
                 "-fill", "white", "-depth", "8", sheet]
        subprocess.run(args, check=True)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description="Draws and rasterises the game's pictures.")
    parser.add_argument("--assets", default=os.path.join(here, "..", "..", "assets"))
    parser.add_argument("--scale", type=int, choices=(1, 2), default=1)
    parser.add_argument("--sheet", help="also write a labelled contact sheet of every picture to this PNG")
    parser.add_argument("--jobs", type=int, default=4)
    args = parser.parse_args()
    assets = os.path.abspath(args.assets)
    build(assets, args.scale, args.jobs)
    if args.sheet:
        contact_sheet(assets, args.sheet)


if __name__ == "__main__":
    main()
