#!/usr/bin/env python3
"""Writes the view templates of the lobby scene into assets/views/ (standard library only):

    python3 tools/gen_lobby_views/gen_lobby_views.py [assets]

LobbyScreen, Hud, SettingsPopup, ProfilePopup, MessagePopup and OptionsView. The layouts are kept here as
code (rows, columns, repeated tiles) rather than as hand-edited JSON; the output is the same on every run.
Pictures are named by catalogue key where the art has them; elsewhere plain colours stand in.
"""

import json
import os
import sys

GOLD = "#F2C14E"
CREAM = "#F4EBD0"
MUTED = "#A9B8A6"
PANEL = "#0B2A1EE6"
PANEL_BORDER = "#12382A"
BUTTON = "#1F5A43"
BUTTON_DARK = "#163F30"
DISABLED = "#5A5A5AFF"


def rect(anchor=(0.5, 0.5), pos=(0, 0), size=(100, 100), pivot=(0.5, 0.5), anchor_max=None):
    return {"anchorMin": list(anchor), "anchorMax": list(anchor_max or anchor), "pivot": list(pivot),
            "anchoredPosition": list(pos), "sizeDelta": list(size)}


def stretch(inset=0):
    return rect((0, 0), (0, 0), (-2 * inset, -2 * inset), anchor_max=(1, 1))


def node(name, r=None, components=None, children=None, active=True):
    n = {"name": name}
    if not active:
        n["active"] = False
    if r is not None:
        n["rect"] = r
    n["components"] = components or []
    if children:
        n["children"] = children
    return n


def image(color="#FFFFFF", sprite=None, raycast=False, **extra):
    values = {"color": color, "raycastTarget": raycast}
    if sprite:
        values["sprite"] = sprite
    values.update(extra)
    return {"type": "Image", "values": values}


def text(value, size=36, color=CREAM, align="MiddleCenter", key=None, wrap=False):
    values = {"text": value, "fontSize": size, "color": color, "alignment": align, "wrap": wrap,
              "raycastTarget": False}
    if key:
        values["localizationKey"] = key
        return {"type": "LocalizedText", "values": values}
    return {"type": "Text", "values": values}


def button(**colors):
    return {"type": "Button", "values": dict({"pressedColor": "#C8C8C8"}, **colors)}


def label(name, key, r, size=36, color=CREAM, align="MiddleCenter", fallback="", wrap=False):
    return node(name, r, [text(fallback, size, color, align, key, wrap)])


def plain_button(name, r, key, color=BUTTON, size=36, text_color=CREAM, fallback=""):
    return node(name, r, [image(color, raycast=True), button()],
                [label("Label", key, stretch(8), size, text_color, fallback=fallback)])


def glyph_button(name, r, glyph, color=BUTTON, size=48):
    return node(name, r, [image(color, raycast=True), button()],
                [node("Glyph", stretch(), [text(glyph, size, CREAM)])])


def icon_button(name, r, icon, background="Hud/IconButton", icon_size=64):
    return node(name, r, [image("#FFFFFF", background, raycast=True), button()],
                [node("Icon", rect(size=(icon_size, icon_size)), [image("#FFFFFF", icon)])])


def sprite_button(name, r, key, color="Green", size=36, fallback=""):
    return node(name, r, [image("#FFFFFF", "Popups/Button/%s/Normal" % color, raycast=True), button()],
                [label("Label", key, stretch(10), size, CREAM, fallback=fallback)])


def panel(size, children, sprite="Popups/Panel"):
    return node("Panel", rect(size=size), [image("#FFFFFF", sprite, raycast=True)], children)


def header(key, y, width=640):
    return node("Header", rect((0.5, 0.5), (0, y), (width, 96)), [image("#FFFFFF", "Popups/Header")],
                [label("Title", key, rect((0.5, 0.5), (0, 6), (width - 80, 80)), 48, CREAM)])


def close_button(x, y):
    return node("Close", rect((0.5, 0.5), (x, y), (88, 88)), [image("#FFFFFF", "Popups/Close", raycast=True), button()])


def popup_root(name, view_type, refs, children, extra_components=None):
    comps = [{"type": view_type, "values": {"viewType": "Popup", "blurOption": "DimmerOnly"}, "refs": refs},
             {"type": "BasePopupAnimator",
              "values": {"showEntry": {"punchPosition": [0, 40], "finalPosition": [0, 0]},
                         "hideEntry": {"toPosition": [0, -1200]}}}]
    comps += extra_components or []
    return node(name, rect(pos=(0, -1200), size=(1920, 1080), anchor=(0.5, 0.5)), comps, children, active=False)


# The lobby screen --------------------------------------------------------------------------------------------

TYPE_BUTTONS = [
    ("Game", "Game", "lobby.game", "lobby.game_caption", "#1F6B4A", "#2E9466"),
    ("Bonus", "Bonus", "lobby.bonus", "lobby.bonus_caption", "#6B4A1F", "#9C6E2E"),
    ("TeamGame", "TeamGame", "lobby.team_game", "lobby.team_game_soon", "#3A3F44", "#3A3F44"),
]
SIZE_COLORS = ["#2E7D5B", "#2E5E8C", "#8C2E4A"]


def game_type_button(index, name, kind, title_key, caption_key, normal, clicked):
    x = (index - 1) * 480
    picture = ["Lobby/GameType/Game", "Lobby/GameType/Bonus", "Lobby/GameType/Team"][index]
    children = [
        node("Back", stretch(), [image("#FFFFFF", "Lobby/GameType/Normal")]),
        node("Picture", rect((0.5, 0.5), (0, 100), (260, 220)), [image("#FFFFFF", picture)]),
        label("TitleOff", title_key, rect((0.5, 0.5), (0, -40), (440, 70)), 48),
        label("TitleOn", title_key, rect((0.5, 0.5), (0, -40), (440, 70)), 52, GOLD),
        label("Caption", caption_key, rect((0.5, 0.5), (0, -120), (420, 80)), 28, MUTED, wrap=True),
    ]
    return node(name, rect((0.5, 0.5), (x, -40), (420, 520)),
                [image("#FFFFFF00", raycast=True), button(),
                 {"type": "GameTypeButtonAnimator", "values": {"tapDuration": 0.6}},
                 {"type": "GameTypeButton",
                  "values": {"buttonType": kind, "normalBackgroundSprite": "Lobby/GameType/Normal",
                             "clickedBackgroundSprite": "Lobby/GameType/Clicked"},
                  "refs": {"background": "Strip/GameTypePanel/%s/Back" % name,
                           "clickedStateTitle": "Strip/GameTypePanel/%s/TitleOn" % name,
                           "normalStateTitle": "Strip/GameTypePanel/%s/TitleOff" % name}}],
                children)


def game_size_button(index):
    name = "Size%d" % index
    base = "Strip/GameSizePanel/%s" % name
    x = (index - 1) * 440
    values = {"glowDuration": 0.35, "lockedSprite": "Lobby/Size/Locked"}
    for i, picture in enumerate(["Lobby/Size/Small", "Lobby/Size/Medium", "Lobby/Size/Big"]):
        values["sizeSprite%d" % i] = picture
    children = [
        node("Glow", rect(size=(440, 540)), [image("#FFFFFF00", "Lobby/Glow")]),
        node("Back", rect(size=(360, 440)), [image("#FFFFFF", "Lobby/SizeButton")]),
        node("Picture", rect((0.5, 0.5), (0, 90), (240, 180)), [image("#FFFFFF", "Lobby/Size/Small")]),
        node("Name", rect((0.5, 0.5), (0, -40), (340, 60)), [text("", 38, CREAM, key="lobby.size.small")]),
        node("StakePlate", rect((0.5, 0.5), (0, -130), (240, 64)), [image("#FFFFFF", "Lobby/Stake")], [
            node("Coin", rect((0, 0.5), (40, 0), (48, 48)), [image("#FFFFFF", "Hud/Gold")]),
        ]),
        node("Stake", rect((0.5, 0.5), (20, -130), (150, 60)), [text("0", 40, GOLD, "MiddleCenter")]),
        node("Lock", rect(size=(360, 440)), [image("#00000060", "Lobby/SizeButton")], [
            node("CaptionBack", rect((0.5, 0.5), (0, -40), (330, 70)), [image("#1C2B56F0")]),
            label("Caption", "lobby.locked", rect((0.5, 0.5), (0, -40), (330, 70)), 28, CREAM),
        ], active=False),
    ]
    return node(name, rect((0.5, 0.5), (x, -60), (380, 460)),
                [image("#FFFFFF00", raycast=True), button(),
                 {"type": "GameSizeButton", "values": values,
                  "refs": {"glow": base + "/Glow", "typeImage": base + "/Picture", "costText": base + "/Stake",
                           "lockedMark": base + "/Lock", "lockedLevelText": base + "/Lock/Caption",
                           "sizeName": base + "/Name"}}],
                children)


def lobby_screen():
    type_panel = node("GameTypePanel", stretch(), [{"type": "CanvasGroup"}],
                      [label("Title", "lobby.choose_game", rect((0.5, 0.5), (0, 330), (1200, 90)), 64, CREAM)]
                      + [game_type_button(i, *b) for i, b in enumerate(TYPE_BUTTONS)])
    size_panel = node("GameSizePanel", rect((0, 0), (0, 1080), (0, 0), anchor_max=(1, 1)),
                      [{"type": "CanvasGroup", "values": {"alpha": 0}}],
                      [label("Title", "lobby.choose_table", rect((0.5, 0.5), (0, 330), (1200, 90)), 64, CREAM)]
                      + [game_size_button(i) for i in range(3)])
    strip = node("Strip", stretch(), [], [type_panel, size_panel])
    settings = icon_button("Settings", rect((0, 0), (90, 90), (112, 112)), "Hud/Icons/Settings")
    return node("LobbyScreen", stretch(),
                [{"type": "CanvasGroup", "values": {"alpha": 0}},
                 {"type": "LobbyScreen", "values": {"viewType": "Screen", "blurOption": "None"},
                  "refs": {"settingsButton": "Settings", "gameTypeContainer": "Strip/GameTypePanel",
                           "gameSizeContainer": "Strip/GameSizePanel"}},
                 {"type": "LobbyAnimator",
                  "refs": {"strip": "Strip", "gameTypePanel": "Strip/GameTypePanel",
                           "gameSizePanel": "Strip/GameSizePanel"}}],
                [strip, settings], active=False)


# The HUD -----------------------------------------------------------------------------------------------------

CURRENCIES = [("Gold", "Hud/Gold", -855), ("Silver", "Hud/Silver", -582), ("Crystal", "Hud/Crystal", -357)]


def currency(name, color, x):
    pill = node(name, rect((1, 0.5), (x, 0), (215, 56)), [image("#FFFFFF", "Hud/CurrencyPlate")], [
        node("Icon", rect((0, 0.5), (-6, 0), (60, 60), pivot=(0, 0.5)), [image("#FFFFFF", color)]),
        node("Amount", rect((0, 0.5), (60, 0), (147, 60), pivot=(0, 0.5)),
             [text("0", 30, CREAM, "MiddleLeft"), {"type": "CurrencyCounter", "values": {"countDuration": 0.5},
                                                   "refs": {"icon": "Bar/%s/Icon" % name}}]),
    ])
    return pill


def hud():
    bar = node("Bar", stretch(), [image("#06150FE0", raycast=True)], [
        icon_button("Home", rect((0, 0.5), (70, 0), (96, 96)), "Hud/Icons/Back"),
        node("Profile", rect((0, 0.5), (200, 0), (116, 116)), [image("#F4B62E", raycast=True), button()], [
            node("StandIn", rect(size=(104, 104)), [image("#2E5E8C")],
                 [node("Glyph", stretch(), [text("♠", 72, CREAM)])]),
            node("Avatar", rect(size=(104, 104)), [{"type": "RawImage", "values": {"color": "#FFFFFF"}}]),
        ]),
        node("Name", rect((0, 0.5), (275, 30), (190, 46), pivot=(0, 0.5)), [text("", 34, CREAM, "MiddleLeft")]),
        # Server ids are long: the line is cut at the edge of its box.
        node("UserIdBox", rect((0, 0.5), (275, -4), (190, 30), pivot=(0, 0.5)), [{"type": "RectMask2D"}], [
            node("UserId", rect((0, 0.5), (0, 0), (600, 30), pivot=(0, 0.5)),
                 [text("", 20, MUTED, "MiddleLeft", key="hud.user_id")]),
        ]),
        node("XpTrack", rect((0, 0.5), (318, -38), (150, 24), pivot=(0, 0.5)), [image("#FFFFFF", "Hud/LevelBar/Frame")], [
            node("XpFill", rect((0, 0.5), (6, 0), (138, 16), pivot=(0, 0.5)),
                 [image("#FFFFFF", "Hud/LevelBar/Fill"), {"type": "ProgressImage", "values": {"maxSize": [138, 16]}}]),
        ]),
        node("LevelBadge", rect((0, 0.5), (300, -38), (52, 52)), [image("#FFFFFF", "Hud/LevelBadge")],
             [node("Level", stretch(), [text("1", 26, CREAM)])]),
        node("Currencies", rect((1, 0.5), (-760 - 95 - 30, 0), (40, 40)), []),
    ] + [currency(*c) for c in CURRENCIES] + [
        node("AddGold", rect((1, 0.5), (-720, 0), (44, 44)), [image("#FFFFFF", "Hud/Plus", raycast=True), button()]),
        icon_button("Store", rect((1, 0.5), (-190, 0), (96, 96)), "Hud/Icons/Store"),
        node("Wheel", rect((1, 0.5), (-70, 0), (96, 96)), [image("#FFFFFF", "Hud/IconButtonGreen", raycast=True), button()],
             [node("Glyph", stretch(), [text("✵", 60, CREAM)])]),
    ])
    bar["children"] = [c for c in bar["children"] if c["name"] != "Currencies"]
    return node("Hud", rect((0, 1), (0, 0), (0, 140), pivot=(0.5, 1), anchor_max=(1, 1)),
                [{"type": "HudView", "values": {"viewType": "Hud", "blurOption": "None"},
                  "refs": {"nameText": "Bar/Name", "userIdText": "Bar/UserIdBox/UserId", "levelText": "Bar/LevelBadge/Level",
                           "avatar": "Bar/Profile/Avatar", "xpBar": "Bar/XpTrack/XpFill",
                           "goldText": "Bar/Gold/Amount", "silverText": "Bar/Silver/Amount",
                           "crystalText": "Bar/Crystal/Amount", "homeButton": "Bar/Home",
                           "storeButton": "Bar/Store", "wheelButton": "Bar/Wheel", "profileButton": "Bar/Profile",
                           "currenciesButton": "Bar/AddGold"}},
                 {"type": "HudAnimator",
                  "values": {"showEntry": {"toPosition": [0, 0], "duration": 0.3},
                             "hideEntry": {"toPosition": [0, 160], "duration": 0.3}}}],
                [bar], active=False)


# The settings pop-up -----------------------------------------------------------------------------------------

def switch(name, y, key, icon):
    base = "Panel/%s" % name
    row = node(name, rect((0.5, 0.5), (0, y), (720, 72)), [], [
        node("Icon", rect((0, 0.5), (0, 0), (56, 56), pivot=(0, 0.5)), [image("#FFFFFF", icon)] if icon else []),
        label("Label", key, rect((0, 0.5), (76, 0), (460, 70), pivot=(0, 0.5)), 36, CREAM, "MiddleLeft"),
        node("Switch", rect((1, 0.5), (-64, 0), (128, 64)),
             [image("#FFFFFF", "Popups/Toggle/Off", raycast=True), {"type": "Toggle", "values": {"isOn": False}},
              {"type": "SettingsToggle", "values": {"onSprite": "Popups/Toggle/On", "offSprite": "Popups/Toggle/Off"},
               "refs": {"target": base + "/Switch"}}]),
    ])
    if not icon:
        row["children"][0]["children"] = [node("Glyph", stretch(), [text("♣", 44, CREAM)])]
    return row


def settings_popup():
    rows = [("Sound", "settings.sound", "Hud/Icons/Sound"), ("Music", "settings.music", "Hud/Icons/Music"),
            ("Vibration", "settings.vibration", "Hud/Icons/Vibration"),
            ("Messages", "settings.messages", "Hud/Icons/Chat"), ("DeckFaces", "settings.deck_faces", None)]
    children = [header("settings.title", 372), close_button(400, 330)]
    for i, (name, key, icon) in enumerate(rows):
        children.append(switch(name, 250 - i * 84, key, icon))
    children.append(node("Language", rect((0.5, 0.5), (0, 250 - 5 * 84), (720, 72)),
                         [{"type": "LanguageSetting",
                           "refs": {"leftButton": "Panel/Language/Left", "rightButton": "Panel/Language/Right",
                                    "languageText": "Panel/Language/Value"}}], [
        node("Icon", rect((0, 0.5), (0, 0), (56, 56), pivot=(0, 0.5)), [image("#FFFFFF", "Hud/Icons/Language")]),
        label("Label", "settings.language", rect((0, 0.5), (76, 0), (260, 70), pivot=(0, 0.5)), 36, CREAM, "MiddleLeft"),
        icon_button("Left", rect((1, 0.5), (-330, 0), (64, 64)), "Hud/Icons/Back", icon_size=40),
        node("Value", rect((1, 0.5), (-185, 0), (220, 64)), [text("English", 36, CREAM)]),
        node("Right", rect((1, 0.5), (-40, 0), (64, 64)), [image("#FFFFFF", "Hud/IconButton", raycast=True), button()],
             [dict(node("Icon", rect(size=(40, 40)), [image("#FFFFFF", "Hud/Icons/Back")]), scale=[-1, 1, 1])]),
    ]))
    children.append(sprite_button("GetCoins", rect((0.5, 0.5), (0, -320), (320, 90)), "settings.get_coins", "Gold", 32))
    refs = {"closeButton": "Panel/Close", "soundEffects": "Panel/Sound/Switch", "music": "Panel/Music/Switch",
            "vibration": "Panel/Vibration/Switch", "messages": "Panel/Messages/Switch",
            "deckFaces": "Panel/DeckFaces/Switch", "languageSetting": "Panel/Language",
            "getCoinsButton": "Panel/GetCoins"}
    return popup_root("SettingsPopup", "SettingsPopup", refs, [panel((900, 800), children)])


# The profile pop-up ------------------------------------------------------------------------------------------

def stat(name, key, x):
    return node(name, rect((0.5, 0.5), (x, -230), (216, 140)), [image("#0E152680")], [
        label("Label", key, rect((0.5, 1), (0, -30), (206, 44)), 26, MUTED),
        node("Value", rect((0.5, 0), (0, 40), (206, 64)), [text("0", 52, CREAM)]),
    ])


def profile_popup():
    children = [
        header("profile.title", 380),
        close_button(510, 340),
        node("Frame", rect((0.5, 0.5), (-400, 150), (210, 210)), [image(GOLD)],
             [node("StandIn", rect(size=(196, 196)), [image("#2E5E8C")],
                   [node("Glyph", stretch(), [text("♠", 130, CREAM)])]),
              node("Picture", rect(size=(196, 196)), [{"type": "RawImage", "values": {"color": "#FFFFFF"}}])]),
        node("Name", rect((0.5, 0.5), (-270, 200), (520, 70), pivot=(0, 0.5)), [text("", 50, CREAM, "MiddleLeft")]),
        node("Id", rect((0.5, 0.5), (-270, 140), (520, 44), pivot=(0, 0.5)),
             [text("", 28, MUTED, "MiddleLeft", key="profile.id")]),
        label("LevelLabel", "profile.level", rect((0.5, 0.5), (-270, 80), (200, 50), pivot=(0, 0.5)), 34, CREAM, "MiddleLeft"),
        node("Level", rect((0.5, 0.5), (-60, 80), (120, 50), pivot=(0, 0.5)), [text("1", 40, GOLD, "MiddleLeft")]),
        node("ProgressTrack", rect((0.5, 0.5), (0, 10), (970, 44)), [image("#FFFFFF", "Hud/LevelBar/Frame")], [
            node("Fill", rect((0, 0.5), (10, 0), (950, 30), pivot=(0, 0.5)), [image("#FFFFFF", "Hud/LevelBar/Fill")]),
        ]),
        node("WinGauge", rect((0.5, 0.5), (-330, -170), (230, 230)), [image("#0E1526", "Hud/IconButton")], [
            node("Fill", rect(size=(230, 230)),
                 [image("#F4B62E", "Hud/IconButton", type="filled", fillMethod="radial360", fillOrigin=2,
                        fillAmount=0)]),
            node("Hole", rect(size=(176, 176)), [image("#233049", "Hud/IconButton")]),
            node("Percent", rect(size=(170, 80)), [text("", 43, CREAM)]),
        ]),
        label("WinLabel", "profile.win_rate", rect((0.5, 0.5), (-330, -310), (300, 44)), 28, MUTED),
        stat("Played", "profile.played", -60),
        stat("Losses", "profile.losses", 220),
        stat("Draws", "profile.draws", 490),
    ]
    # The three boxes stand clear of the panel's right border (the panel is 1180 wide).
    children[-3]["rect"]["anchoredPosition"] = [-60, -200]
    children[-2]["rect"]["anchoredPosition"] = [172, -200]
    children[-1]["rect"]["anchoredPosition"] = [404, -200]
    refs = {"progressFillImage": "Panel/ProgressTrack/Fill", "winSpectreFillImage": "Panel/WinGauge/Fill",
            "profileImage": "Panel/Frame/Picture", "idText": "Panel/Id", "nameText": "Panel/Name",
            "levelText": "Panel/Level", "winsPercentText": "Panel/WinGauge/Percent",
            "playedGamesCountText": "Panel/Played/Value", "looseCountText": "Panel/Losses/Value",
            "drawsCountText": "Panel/Draws/Value", "closeButton": "Panel/Close"}
    root = popup_root("ProfilePopup", "ProfilePopup", refs, [panel((1180, 820), children)])
    root["components"][0]["values"]["progressFullWidth"] = 950
    return root


def message_popup():
    children = [
        node("Header", rect((0.5, 0.5), (0, 190), (600, 96)), [image("#FFFFFF", "Popups/Header")],
             [node("Title", rect((0.5, 0.5), (0, 6), (540, 80)), [text("", 44, CREAM, key="not_enough.gold.title")])]),
        node("Text", rect((0.5, 0.5), (0, 20), (600, 160)),
             [text("", 34, CREAM, key="not_enough.gold.text", wrap=True)]),
        sprite_button("Ok", rect((0.5, 0.5), (0, -140), (320, 100)), "common.ok", "Green", 40),
    ]
    refs = {"title": "Panel/Header/Title", "text": "Panel/Text", "okButton": "Panel/Ok"}
    return popup_root("MessagePopup", "MessagePopup", refs, [panel((720, 440), children, "Popups/PanelSmall")])


# The option menu of the player's seat ------------------------------------------------------------------------

OPTIONS = [("Exit", "Hud/Icons/Exit", "exitButton"), ("Messages", "Hud/Icons/Phrases", "messagesButton"),
           ("Settings", "Hud/Icons/Settings", "settingsButton"), ("Smileys", "Hud/Icons/Smileys", "smileysButton"),
           ("Info", "Hud/Icons/Info", "infoButton")]


def options_view():
    import math
    children = [node("Circle", rect(size=(0, 0)), [image("#06150FCC")])]
    show, hide, refs = [], [], {"canvasGroup": ""}
    for i, (name, glyph, ref) in enumerate(OPTIONS):
        angle = math.radians(90 + 45 * (i - 2))
        to = [round(170 * math.cos(angle)), round(170 * math.sin(angle))]
        children.append(icon_button(name, rect(size=(96, 96)), glyph))
        show.append({"toPosition": to, "duration": 0.2, "ease": "OutBack"})
        hide.append({"toPosition": [0, 0], "duration": 0.15, "ease": "InQuad"})
        refs["buttonsShowAnimations[%d]" % i] = name
        refs["buttonsHideAnimations[%d]" % i] = name
        refs[ref] = name
    animator = {"type": "OptionsViewAnimator",
                "values": {"buttonsShowAnimations": show, "buttonsHideAnimations": hide,
                           "circleShowEntry": {"sizeDelta": [440, 440], "duration": 0.15},
                           "circleHideEntry": {"sizeDelta": [0, 0], "duration": 0.15},
                           "buttonsMoveDelay": 0.05},
                "refs": {"circleShowEntry": "Circle", "circleHideEntry": "Circle", "canvasGroup": ""}}
    animator["refs"].update({k: v for k, v in refs.items() if k.startswith("buttons")})
    view = {"type": "OptionsView", "refs": {ref: name for name, _, ref in OPTIONS}}
    return node("OptionsView", rect(size=(480, 480)),
                [{"type": "CanvasGroup", "values": {"alpha": 0, "blocksRaycasts": False, "interactable": False}},
                 animator, view], children)


def main():
    assets = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "..", "assets")
    views = os.path.join(assets, "views")
    for name, tree in [("LobbyScreen", lobby_screen()), ("HudView", hud()), ("SettingsPopup", settings_popup()),
                       ("ProfilePopup", profile_popup()), ("MessagePopup", message_popup()),
                       ("OptionsView", options_view())]:
        with open(os.path.join(views, name + ".json"), "w", encoding="utf-8") as out:
            json.dump(tree, out, ensure_ascii=False, indent=1)
            out.write("\n")


if __name__ == "__main__":
    main()
