#!/usr/bin/env python3
"""Writes the view templates of the gameplay screen, its seats, the chat panel and the match pop-ups into
assets/views/. Run from the repository root after changing a layout here; the output is committed."""

import json
import os

OUT = os.path.join(os.path.dirname(__file__), "..", "..", "assets", "views")

GOLD = "#F2C14E"
PANEL = "#14352AF2"
PANEL_EDGE = "#E8D9A8"
BUTTON = "#2E7D4F"
BUTTON_RED = "#A23B3B"
TEXT = "#F4EBD0"
DARK = "#0B1E16"


def rect(anchor=(0.5, 0.5), pos=(0, 0), size=(100, 100), pivot=(0.5, 0.5), stretch=None):
    if stretch is not None:
        return {"anchorMin": list(stretch[0]), "anchorMax": list(stretch[1]), "pivot": list(pivot),
                "anchoredPosition": list(pos), "sizeDelta": list(size)}
    return {"anchorMin": list(anchor), "anchorMax": list(anchor), "pivot": list(pivot),
            "anchoredPosition": list(pos), "sizeDelta": list(size)}


FULL = ((0, 0), (1, 1))


def node(name, r=None, components=None, children=None, active=True):
    n = {"name": name}
    if not active:
        n["active"] = False
    if r is not None:
        n["rect"] = r
    n["components"] = components or []
    n["children"] = children or []
    return n


def image(color="#FFFFFF", raycast=False, sprite=None, **extra):
    values = {"color": color, "raycastTarget": raycast}
    if sprite:
        values["sprite"] = sprite
    values.update(extra)
    return {"type": "Image", "values": values}


def text(value="", size=30, color=TEXT, align="MiddleCenter"):
    return {"type": "Text", "values": {"text": value, "fontSize": size, "color": color, "alignment": align,
                                       "raycastTarget": False}}


def ltext(key, size=30, color=TEXT, align="MiddleCenter", fallback=""):
    return {"type": "LocalizedText", "values": {"localizationKey": key, "text": fallback, "fontSize": size,
                                                "color": color, "alignment": align, "raycastTarget": False}}


def button(name, r, key, color=BUTTON, size=34, extra_children=None):
    sprite = {BUTTON: "Popups/Button/Green/Normal", BUTTON_RED: "Popups/Button/Red/Normal"}.get(color)
    return node(name, r, [image("#FFFFFF" if sprite else color, True, sprite=sprite), {"type": "Button"}],
                [node("Label", rect(stretch=FULL, size=(0, 0)), [ltext(key, size)])] + (extra_children or []))


def seat(name, secondary, anchor, pos, avatar):
    kind = "SecondaryPlayerView" if secondary else "BasePlayerView"
    refs = {"name": "Name/Text", "level": "Level/Text", "picture": "PictureContainer/Picture",
            "attackTimer": "AttackTimer", "defenceTimer": "DefenceTimer", "loading": "Loading",
            "bubble": "Bubble"}
    if secondary:
        refs.update({"nameContainer": "Name", "levelContainer": "Level", "pictureContainer": "PictureContainer",
                     "flag": "Flag", "disconnected": "Disconnected", "leftGame": "LeftGame",
                     "cardsCount": "CardsCount/Text"})
    timer = lambda n, sprite: node(n, rect(size=(236, 236)), [
        image("#FFFFFF", False, sprite=sprite, type="filled", fillMethod="radial360", fillAmount=0),
        {"type": "PlayerTurnTimer"}], active=False)
    children = [
        node("Track", rect(size=(236, 236)), [image("#FFFFFF", sprite="Seats/TimerTrack")]),
        timer("AttackTimer", "Seats/TimerAttack"),
        timer("DefenceTimer", "Seats/TimerDefence"),
        node("PictureContainer", rect(size=(176, 176)), [], [
            node("Default", rect(stretch=FULL, size=(0, 0)), [image("#FFFFFF", True, sprite=avatar)]),
            node("Picture", rect(stretch=FULL, size=(0, 0)), [{"type": "RawImage", "values": {"raycastTarget": True}}],
                 active=False),
        ]),
        node("Frame", rect(size=(210, 210)), [image("#FFFFFF", True, sprite="Seats/Frame")]),
        node("Name", rect(pos=(0, -134), size=(250, 56)), [image("#FFFFFF", sprite="Seats/NamePlate")], [
            node("Text", rect(stretch=FULL, size=(-12, 0)), [text("", 28)])]),
        node("Level", rect(pos=(88, 88), size=(64, 64)), [image("#FFFFFF", sprite="Hud/LevelBadge")], [
            node("Text", rect(stretch=FULL, size=(0, 0)), [text("", 30, DARK)])]),
        node("Loading", rect(pos=(0, 0), size=(96, 96)), [image("#FFFFFF", sprite="Seats/Loading")], active=False),
    ]
    if secondary:
        children += [
            node("Flag", rect(pos=(-88, 88), size=(56, 56)), [image("#FFFFFF", sprite="Seats/Attack")], active=False),
            node("CardsCount", rect(pos=(-96, -72), size=(72, 72)), [image("#FFFFFF", sprite="Seats/CardCount")], [
                node("Text", rect(stretch=FULL, size=(0, 0)), [text("6", 36, DARK)])]),
            # The marks darken the round picture: a seat's circle tinted nearly black, not a square over it.
            node("Disconnected", rect(size=(176, 176)), [image("#181818C8", sprite="Seats/Avatar/0")], [
                node("Icon", rect(pos=(0, 18), size=(72, 72)), [image("#FFFFFF", sprite="Seats/Disconnected")]),
                node("Text", rect(pos=(0, -46), size=(176, 40)), [ltext("seat.disconnected", 24, "#FFB0A0")])],
                 active=False),
            node("LeftGame", rect(size=(176, 176)), [image("#181818E0", sprite="Seats/Avatar/0")], [
                node("Icon", rect(pos=(0, 18), size=(72, 72)), [image("#FFFFFF", sprite="Seats/Left")]),
                node("Text", rect(pos=(0, -46), size=(176, 40)), [ltext("seat.left", 24, "#C8C8C8")])],
                 active=False),
        ]
    # Beside the seat, never over its name plate: above the player's own seat, to the right of the top one.
    bubble_pos = (0, 170) if not secondary or anchor[1] < 1 else (270, 40)
    if secondary and anchor[0] == 1:
        bubble_pos = (-250, 90)
    elif secondary and anchor[0] == 0:
        bubble_pos = (250, 90)
    bubble_sprite = "Seats/BubbleRight" if bubble_pos[0] < 0 else "Seats/Bubble"
    children.append(node("Bubble", rect(pos=bubble_pos, size=(280, 150)), [
        image("#FFFFFF", sprite=bubble_sprite),
        {"type": "PlayerMessageBubble", "refs": {"text": "Text", "image": "Picture"}}], [
        node("Text", rect(pos=(0, 12), size=(250, 100)), [text("", 32, DARK)], active=False),
        node("Picture", rect(pos=(0, 12), size=(96, 96)), [image("#FFFFFF")], active=False)]))
    values = {"activeScale": [1.15, 1.15, 1]} if secondary else {}
    # References are paths from the template's root.
    refs = {k: name + "/" + v for k, v in refs.items()}
    for child in children:
        if child["name"] == "Bubble":
            child["components"][1]["refs"] = {"text": name + "/Bubble/Text", "image": name + "/Bubble/Picture"}
    return node(name, rect(anchor=anchor, pos=pos, size=(216, 216)),
                [{"type": kind, "values": values, "refs": refs}], children)


def embedded(template, name, r):
    """The template `template` of assets/views as a part of another view, renamed `name`: its references are
    rewritten from its own root to the outer template's."""
    with open(os.path.join(OUT, template + ".json"), encoding="utf-8") as f:
        part = json.load(f)
    part["name"] = name
    part["rect"] = r
    part.pop("active", None)

    def prefix(n):
        for component in n.get("components", []):
            refs = component.get("refs")
            if refs:
                component["refs"] = {k: (name + "/" + v if v else name) for k, v in refs.items()}
        for child in n.get("children", []):
            prefix(child)

    prefix(part)
    return part


def gameplay_screen():
    # The player's seat stands high enough in its corner for its name plate to show whole.
    main_seat_pos = (160, 196)
    options = embedded("OptionsView", "Options", rect(anchor=(0, 0), pos=main_seat_pos, size=(480, 480)))
    # The key's caption in the button's bottom-right corner, inside it.
    key_caption = lambda key: node("Key", rect(anchor=(1, 0), pivot=(1, 0), pos=(-22, 6), size=(150, 30)),
                                   [ltext(key, 20, "#E8D9A8", "MiddleRight")])
    children = [
        node("Deck", rect(anchor=(0, 0.5), pos=(390, 40), size=(180, 250)), [
            {"type": "DeckView", "refs": {"deck": "Deck/Stack", "emptyDeck": "Deck/Empty", "trumpCard": "Deck/Trump",
                                          "trumpIcon": "Deck/TrumpIcon"}}], [
            node("Trump", rect(pos=(60, 0), size=(170, 240)), [image("#FFFFFF")]),
            node("Stack", rect(size=(180, 250)), [image("#FFFFFF", sprite="Table/DeckStack")]),
            node("Empty", rect(size=(170, 238)), [image("#FFFFFF", sprite="Table/DeckEmpty")], active=False),
            node("TrumpIcon", rect(pos=(0, -170), size=(72, 72)), [image("#FFFFFF")], active=False)]),
        node("Bita", rect(anchor=(1, 0.5), pos=(-400, 40), size=(240, 280)), [
            {"type": "BitaView", "refs": {"position": "Bita/Position", "container": "Bita/Container"}}], [
            node("Container", rect(stretch=FULL, size=(0, 0)), [image("#FFFFFF", sprite="Table/Discard")],
                 active=False),
            node("Position", rect(size=(10, 10)), [])]),
        seat("Player1", True, (0, 0.5), (140, 150), "Seats/Avatar/2"),
        seat("Player2", True, (0.5, 1), (0, -150), "Seats/Avatar/4"),
        seat("Player3", True, (1, 0.5), (-140, 150), "Seats/Avatar/6"),
        seat("MainPlayer", False, (0, 0), main_seat_pos, "Seats/Avatar/0"),
        button("Pass", rect(anchor=(1, 0), pos=(-220, 270), size=(300, 100)), "gameplay.pass", BUTTON, 40,
               [key_caption("gameplay.key_pass")]),
        button("Take", rect(anchor=(1, 0), pos=(-220, 270), size=(300, 100)), "gameplay.take", BUTTON_RED, 40,
               [key_caption("gameplay.key_take")]),
        options,
    ]
    for c in children:
        if c["name"] in ("Pass", "Take"):
            c["active"] = False
    return node("GameplayScreen", rect(stretch=FULL, size=(0, 0)), [
        {"type": "GameplayScreen", "values": {"viewType": "Screen", "blurOption": "None"},
         "refs": {"mainPlayer": "MainPlayer", "players[0]": "Player1", "players[1]": "Player2",
                  "players[2]": "Player3", "deck": "Deck", "bita": "Bita", "options": "Options", "pass": "Pass",
                  "take": "Take"}}], children, active=False)


def popup_frame(name, view, size, children, values=None, refs=None, animator=None):
    comps = [image("#00000000")]
    v = {"viewType": "Popup", "blurOption": "DimmerOnly"}
    v.update(values or {})
    comps.append({"type": view, "values": v, "refs": refs or {}})
    if animator is not None:
        comps.append(animator)
    panel = node("Panel", rect(stretch=FULL, size=(0, 0)), [image("#FFFFFF", True, sprite="Popups/Panel")], children)
    return node(name, rect(size=size), comps, [panel], active=False)


def standard_animator(kind="BasePopupAnimator", refs=None):
    a = {"type": kind, "values": {"showEntry": {"punchPosition": [0, 40], "finalPosition": [0, 0]},
                                  "hideEntry": {"toPosition": [0, -1300]}}}
    if refs:
        a["refs"] = refs
    return a


def loading_popup():
    cards = [node("Card%d" % i, rect(pos=(0, 40), size=(150, 210)), [image("#F4F1E6")], [
        node("Inner", rect(stretch=FULL, size=(-24, -24)), [image("#B8353F")])]) for i in range(4)]
    refs = {"cancel": "Panel/Cancel", "timerText": "Panel/Timer/Text"}
    anim_refs = {"timer": "Panel/Timer"}
    for i in range(4):
        anim_refs["cards[%d]" % i] = "Panel/Cards/Card%d" % i
    children = [
        node("Title", rect(anchor=(0.5, 1), pos=(0, -60), size=(760, 70)), [ltext("gameplay_loading.title", 48, GOLD)]),
        node("Cards", rect(pos=(0, 20), size=(300, 300)), [], cards),
        node("Timer", rect(pos=(0, 20), size=(140, 140)), [image("#0B1E16D0")], [
            node("Text", rect(stretch=FULL, size=(0, 0)), [text("10", 80, "#FFFFFF")])]),
        node("Text", rect(anchor=(0.5, 0), pos=(0, 190), size=(760, 60)), [ltext("gameplay_loading.text", 28)]),
        button("Cancel", rect(anchor=(0.5, 0), pos=(0, 90), size=(300, 90)), "gameplay_loading.cancel", BUTTON_RED),
    ]
    p = popup_frame("GameplayLoadingPopup", "GameplayLoadingPopup", (860, 700), children, refs=refs,
                    animator={"type": "GameplayLoadingPopupAnimator", "values": {"cardsRotationDuration": 1.4},
                              "refs": anim_refs})
    p["components"].insert(0, {"type": "CanvasGroup"})
    return p


def reward(name, sprite, x):
    return node(name, rect(anchor=(0.5, 0), pos=(x, 230), size=(220, 110)), [], [
        node("Icon", rect(pos=(-60, 0), size=(80, 80)), [image("#FFFFFF", sprite=sprite)]),
        node("Value", rect(pos=(50, 0), size=(130, 80)), [text("", 44, TEXT, "MiddleLeft")])], active=False)


def deal_mark(name, sprite, color, key):
    """One mark of the client's check of the committed deal: a small icon before a line of text."""
    children = [node("Text", rect(pos=(30, 0), size=(520, 50)) if sprite else rect(size=(640, 50)),
                     [ltext(key, 26, color, "MiddleLeft" if sprite else "MiddleCenter")])]
    if sprite:
        children.insert(0, node("Icon", rect(pos=(-258, 0), size=(40, 40)), [image(color, sprite=sprite)]))
    return node(name, rect(stretch=FULL, size=(0, 0)), [], children, active=False)


def result_popup():
    places = []
    colors = [GOLD, "#C9D1D9", "#C8834A", "#6E7F76"]
    for i in range(4):
        places.append(node("Place%d" % (i + 1), rect(pos=(0, 60), size=(170, 170)),
                           [image("#FFFFFF", sprite="Popups/Place/%d" % (i + 1))], active=False))
    children = [
        node("WonTitle", rect(anchor=(0.5, 1), pos=(0, -40), size=(640, 160)), [image("#FFFFFF", sprite="Popups/TitleWon")],
             [node("Text", rect(pos=(0, 10), size=(600, 90)), [ltext("result.won", 60, "#FFFFFF")])], active=False),
        node("LostTitle", rect(anchor=(0.5, 1), pos=(0, -40), size=(640, 160)),
             [image("#FFFFFF", sprite="Popups/TitleLost")],
             [node("Text", rect(pos=(0, 10), size=(600, 90)), [ltext("result.lost", 60, "#FFFFFF")])], active=False),
        node("Places", rect(size=(10, 10)), [], places),
        node("RewardCaption", rect(anchor=(0.5, 0), pos=(0, 330), size=(600, 50)), [ltext("result.reward", 30)]),
        reward("Gold", "Hud/Gold", -240),
        reward("Silver", "Hud/Silver", 0),
        reward("Xp", "Hud/Xp", 240),
        node("Extras", rect(anchor=(0.5, 0), pos=(0, 150), size=(700, 60)), [], [
            deal_mark("DealVerified", "Hud/Icons/Check", "#8EE08E", "result.deal_verified"),
            deal_mark("DealFailed", "Hud/Icons/Info", "#FFB060", "result.deal_failed"),
            deal_mark("DealPending", None, "#C8C8C8", "result.deal_pending")]),
    ]
    refs = {"wonTitle": "Panel/WonTitle", "lostTitle": "Panel/LostTitle", "goldReward": "Panel/Gold",
            "silverReward": "Panel/Silver", "xpReward": "Panel/Xp", "extras": "Panel/Extras",
            "dealVerified": "Panel/Extras/DealVerified", "dealFailed": "Panel/Extras/DealFailed",
            "dealPending": "Panel/Extras/DealPending"}
    for i in range(4):
        refs["places[%d]" % i] = "Panel/Places/Place%d" % (i + 1)
    anim = standard_animator("ResultPopupAnimator", {"goldText": "Panel/Gold/Value",
                                                     "silverText": "Panel/Silver/Value", "xpText": "Panel/Xp/Value"})
    return popup_frame("ResultPopup", "ResultPopup", (900, 720), children, refs=refs, animator=anim)


def replay_popup():
    children = [
        node("Title", rect(anchor=(0.5, 1), pos=(0, -70), size=(760, 80)), [ltext("replay.title", 56, GOLD)]),
        node("Text", rect(anchor=(0.5, 1), pos=(0, -150), size=(760, 50)), [ltext("replay.text", 28)]),
        node("Timer", rect(pos=(0, 10), size=(150, 150)), [image("#0B1E16D0")], [
            node("Text", rect(stretch=FULL, size=(0, 0)), [text("10", 84, "#FFFFFF")])]),
        button("Yes", rect(anchor=(0.5, 0), pos=(-170, 90), size=(280, 96)), "replay.yes", BUTTON),
        button("No", rect(anchor=(0.5, 0), pos=(170, 90), size=(280, 96)), "replay.no", BUTTON_RED),
    ]
    return popup_frame("ReplayPopup", "ReplayPopup", (860, 560), children,
                       refs={"yes": "Panel/Yes", "no": "Panel/No", "timerText": "Panel/Timer/Text"},
                       animator=standard_animator())


def stay_or_leave_popup():
    children = [
        node("Title", rect(anchor=(0.5, 1), pos=(0, -70), size=(760, 80)), [ltext("stay_or_leave.title", 52, GOLD)]),
        node("Text", rect(pos=(0, 30), size=(720, 120)), [ltext("stay_or_leave.text", 30)]),
        button("Stay", rect(anchor=(0.5, 0), pos=(-170, 90), size=(280, 96)), "stay_or_leave.stay", BUTTON),
        button("Leave", rect(anchor=(0.5, 0), pos=(170, 90), size=(280, 96)), "stay_or_leave.leave", BUTTON_RED),
    ]
    return popup_frame("StayorLeavePopup", "StayorLeavePopup", (860, 480), children,
                       refs={"stay": "Panel/Stay", "leave": "Panel/Leave"}, animator=standard_animator())


def message_panel():
    tab = lambda name, key, x: node(name, rect(anchor=(0, 1), pos=(x, -45), size=(320, 70)),
                                    [image("#FFFFFF", True, sprite="Chat/TabOff"), {"type": "Button"},
                                     {"type": "MessagePanelToggle",
                                      "values": {"onSprite": "Chat/TabOn", "offSprite": "Chat/TabOff"}}],
                                    [node("Label", rect(stretch=FULL, size=(0, 0)), [ltext(key, 30)])])
    content = lambda name: node(name, rect(anchor=(0.5, 1), pivot=(0.5, 1), pos=(0, 0), size=(660, 420)), [])
    children = [
        tab("SmileysTab", "chat.tab.smileys", 180),
        tab("TextsTab", "chat.tab.texts", 520),
        node("Scroll", rect(stretch=((0, 0), (1, 1)), pos=(0, -45), size=(-30, -110)),
             [image("#0B1E1680", True), {"type": "ScrollRect", "refs": {"content": "Scroll/Viewport/Smileys",
                                                                        "viewport": "Scroll/Viewport"}}],
             [node("Viewport", rect(stretch=FULL, size=(0, 0)), [{"type": "RectMask2D"}],
                   [content("Smileys"), content("Texts")])]),
    ]
    return node("MessagePanel", rect(anchor=(0, 0), pivot=(0, 0), pos=(390, 300), size=(700, 540)), [
        image("#FFFFFF", True, sprite="Chat/Panel"),
        {"type": "MessagePanel", "values": {"viewType": "Panel", "blurOption": "None"},
         "refs": {"scroll": "Scroll", "smileys": "Scroll/Viewport/Smileys", "texts": "Scroll/Viewport/Texts",
                  "bounds": "", "smileysTab": "SmileysTab", "textsTab": "TextsTab"}},
        {"type": "MessagePanelAnimator", "values": {"showEntry": {"punchPosition": [390, 330],
                                                                  "finalPosition": [390, 300]},
                                                    "hideEntry": {"toPosition": [390, -700]}}}],
        children, active=False)


def smiley_item():
    # Placed by the panel by its centre, in columns centred under the top of the panel's content.
    return node("MP_SmileyMessage", rect(anchor=(0.5, 1), pivot=(0.5, 0.5), size=(110, 110)), [
        image("#FFFFFF", True, sprite="Chat/SmileyCell"), {"type": "Button"},
        {"type": "SpriteMessage", "refs": {"image": "Smiley"}}], [
        node("Smiley", rect(stretch=FULL, size=(-16, -16)), [image("#FFFFFF")])])


def text_item():
    return node("MP_TextMessage", rect(anchor=(0.5, 1), pivot=(0.5, 1), size=(640, 64)), [
        image("#FFFFFF", True, sprite="Chat/PhraseItem"), {"type": "Button"},
        {"type": "TextMessage", "refs": {"text": "Text"}}], [
        node("Text", rect(stretch=FULL, size=(-20, 0)), [text("", 30)])])


def write(template):
    path = os.path.join(OUT, template["name"] + ".json")
    with open(path, "w", encoding="utf-8") as f:
        json.dump(template, f, ensure_ascii=False, indent=1)
        f.write("\n")


def main():
    for template in (gameplay_screen(), loading_popup(), result_popup(), replay_popup(), stay_or_leave_popup(),
                     message_panel(), smiley_item(), text_item()):
        write(template)


if __name__ == "__main__":
    main()
