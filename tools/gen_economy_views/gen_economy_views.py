#!/usr/bin/env python3
"""Writes the view templates of the economy into assets/views/ (standard library only):

    python3 tools/gen_economy_views/gen_economy_views.py [assets]

NotEnoughGoldsPopup, NotEnoughSilversPopup, NotEnoughCrystalsPopup, StorePanel with its tabs, the store's
items (Store_gold_small ... Store_crystal_big, Store_watch, Store_wheel), HouseAdvert (the desktop's rewarded
video), RewardPopup, the resource ParticlesAnimator, WheelScreen and the six wheel sectors
(WheelGoldSector_Yellow ... WheelMultiplierSector_Blue), built with the lobby generator's helpers so that they
look like the lobby's pop-ups.
NotEnoughGoldsPopup, NotEnoughSilversPopup, NotEnoughCrystalsPopup, StorePanel, RewardPopup, LevelupPopup,
RateUsPopup and the resource ParticlesAnimator, built with the lobby generator's helpers so that they look like
the lobby's pop-ups.
"""

import json
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "gen_lobby_views"))
from gen_lobby_views import (CREAM, GOLD, close_button, header, icon_button, image, label, node, panel,  # noqa: E402
                             popup_root, rect, sprite_button, stretch, text)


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


TABS = [("Golds", "goldsTab", "store.tab.golds", "store.tab_title.golds", "Gold"),
        ("Crystals", "crystalsTab", "store.tab.crystals", "store.tab_title.crystals", "Crystal"),
        ("Free", "freeTab", "store.tab.free", "store.tab_title.free", "Free")]
MUTED = "#A9B8A6"
ITEM_SIZE = (300, 400)


# References are paths from the template's root.
TOGGLES = "Panel/Toggles"
TAB_VIEWPORT = "Panel/Tabs"


def store_toggle(name, x, key):
    """A tab's switch: the chosen look ("On") and the plain look ("Off") under one label."""
    own = TOGGLES + "/" + name
    return node(name, rect((0.5, 0.5), (x, 0), (260, 84)),
                [image("#FFFFFF", "Popups/Tab/Off", raycast=True),
                 {"type": "Toggle", "values": {"isOn": False}, "refs": {"group": TOGGLES}},
                 {"type": "StoreToggle", "refs": {"selected": own + "/On", "normal": own + "/Off"}}],
                [node("Off", stretch(), [image("#FFFFFF", "Popups/Tab/Off")]),
                 node("On", stretch(), [image("#FFFFFF", "Popups/Tab/On")], active=False),
                 label("Label", key, stretch(8), 34, CREAM)])


def store_tab(name, toggle_name, title_key, tab_type):
    """A tab: its title and the row of its items, which the store fills and the tab's animator moves."""
    own = TAB_VIEWPORT + "/" + name + "Tab"
    return node(name + "Tab", stretch(),
                [{"type": "StoreTab", "values": {"tabType": tab_type},
                  "refs": {"toggle": TOGGLES + "/" + toggle_name, "container": own + "/Items", "title": own + "/Title"}},
                 {"type": "StoreTabAnimator",
                  "values": {"itemMoveDuration": 0.1111, "itemsHiddenVerticalPosition": -540,
                             "itemsVisibleVerticalPosition": 0, "itemsMoveDelay": 0.05555,
                             "verticalPositionPunch": 25, "verticalPunchDurationMultiplier": 0.1,
                             "itemShowEase": "OutQuad", "itemHideEase": "InQuad"}}],
                [node("Title", rect((0.5, 1), (0, -34), (1100, 50)), [text("", 32, MUTED, key=title_key)], active=False),
                 node("Items", rect((0.5, 1), (0, -80), (100, ITEM_SIZE[1]), pivot=(0.5, 1)),
                      [{"type": "HorizontalLayoutGroup", "values": {"spacing": 40, "childAlignment": "UpperCenter"}},
                       {"type": "ContentSizeFitter", "values": {"horizontalFit": "preferred"}}])])


def store_panel():
    toggles = node("Toggles", rect((0.5, 0.5), (0, 275), (900, 84)),
                   [{"type": "ToggleGroup", "values": {"allowSwitchOff": False}}],
                   [store_toggle(name, -290 + 290 * i, key) for i, (name, _, key, _, _) in enumerate(TABS)])
    viewport = node("Tabs", rect((0.5, 0.5), (0, -130), (1340, 580)), [{"type": "RectMask2D"}],
                    [store_tab(name, name, title, tab_type) for name, _, _, title, tab_type in TABS])
    children = [header("store.title", 400, 700), toggles, viewport, close_button(650, 400)]
    refs = {ref: "Panel/Tabs/" + name + "Tab" for name, ref, _, _, _ in TABS}
    refs["closeButton"] = "Panel/Close"
    panel_node = node("Panel", rect(pos=(0, -95), size=(1400, 870)), [image("#FFFFFF", "Popups/Panel", raycast=True)],
                      children)
    return node("StorePanel", rect(pos=(-1920, 0), size=(1920, 1080)),
                [{"type": "StorePanel", "values": {"viewType": "Panel", "blurOption": "DimmerOnly", "hudIsOnTop": True},
                  "refs": refs},
                 {"type": "CanvasGroup", "values": {"alpha": 0}},
                 {"type": "StorePanelAnimator", "values": {"duration": 0.3333, "ease": "InOutQuad"}}],
                [panel_node], active=False)


def item_card(name, component, refs, children, best=False):
    """An item of the store: a card whose top edge stands at the row's top (pivot at the top centre)."""
    return node(name, rect((0.5, 1), (0, 0), ITEM_SIZE, pivot=(0.5, 1)),
                [image("#FFFFFF", "Store/Item"), {"type": component, "values": refs.pop("_values", {}), "refs": refs}],
                children)


def price_button(key=None):
    """The item's button; a pack's shows its price (a plain text the item writes), a free item's a word or two."""
    caption = text("", 28, CREAM, key=key) if key else text("", 34, CREAM)
    return node("Button", rect((0.5, 0), (0, 44), (240, 84)),
                [image("#FFFFFF", "Popups/Button/Green/Normal", raycast=True),
                 {"type": "Button", "values": {"pressedColor": "#C8C8C8", "disabledColor": "#8A8A8AFF"}}],
                [node("Label", stretch(10), [caption])])


PACK_PICTURE = {"small": 1, "medium": 2, "big": 3}


def pack_item(currency, size):
    kind = {"gold": "Gold", "crystal": "Crystal"}[currency]
    icon = {"gold": "Hud/Gold", "crystal": "Hud/Crystal"}[currency]
    name = "Store_%s_%s" % (currency, size)
    children = [
        node("BestValue", stretch(), [image("#FFFFFF", "Store/ItemBest")], [
            node("Ribbon", rect((0.5, 1), (0, 6), (260, 64)), [image("#FFFFFF", "Store/Ribbon")],
                 [label("Label", "store.best_value", rect((0.5, 0.5), (0, 5), (220, 44)), 26, CREAM)]),
        ], active=False),
        node("BestSeller", stretch(), [], [
            node("Ribbon", rect((0.5, 1), (0, 6), (260, 64)), [image("#FFFFFF", "Store/Ribbon")],
                 [label("Label", "store.popular", rect((0.5, 0.5), (0, 5), (220, 44)), 26, CREAM)]),
        ], active=False),
        label("Size", "store.size." + size, rect((0.5, 1), (-10, -60), (230, 40)), 26, MUTED),
        node("Picture", rect((0.5, 1), (0, -165), (200, 155)),
             [image("#FFFFFF", "Store/Pack/%s/%d" % (kind, PACK_PICTURE[size]))]),
        node("Amount", rect((0.5, 0.5), (0, -50), (260, 56)), [], [
            node("Icon", rect((0.5, 0.5), (-92, 0), (48, 48)), [image("#FFFFFF", icon)]),
            node("Value", rect((0.5, 0.5), (28, 0), (180, 56)), [text("0", 44, GOLD, "MiddleLeft")]),
        ]),
        node("FakeValue", rect((0.5, 0.5), (28, -92), (180, 34)), [text("0", 26, MUTED, "MiddleLeft")]),
        price_button(),
    ]
    refs = {"button": "Button", "value": "Amount/Value", "price": "Button/Label", "size": "Size",
            "fakeValue": "FakeValue", "bestValueFrame": "BestValue", "bestSellerFrame": "BestSeller"}
    return name, item_card(name, "PurchasableStoreItemComponent", refs, children)


def free_item(item_type, title_key, text_key, button_key, icon_on, icon_off, icon_size, with_timer):
    name = "Store_" + item_type
    children = [
        label("Title", title_key, rect((0.5, 1), (0, -56), (270, 44)), 30, CREAM),
        node("Icon", rect((0.5, 1), (0, -150), icon_size), [image("#FFFFFF", icon_on)]),
    ]
    if not with_timer:
        children.append(label("Text", text_key, rect((0.5, 0.5), (0, -48), (260, 60)), 24, MUTED, wrap=True))
    refs = {"button": "Button", "icon": "Icon",
            "_values": {"availableIconSprite": icon_on, "notAvailableIconSprite": icon_off}}
    if with_timer:
        # What a watched video gives, as the server says.
        children.append(node("Amount", rect((0.5, 0.5), (0, -50), (220, 56)), [], [
            node("Icon", rect((0.5, 0.5), (-62, 0), (48, 48)), [image("#FFFFFF", "Hud/Gold")]),
            node("Value", rect((0.5, 0.5), (32, 0), (130, 56)), [text("0", 44, GOLD, "MiddleLeft")]),
        ]))
        refs["value"] = "Amount/Value"
    children.append(price_button(button_key))
    if with_timer:
        # Over the button while the video cools down: a pressed-out button that counts the time left.
        children.append(node("Timer", rect((0.5, 0), (0, 44), (244, 88)),
                             [image("#FFFFFF", "Popups/Button/Blue/Disabled", raycast=True)], [
            label("Next", "store.video.next_label", rect((0.5, 1), (0, -22), (230, 28)), 22, "#3A4560"),
            node("Time", rect((0.5, 0), (0, 30), (230, 44)), [text("00:00:00", 38, "#1C2A5C")]),
        ], active=False))
        refs.update({"timer": "Timer/Time", "timerContainer": "Timer"})
    component = "WatchStoreItemComponent" if item_type == "watch" else "WheelStoreItemComponent"
    return name, item_card(name, component, refs, children)


def store_items():
    items = [pack_item(c, s) for c in ("gold", "crystal") for s in ("small", "medium", "big")]
    items.append(free_item("watch", "store.video.title", "store.video.reward", "store.video.watch",
                           "Store/Video", "Store/VideoOff", (120, 120), True))
    items.append(free_item("wheel", "store.wheel.title", "store.wheel.text", "store.wheel.spin_free",
                           "Store/Wheel", "Store/WheelOff", (124, 124), False))
    return items


def house_advert():
    """The game's own advert, the desktop's rewarded video: a poster of the game over the whole screen with its
    own canvas above every layer, an unskippable countdown, then a close button."""
    poster = node("Poster", rect(size=(1920, 1080)), [], [
        node("Rays", rect((0.5, 0.5), (0, 90), (900, 900)), [image("#FFFFFF80", "Rewards/Rays")]),
        node("Cards", rect((0.5, 0.5), (-330, 80), (520, 440)), [image("#FFFFFF", "Lobby/GameType/Game")]),
        node("Chest", rect((0.5, 0.5), (330, 60), (420, 380)), [image("#FFFFFF", "Rewards/Chest/Open")]),
        label("Title", "ads.advert.title", rect((0.5, 0.5), (0, 380), (1400, 110)), 92, GOLD),
        label("Tagline", "ads.advert.tagline", rect((0.5, 0.5), (0, -240), (1300, 110)), 42, CREAM, wrap=True),
        label("Features", "ads.advert.features", rect((0.5, 0.5), (0, -330), (1300, 56)), 30, MUTED),
    ])
    countdown = node("Countdown", rect((1, 1), (-110, -90), (170, 110)), [image("#000000A0")], [
        label("Hint", "ads.advert.reward_in", rect((0.5, 0.5), (0, 30), (160, 30)), 20, MUTED),
        node("Seconds", rect((0.5, 0.5), (0, -12), (160, 60)), [text("15", 52, CREAM)]),
    ])
    # The video's progress along the bottom edge.
    progress = node("Progress", rect((0, 0), (0, 0), (0, 10), pivot=(0, 0), anchor_max=(1, 0)), [image("#00000080")], [
        node("Fill", stretch(), [image(GOLD)]),
    ])
    earned = node("Earned", rect((0.5, 0), (0, 70), (1200, 80)), [image("#0B2A1EE6")],
                  [label("Label", "ads.advert.earned", stretch(6), 38, GOLD)], active=False)
    close = node("Close", rect((1, 1), (-90, -90), (110, 110)), [image("#FFFFFF", "Popups/Close", raycast=True),
                                                              {"type": "Button", "values": {"pressedColor": "#C8C8C8"}}],
                 active=False)
    return node("HouseAdvert", rect((0, 0), (0, 0), (0, 0), anchor_max=(1, 1)),
                [{"type": "Canvas", "values": {"sortingOrder": 100}}, {"type": "GraphicRaycaster"},
                 {"type": "HouseAdvert", "values": {"duration": 15},
                  "refs": {"countdown": "Backdrop/Countdown/Seconds", "countdownGroup": "Backdrop/Countdown",
                           "closeButton": "Backdrop/Close", "earned": "Backdrop/Earned",
                           "progress": "Backdrop/Progress/Fill"}}],
                [node("Backdrop", stretch(), [image("#10412BFF", raycast=True)],
                      [poster, progress, countdown, earned, close])],
                active=False)


REWARDS = [("Gold", "golds", "gold", "Hud/Gold"), ("Silver", "silvers", "silver", "Hud/Silver"),
           ("Crystal", "crystals", "crystal", "Hud/Crystal"), ("Xp", "xps", "xp", "Hud/Xp")]
CHEST_HIDDEN = [0, -900]
REWARD_PANEL_SIZE = (1360, 800)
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
    # The pop-up's own panel under the chest and the prizes: the dimmer alone lets the lobby's texts show
    # through. It fits a 4:3 screen (1440 reference units wide).
    backing = node("Panel", rect(size=REWARD_PANEL_SIZE), [image("#FFFFFF", "Popups/Panel", raycast=True)])
    return node("RewardPopup", stretch(), [
        {"type": "RewardPopup", "values": {"viewType": "Popup", "blurOption": "DimmerOnly"}, "refs": view_refs},
        {"type": "RewardPopupAnimator", "values": values, "refs": refs},
    ], [backing, title, chest, rewards, claim], active=False)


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


def punch_entry(final, punch):
    return {"finalScale": [final, final, 1], "punchScale": [punch, punch, 1]}


LEVELUP_PARTS = [("flag", "Flag"), ("profilePicture", "Profile"), ("titleBackground", "Title"), ("level", "Level")]


def levelup_popup():
    """The flag, the player's picture, the title on its ribbon and the level, each grown in turn."""
    # The pop-up has no panel: a deeper shade than the dimmer's keeps the lobby behind it quiet.
    children = [
        node("Shade", rect((0, 0), (0, 0), (0, 0), anchor_max=(1, 1)), [image("#00000070")]),
        node("Flag", rect((0.5, 0.5), (0, 250), (560, 350)), [], [
            node("Rays", rect((0.5, 0.5), (0, -120), (900, 900)), [image("#FFFFFFC0", "Rewards/Rays")]),
            node("Wings", stretch(), [image("#FFFFFF", "Rewards/LevelUp")]),
        ]),
        node("Profile", rect((0.5, 0.5), (0, 0), (236, 236)), [image("#F4B62E")], [
            node("StandIn", rect(size=(216, 216)), [image("#2E5E8C")],
                 [node("Glyph", stretch(), [text("♠", 140, CREAM)])]),
            node("Avatar", rect(size=(216, 216)), [{"type": "RawImage", "values": {"color": "#FFFFFF"}}]),
        ]),
        node("Title", rect((0.5, 0.5), (0, -180), (720, 110)), [image("#FFFFFF", "Popups/Header")],
             [label("Text", "levelup.title", rect((0.5, 0.5), (0, 6), (640, 90)), 56, CREAM)]),
        node("Level", rect((0.5, 0.5), (0, -330), (150, 150)), [image("#FFFFFF", "Hud/LevelBadge")],
             [node("Number", stretch(), [text("1", 64, CREAM)])]),
    ]
    values = {"secondsToWaitAndHide": 3}
    refs = {}
    for key, name in LEVELUP_PARTS:
        values[key + "ShowEntry"] = punch_entry(1, 1.15)
        values[key + "HideEntry"] = punch_entry(0, 1.1)
        refs[key + "ShowEntry"] = name
        refs[key + "HideEntry"] = name
    return node("LevelupPopup", stretch(),
                [{"type": "LevelupPopup", "values": {"viewType": "Popup", "blurOption": "DimmerOnly"},
                  "refs": {"profileImage": "Profile/Avatar", "levelText": "Level/Number"}},
                 {"type": "LevelupPopupAnimator", "values": values, "refs": refs}],
                children, active=False)


STARS = 5


def rate_us_popup():
    stars = []
    refs = {"rateButton": "Panel/Rate", "skipButton": "Panel/Skip"}
    for i in range(STARS):
        x = (i - (STARS - 1) / 2) * 140
        stars.append(node("Star%d" % i, rect((0.5, 0.5), (x, 10), (124, 124)),
                          [image("#FFFFFF", "Rewards/Star/Off", raycast=True),
                           {"type": "RateUsStarButton",
                            "values": {"index": i, "selectedSprite": "Rewards/Star/On",
                                       "notSelectedSprite": "Rewards/Star/Off"}}]))
        refs["stars[%d]" % i] = "Panel/Stars/Star%d" % i
    children = [
        header("rateus.title", 250),
        label("Text", "rateus.text", rect((0.5, 0.5), (0, 140), (780, 110)), 34, CREAM, wrap=True),
        node("Stars", stretch(), [], stars),
        sprite_button("Skip", rect((0.5, 0.5), (-170, -200), (320, 100)), "rateus.skip", "Blue", 36),
        sprite_button("Rate", rect((0.5, 0.5), (170, -200), (320, 100)), "rateus.rate", "Green", 36),
    ]
    return node("RateUsPopup", stretch(),
                [{"type": "CanvasGroup", "values": {"alpha": 0}},
                 {"type": "RateUsPopup", "values": {"viewType": "Popup", "blurOption": "DimmerOnly"}, "refs": refs},
                 {"type": "RateUsPopupAnimator", "values": {"fadeEntry": {"duration": 0.25}}}],
                [panel((900, 600), children)], active=False)


WHEEL_SIZE = 669
SECTOR_NORMAL = [160, 306]
SECTOR_PUNCH = [176, 336]
SECTOR_COLOURS = ["Yellow", "Green", "Blue"]


def share_rect(centre_from_top, size):
    """A box at a point below the sector's top centre, anchored by shares of the sector's normal size."""
    w, h = SECTOR_NORMAL
    cx, cy = 0.5 + centre_from_top[0] / w, 1 + centre_from_top[1] / h
    dx, dy = size[0] / 2 / w, size[1] / 2 / h
    return rect((round(cx - dx, 4), round(cy - dy, 4)), (0, 0), (0, 0), anchor_max=(round(cx + dx, 4), round(cy + dy, 4)))


def wheel_sector(kind, colour):
    """A sector of 30 degrees: its rectangle's pivot is the wheel's centre, its tip there, its label near the
    rim. kind: "Gold" (a coin above the amount) or "Multiplier" (the discount badge above the factor, whose
    label the screen sets off by four spaces: the text box moves left by as much)."""
    name = "Wheel%sSector_%s" % (kind, colour)
    icon = "Hud/Gold" if kind == "Gold" else "Store/Discount"
    text_x = 0 if kind == "Gold" else -20
    return node(name, rect(pivot=(0.5, 0), size=SECTOR_NORMAL), [
        {"type": "WheelSector", "refs": {"text": "Text", "idle": "Idle", "highlighted": "Highlighted", "sword": "Sword"}},
        {"type": "WheelSectorAnimator",
         "values": {"textVisibleColor": "#2B1B08", "textHiddenColor": "#2B1B0800", "textInitialSize": [150, 60],
                    "textNormalSize": [150, 50], "sectorPunchSize": SECTOR_PUNCH, "sectorNormalSize": SECTOR_NORMAL},
         "refs": {"text": "Text"}},
    ], [
        node("Idle", stretch(), [image("#FFFFFF", "Wheel/Sector/" + colour)]),
        node("Highlighted", stretch(), [image("#FFFFFF", "Wheel/Sector/%sHighlighted" % colour)], active=False),
        # The icon's box is a share of the sector's, so that it grows and shrinks with the sector.
        node("Icon", share_rect((0, -52), (54, 54)), [image("#FFFFFF", icon)]),
        node("Text", rect((0.5, 1), (text_x, -112), (150, 50)), [text("", 36, "#2B1B08")]),
        node("Sword", rect((0.5, 1), (0, -190), (52, 112)), [image("#FFFFFF", "Wheel/SwordStuck")], active=False),
    ])


def wheel_screen():
    wheel = node("Wheel", rect(pos=(0, 20), size=(WHEEL_SIZE, WHEEL_SIZE)), [], [
        node("Back", stretch(14), [image("#16223A", "Wheel/Mask")]),
        # The container turns; its child holds the sectors a quarter turn back, so that a sector (drawn
        # pointing up) at rotation 0 points along x, where the wheel's angles start.
        node("Container", rect(size=(0, 0)), [], [dict(node("Sectors", rect(size=(0, 0)), []), rotation=[0, 0, -90])]),
        node("Rim", stretch(), [image("#FFFFFF", "Wheel/Rim")]),
        node("Hub", rect(size=(130, 130)), [image("#FFFFFF", "Wheel/Hub")]),
        node("Pointer", rect((0.5, 1), (0, 18), (66, 80)), [image("#FFFFFF", "Wheel/Pointer")]),
    ])
    sword = node("Sword", rect(pivot=(0.5, 1), pos=(0, -280), size=(64, 233)),
                 [image("#FFFFFF", "Wheel/Sword", raycast=True), {"type": "PointerEvents"},
                  {"type": "WheelSword", "values": {"center": [0, 0], "radiusX": 700, "radiusY": 280, "maxX": 620,
                                                    "minX": -620, "initialPosition": [0, -280]}}])
    message = node("MessageBox", rect((0, 0), (300, 130), (520, 150)), [image("#FFFFFF", "Popups/PanelSmall")],
                   [label("Text", "wheel.hint", stretch(24), 32, CREAM, wrap=True)], active=False)
    settings = icon_button("Settings", rect((1, 1), (-80, -80), (96, 96)), "Hud/Icons/Settings")
    settings["active"] = False
    title = node("Title", rect((0.5, 1), (0, -62), (700, 100)), [image("#FFFFFF", "Popups/Header")],
                 [label("Text", "wheel.title", rect(pos=(0, 6), size=(620, 84)), 50, CREAM)])
    children = [
        node("Background", stretch(), [image("#0F1B2E", raycast=True)]),
        node("Mask", rect(pos=(0, 20), size=(0, 0)), [{"type": "RectMask2D"}],
             [node("Glow", rect(size=(1300, 1300)), [image("#FFFFFF55", "Rewards/Rays")])]),
        title,
        wheel,
        node("SwordArea", rect(pos=(0, 20), size=(0, 0)), [], [sword]),
        message,
        settings,
        node("FadeImage", stretch(), [image("#000000")]),
    ]
    animator_values = {
        "fadeImageHiddenColor": "#FFFFFF00", "fadeImageColor": "#000000FF",
        "wheelInitialSize": [869.7, 868.4], "wheelNormalSize": [WHEEL_SIZE, WHEEL_SIZE],
        "maskSize": [1720, 1290], "shakeStrength": [10, 10], "shakeVibrato": 35,
    }
    animator_refs = {"container": "Wheel/Container", "wheel": "Wheel", "fadeImage": "FadeImage", "mask": "Mask",
                     "settingsButton": "Settings", "messageBox": "MessageBox",
                     "wheelImages[0]": "Wheel/Rim", "wheelImages[1]": "Wheel/Hub", "wheelImages[2]": "Wheel/Pointer"}
    return node("WheelScreen", stretch(), [
        {"type": "WheelScreen", "values": {"viewType": "Screen", "blurOption": "None"},
         "refs": {"sectorsContainer": "Wheel/Container", "sectorsParent": "Wheel/Container/Sectors",
                  "sword": "SwordArea/Sword", "settingsButton": "Settings"}},
        {"type": "WheelScreenAnimator", "values": animator_values, "refs": animator_refs},
        {"type": "CanvasGroup"},
    ], children, active=False)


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
        ("HouseAdvert", house_advert()),
        ("LevelupPopup", levelup_popup()),
        ("RateUsPopup", rate_us_popup()),
        ("WheelScreen", wheel_screen()),
    ] + store_items() + [("Wheel%sSector_%s" % (kind, colour), wheel_sector(kind, colour))
                         for kind in ("Gold", "Multiplier") for colour in SECTOR_COLOURS]
    for name, tree in trees:
        with open(os.path.join(views, name + ".json"), "w", encoding="utf-8") as out:
            json.dump(tree, out, ensure_ascii=False, indent=1)
            out.write("\n")


if __name__ == "__main__":
    main()
