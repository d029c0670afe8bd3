#!/usr/bin/env python3
"""Writes the view templates of the economy into assets/views/ (standard library only):

    python3 tools/gen_economy_views/gen_economy_views.py [assets]

NotEnoughGoldsPopup, NotEnoughSilversPopup, NotEnoughCrystalsPopup and StorePanel, built with the lobby
generator's helpers so that they look like the lobby's pop-ups.
"""

import json
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "gen_lobby_views"))
from gen_lobby_views import (CREAM, GOLD, close_button, header, image, label, node, panel, popup_root, rect,  # noqa: E402
                             sprite_button, stretch, text)


def not_enough_popup(name, currency, title_key, text_key, buttons):
    """buttons: (node name, reference, label key, colour) from left to right."""
    children = [
        header(title_key, 250),
        node("Picture", rect((0.5, 0.5), (0, 80), (300, 220)), [image("#FFFFFF", "Rewards/NotEnough/" + currency)]),
        label("Text", text_key, rect((0.5, 0.5), (0, -80), (780, 110)), 34, CREAM, wrap=True),
    ]
    refs = {"mouseBounds": "Panel"}
    width = 340
    start = -(len(buttons) - 1) * width / 2
    for i, (node_name, ref, key, colour) in enumerate(buttons):
        children.append(sprite_button(node_name, rect((0.5, 0.5), (start + i * width, -215), (320, 100)), key,
                                      colour, 36))
        refs[ref] = "Panel/" + node_name
    return popup_root(name, name, refs, [panel((900, 600), children)])


TABS = [("Golds", "goldsTab", "store.tab.golds"), ("Crystals", "crystalsTab", "store.tab.crystals"),
        ("Free", "freeTab", "store.tab.free")]


def store_panel():
    tabs = []
    for i, (name, _, key) in enumerate(TABS):
        tabs.append(node(name, rect((0.5, 1), (-270 + 270 * i, -190), (240, 80)),
                         [image("#FFFFFF", "Popups/Tab/Off", raycast=True), {"type": "Button"}],
                         [node("Off", stretch(), [image("#FFFFFF", "Popups/Tab/Off")]),
                          node("On", stretch(), [image("#FFFFFF", "Popups/Tab/On")], active=False),
                          label("Label", key, stretch(8), 34, CREAM)]))
    children = [header("store.title", 340, 700)] + tabs + [close_button(630, 340)]
    refs = {ref: "Panel/" + name for name, ref, _ in TABS}
    refs["closeButton"] = "Panel/Close"
    root = popup_root("StorePanel", "StorePanel", refs,
                      [node("Panel", rect(pos=(0, -110), size=(1380, 800)), [image("#FFFFFF", "Popups/Panel", raycast=True)],
                            children)])
    root["components"][0]["values"] = {"viewType": "Panel", "blurOption": "DimmerOnly", "hudIsOnTop": True}
    return root


def main():
    assets = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "..", "assets")
    views = os.path.join(assets, "views")
    trees = [
        ("NotEnoughGoldsPopup", not_enough_popup("NotEnoughGoldsPopup", "Gold", "not_enough.gold.title",
                                                 "not_enough.gold.text",
                                                 [("Earn", "earnButton", "not_enough.earn", "Green"),
                                                  ("Buy", "buyButton", "not_enough.to_store", "Gold")])),
        ("NotEnoughSilversPopup", not_enough_popup("NotEnoughSilversPopup", "Silver", "not_enough.silver.title",
                                                   "not_enough.silver.text",
                                                   [("Ok", "okButton", "common.ok", "Green")])),
        ("NotEnoughCrystalsPopup", not_enough_popup("NotEnoughCrystalsPopup", "Crystal", "not_enough.crystals.title",
                                                    "not_enough.crystals.text",
                                                    [("Buy", "buyButton", "not_enough.to_store", "Gold")])),
        ("StorePanel", store_panel()),
    ]
    for name, tree in trees:
        with open(os.path.join(views, name + ".json"), "w", encoding="utf-8") as out:
            json.dump(tree, out, ensure_ascii=False, indent=1)
            out.write("\n")


if __name__ == "__main__":
    main()
