#!/usr/bin/env python3
"""Writes the view templates of the economy into assets/views/ (standard library only):

    python3 tools/gen_economy_views/gen_economy_views.py [assets]

NotEnoughGoldsPopup, NotEnoughSilversPopup, NotEnoughCrystalsPopup, StorePanel, RewardPopup and the
resource ParticlesAnimator, built with the lobby generator's helpers so that they look like the lobby's pop-ups.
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


REWARDS = [("Gold", "golds", "gold", "Hud/Gold"), ("Silver", "silvers", "silver", "Hud/Silver"),
           ("Crystal", "crystals", "crystal", "Hud/Crystal"), ("Xp", "xps", "xp", "Hud/Xp")]
CHEST_HIDDEN = [0, -900]
CHEST_SHOWN = [0, 40]
CHEST_LEFT = [-470, 40]


def reward_item(name):
    """One prize: its icon above its amount; both scaled by the pop-up's animator."""
    icon = dict(REWARDS_BY_NAME[name])
    return node(name, rect(size=(210, 250)), [], [
        node("Glow", rect(pos=(0, 30), size=(230, 230)), [image("#FFFFFF66", "Rewards/Rays")]),
        node("Icon", rect(pos=(0, 40), size=(120, 120)), [image("#FFFFFF", icon["sprite"])]),
        node("Value", rect(pos=(0, -80), size=(240, 80)), [text("0", 64, GOLD)]),
    ])


REWARDS_BY_NAME = {name: {"sprite": sprite} for name, _, _, sprite in REWARDS}


def punch(scale=(1.0, 1.0, 1.0), punch_scale=(1.2, 1.2, 1.0), to_punch=0.2, to_final=0.12):
    return {"finalScale": list(scale), "punchScale": list(punch_scale), "toPunchDuration": to_punch,
            "toFinalDuration": to_final, "toPunchEase": "OutQuad", "toFinalEase": "InQuad"}


def reward_popup():
    chest = node("Chest", rect(pos=CHEST_HIDDEN, size=(320, 280)), [], [
        node("Rays", rect(size=(560, 560)), [image("#FFFFFF99", "Rewards/Rays")]),
        node("Body", rect(pivot=(0.5, 0), pos=(0, -140), size=(320, 280)),
             [{"type": "ChestAnimation", "values": {"openSeconds": 0.5, "idleSeconds": 1.2, "closeSeconds": 0.35},
               "refs": {"closed": "Chest/Body/Closed", "open": "Chest/Body/Open"}}], [
            node("Closed", stretch(), [image("#FFFFFF", "Rewards/Chest/Closed")]),
            node("Open", stretch(), [image("#FFFFFF", "Rewards/Chest/Open")], active=False),
        ]),
    ])
    rewards = node("Rewards", rect(pos=(190, 40), size=(960, 300)),
                   [{"type": "HorizontalLayoutGroup", "values": {"spacing": 30, "childAlignment": "MiddleCenter"}}],
                   [reward_item(name) for name, _, _, _ in REWARDS])
    claim = sprite_button("Claim", rect(pos=(0, -330), size=(340, 110)), "reward.claim", "Green", 44)
    title = node("Title", rect(pos=(0, 350), size=(760, 110)), [image("#FFFFFF", "Popups/Header")],
                 [label("Text", "reward.title", rect(pos=(0, 6), size=(680, 90)), 56, CREAM)])
    values = {"chestOpenDelay": 0.1, "rewardTextsDefaultScale": [0, 0, 1],
              "chestBottomToTopEntry": {"toPosition": CHEST_SHOWN, "duration": 0.35, "ease": "OutQuad"},
              "chestToLeftEntry": {"toPosition": CHEST_LEFT, "duration": 0.3, "ease": "InOutQuad"},
              "chestLeftToCenterEntry": {"toPosition": CHEST_SHOWN, "duration": 0.25, "ease": "InOutQuad"},
              "chestTopToBottomEntry": {"toPosition": CHEST_HIDDEN, "duration": 0.3, "ease": "InQuad"},
              "claimButtonShowEntry": punch(), "claimButtonHideEntry": punch((0, 0, 1), (1.1, 1.1, 1), 0.1, 0.15)}
    refs = {"chest": "Chest/Body", "chestBottomToTopEntry": "Chest", "chestToLeftEntry": "Chest",
            "chestLeftToCenterEntry": "Chest", "chestTopToBottomEntry": "Chest",
            "claimButtonShowEntry": "Claim", "claimButtonHideEntry": "Claim"}
    view_refs = {"claimButton": "Claim"}
    for name, prefix, type_, _ in REWARDS:
        values[prefix + "RewardShowEntry"] = punch()
        values[prefix + "RewardHideEntry"] = punch((0, 0, 1), (1.15, 1.15, 1), 0.12, 0.2)
        values[prefix + "TextShowEntry"] = punch((1, 1, 1), (1.3, 1.3, 1), 0.15, 0.1)
        values[prefix + "TextSubtractionEntry"] = {"format": "{0}"}
        refs[prefix + "RewardShowEntry"] = "Rewards/" + name
        refs[prefix + "RewardHideEntry"] = "Rewards/" + name
        refs[prefix + "TextShowEntry"] = "Rewards/%s/Value" % name
        refs[prefix + "TextSubtractionEntry"] = "Rewards/%s/Value" % name
        view_refs[type_ + "Reward"] = "Rewards/" + name
    return node("RewardPopup", stretch(), [
        {"type": "RewardPopup", "values": {"viewType": "Popup", "blurOption": "DimmerOnly"}, "refs": view_refs},
        {"type": "RewardPopupAnimator", "values": values, "refs": refs},
    ], [title, chest, rewards, claim], active=False)


def particles_animator():
    """The application's currency particles: a canvas over the pop-ups (sorting order 35, under the
    notifications at 40). The curves throw the particles up and out before they fall into their counter."""
    return node("ParticlesAnimator", None, [
        {"type": "Canvas", "values": {"sortingOrder": 35}},
        {"type": "ParticlesAnimatorLayout",
         "values": {"particlesCount": 15, "delayMultiplier": 0.02, "ease": "InOutQuad",
                    "curveX": [[0, 0], [0.3, -0.12], [1, 1]], "curveY": [[0, 0], [0.25, 0.3], [1, 1]],
                    "particleSize": [48, 48], "goldSprite": "Hud/Particle/Gold", "silverSprite": "Hud/Particle/Silver",
                    "crystalSprite": "Hud/Particle/Crystal", "xpSprite": "Hud/Particle/Xp"}},
    ])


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
        ("RewardPopup", reward_popup()),
        ("ParticlesAnimator", particles_animator()),
    ]
    for name, tree in trees:
        with open(os.path.join(views, name + ".json"), "w", encoding="utf-8") as out:
            json.dump(tree, out, ensure_ascii=False, indent=1)
            out.write("\n")


if __name__ == "__main__":
    main()
