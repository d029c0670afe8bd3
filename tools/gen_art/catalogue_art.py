"""The list of atlases: key, scene labels and the pictures in each (name, size, drawing, what it is for)."""

import app_icon
import currency
import deck
import hud
import lobby
import popups
import rewards
import seats
import smileys
import store
import table
import wheel
from svg import BLUE4, DANGER, GOLD, Ids, RED, TIMER_DEFEND, TIMER_OK, WARNING

GAMEPLAY = ["Gameplay"]
LOBBY = ["Lobby"]
BOTH = ["Lobby", "Gameplay"]


def sprite(atlas_key, name, w, h, draw, detail=1, **extra):
    """detail < 1 stores a smooth picture (shades, glows) at that fraction of its size; its pixels per unit
    shrink alike, so it shows at the same size."""
    ids = Ids(f"{atlas_key}_{name}")
    s = {"name": name, "w": round(w * detail), "h": round(h * detail), "draw": lambda: draw(ids)}
    if detail != 1:
        s["full"] = (w, h)
        s["detail"] = detail
    s.update(extra)
    return s


def atlas(key, labels, items, about=None):
    """items: (name, w, h, draw(ids), about or None[, extra dict])."""
    sprites = []
    for item in items:
        name, w, h, draw, what = item[:5]
        extra = item[5] if len(item) > 5 else {}
        s = sprite(key, name, w, h, draw, **extra)
        if what:
            s["about"] = what
        sprites.append(s)
    out = {"key": key, "labels": labels, "sprites": sprites}
    if about:
        out["about"] = about
    return out


def deck_atlas(key, four):
    about = "card faces, four-colour set (clubs green, diamonds blue)" if four else "card faces by server code"
    sprites = [sprite(key, c, deck.CARD_W, deck.CARD_H, lambda ids, c=c: deck.face(ids, c, four), about=about)
               for c in deck.codes()]
    if not four:
        sprites.append(sprite(key, "Back", deck.CARD_W, deck.CARD_H, deck.back, about="card back (both sets)"))
        sprites.append(sprite(key, "Placeholder", deck.CARD_W, deck.CARD_H, deck.placeholder,
                              about="empty swap slot (the client's \"placeholder\" code)"))
    return {"key": key, "labels": GAMEPLAY, "sprites": sprites}


def trump_atlas(key, four):
    about = "trump-suit icon" + (" (four-colour set)" if four else "")
    return {"key": key, "labels": GAMEPLAY, "about": about, "sprites": [
        sprite(key, deck.SUIT_NAMES[s], 96, 96, lambda ids, s=s: deck.trump_icon(ids, s, 96, four)) for s in "HSDC"]}


def table_atlas():
    return atlas("Table", GAMEPLAY, [
        ("DeckStack", 236, 326, table.deck_stack, "the face-down deck"),
        ("DeckEmpty", 220, 308, table.deck_empty, "mark where the deck was once it is empty"),
        ("Discard", 320, 370, table.discard_pile, "the discard pile (beaten cards)"),
        ("CardShadow", 256, 348, table.card_shadow, "soft shadow under a card in flight or in the hand",
         {"detail": 0.5}),
        ("CardGlow", 252, 340, table.card_glow, "glow round a card that may be played"),
        ("TrumpMarker", 120, 68, table.trump_marker, "tag beside the trump card"),
    ])


def seats_atlas():
    items = [(f"Avatar/{i}", 160, 160, lambda ids, c=c: seats.avatar_disc(ids, c),
              "default picture of a player: the disc ui::DefaultAvatar::SpriteKey(name) under "
              "DefaultAvatar::Initials(name) drawn as text")
             for i, c in enumerate(seats.AVATAR_COLOURS)]
    items += [
        ("Frame", 184, 184, lambda ids: seats.seat_frame(ids), "seat frame round the 160 px picture"),
        ("FrameActive", 184, 184, lambda ids: seats.seat_frame(ids, active=True), "seat frame of the player to move"),
        ("TimerTrack", 196, 196, lambda ids: seats.timer_ring(ids, "#000", track=True), "move-timer ring, its track"),
        ("TimerAttack", 196, 196, lambda ids: seats.timer_ring(ids, TIMER_OK),
         "move-timer ring while attacking (radial fill)"),
        ("TimerDefence", 196, 196, lambda ids: seats.timer_ring(ids, TIMER_DEFEND), "move-timer ring while defending"),
        ("TimerWarning", 196, 196, lambda ids: seats.timer_ring(ids, WARNING), "move-timer ring, the last seconds"),
        ("Bubble", 280, 150, lambda ids: seats.bubble(ids), "speech bubble, tail at the lower left"),
        ("BubbleRight", 280, 150, lambda ids: seats.bubble(ids, tail_right=True),
         "speech bubble, tail at the lower right"),
        ("Disconnected", 72, 72, lambda ids: seats.status_mark(ids, "Disconnected"), "player lost the connection"),
        ("Left", 72, 72, lambda ids: seats.status_mark(ids, "Left"), "player left the table"),
        ("Loading", 72, 72, lambda ids: seats.status_mark(ids, "Loading"), "picture or seat still loading (spin it)"),
        ("CardCount", 64, 64, seats.card_count_badge, "opponent's card-count badge (number drawn as text)"),
        ("NamePlate", 220, 52, seats.name_plate, "plate under the seat for the name"),
        ("Attack", 64, 64, lambda ids: seats.role_badge(ids, "Attack", WARNING), "role badge: attacking"),
        ("Defence", 64, 64, lambda ids: seats.role_badge(ids, "Defence", TIMER_DEFEND), "role badge: defending"),
        ("Take", 64, 64, lambda ids: seats.role_badge(ids, "Take", DANGER), "role badge: takes the table"),
    ]
    return atlas("Seats", GAMEPLAY, items)


def smileys_atlas():
    return atlas("Smileys", GAMEPLAY, [
        (name, 112, 112, lambda ids, n=name: smileys.smiley(ids, n), None) for name in smileys.SMILEYS],
        about="smiley of the chat panel (atlas order is the panel's order)")


def chat_atlas():
    return atlas("Chat", GAMEPLAY, [
        ("Panel", 640, 480, lambda ids: popups.panel(ids, 640, 480), "message panel background"),
        ("TabOn", 200, 84, lambda ids: popups.tab(ids, True, 200, 84), "panel tab, chosen"),
        ("TabOff", 200, 84, lambda ids: popups.tab(ids, False, 200, 84), "panel tab, not chosen"),
        ("IconSmileys", 56, 56, lambda ids: hud.white_icon("Smileys", 56), "tab icon: smileys (white, tinted)"),
        ("IconPhrases", 56, 56, lambda ids: hud.white_icon("Phrases", 56), "tab icon: phrases (white, tinted)"),
        ("PhraseItem", 560, 72, lambda ids: hud.currency_plate(ids, 560, 72), "background of one phrase"),
        ("SmileyCell", 128, 128, popups.smiley_cell, "background of one smiley"),
    ])


def popups_atlas():
    items = [
        ("Panel", 900, 600, lambda ids: popups.panel(ids, 900, 600), "pop-up panel"),
        ("PanelSmall", 680, 420, lambda ids: popups.panel(ids, 680, 420), "small pop-up panel"),
        ("Header", 640, 96, popups.header_ribbon, "title ribbon on a panel (title drawn as text)"),
        ("Close", 88, 88, popups.close_button, "close button"),
    ]
    for colour in ("Green", "Blue", "Red", "Gold"):
        for state in ("Normal", "Pressed", "Disabled"):
            items.append((f"Button/{colour}/{state}", 320, 100,
                          lambda ids, c=colour, s=state: popups.button(ids, c, s),
                          "button (label drawn as text): green confirms, blue neutral, red leaves, gold buys"))
    items += [
        ("Toggle/On", 128, 64, lambda ids: popups.toggle(ids, True), "settings switch, on"),
        ("Toggle/Off", 128, 64, lambda ids: popups.toggle(ids, False), "settings switch, off"),
        ("Tab/On", 240, 80, lambda ids: popups.tab(ids, True), "tab, chosen"),
        ("Tab/Off", 240, 80, lambda ids: popups.tab(ids, False), "tab, not chosen"),
    ]
    items += [(f"Countdown/{n}", 180, 180, lambda ids, n=n: popups.countdown(ids, n),
               "countdown number of the gameplay loading pop-up") for n in range(5, 0, -1)]
    items += [(f"Place/{n}", 128, 128, lambda ids, n=n: popups.place_badge(ids, n), "finishing place badge")
              for n in range(1, 7)]
    items += [
        ("TitleWon", 720, 180, lambda ids: popups.title_ribbon(ids, True), "title of a won game (text drawn on it)"),
        ("TitleLost", 720, 180, lambda ids: popups.title_ribbon(ids, False), "title of a lost game (text drawn on it)"),
    ]
    return atlas("Popups", BOTH, items)


def hud_atlas():
    items = [(name, 72, 72, lambda ids, n=name: currency.CURRENCY[n](ids, 72),
              "experience mark" if name == "Xp" else f"currency icon: {name.lower()}")
             for name in ("Gold", "Silver", "Crystal", "Xp")]
    items += [(f"Particle/{c}", 48, 48, lambda ids, c=c: rewards.particle(ids, c), "flying currency particle")
              for c in ("Gold", "Silver", "Crystal", "Xp")]
    items += [
        ("CurrencyPlate", 260, 64, hud.currency_plate, "plate behind a currency counter"),
        ("Plus", 56, 56, hud.plus_button, "plus button beside a counter (opens the store)"),
        ("LevelBar/Frame", 380, 44, hud.level_bar_frame, "level bar frame"),
        ("LevelBar/Fill", 368, 32, hud.level_bar_fill, "level bar fill (horizontal fill)"),
        ("LevelBadge", 88, 88, lambda ids: hud.level_badge(ids), "level badge (number drawn as text)"),
        ("IconButton", 96, 96, lambda ids: hud.icon_button(ids), "round button under an option icon"),
        ("IconButtonGreen", 96, 96, lambda ids: hud.icon_button(ids, colour="Green"), "round button, green"),
    ]
    for name in ("Settings", "Sound", "SoundOff", "Music", "MusicOff", "Vibration", "VibrationOff", "Chat",
                 "ChatOff", "Language", "Profile", "Store", "Back", "Info", "Exit", "Smileys", "Phrases", "Check",
                 "Play"):
        items.append((f"Icons/{name}", 64, 64, lambda ids, n=name: hud.white_icon(n, 64),
                      "option icon (white, tinted by the view)"))
    return atlas("Hud", BOTH, items)


def lobby_atlas():
    items = [
        ("GameType/Normal", 420, 520, lambda ids: lobby.lobby_button_bg(ids, False), "game-type button"),
        ("GameType/Clicked", 420, 520, lambda ids: lobby.lobby_button_bg(ids, True), "game-type button, chosen"),
        ("GameType/Game", 260, 220, lambda ids: lobby.game_icon(ids, "Game"), "game-type picture: plain game"),
        ("GameType/Bonus", 260, 220, lambda ids: lobby.game_icon(ids, "Bonus"), "game-type picture: bonus game"),
        ("GameType/Team", 260, 220, lambda ids: lobby.game_icon(ids, "Team"), "game-type picture: team game"),
        ("Size/Small", 240, 180, lambda ids: lobby.table_icon(ids, "Small"), "table-size tile picture"),
        ("Size/Medium", 240, 180, lambda ids: lobby.table_icon(ids, "Medium"), "table-size tile picture"),
        ("Size/Big", 240, 180, lambda ids: lobby.table_icon(ids, "Big"), "table-size tile picture"),
        ("Size/Bonus", 240, 180, lobby.bonus_size_icon, "table-size tile picture: bonus"),
        ("Size/Locked", 240, 180, lobby.size_locked, "table size above the player's level"),
        ("SizeButton", 360, 440, lambda ids: lobby.lobby_button_bg(ids, False, 360, 440), "table-size tile"),
        ("Lock", 96, 96, lambda ids: lobby.lock_picture(ids, 96), "lock"),
        ("Stake", 240, 64, lobby.stake_plate, "stake plate on a tile (amount drawn as text)"),
        ("Glow", 440, 540, lobby.glow, "glow round a tile", {"detail": 0.5}),
    ]
    return atlas("Lobby", LOBBY, items)


def store_atlas():
    items = [
        ("Item", 300, 380, lambda ids: store.store_card(ids), "store item card"),
        ("ItemBest", 300, 380, lambda ids: store.store_card(ids, True), "store item card, best offer"),
    ]
    for currency in ("Gold", "Silver", "Crystal"):
        for n in (1, 2, 3):
            items.append((f"Pack/{currency}/{n}", 220, 170, lambda ids, c=currency, n=n: store.coin_pile(ids, c, n),
                          "store pack, small to large"))
    items += [
        ("Ribbon", 260, 64, lambda ids: store.ribbon(ids), "ribbon across an item (text drawn on it)"),
        ("Discount", 128, 128, store.discount_badge, "discount badge (percentage drawn as text)"),
        ("Video", 96, 96, store.video_icon, "free item: watch a video"),
        ("VideoOff", 96, 96, lambda ids: store.video_icon(ids, muted=True), "free item: the video on its cooldown"),
        ("Wheel", 160, 160, lambda ids: store.wheel_icon(ids), "free item: the wheel of fortune"),
        ("WheelOff", 160, 160, lambda ids: store.wheel_icon(ids, muted=True), "free item: the wheel, spun today"),
        ("Gift", 160, 160, lambda ids: store.gift(ids, 160), "free item: gift"),
    ]
    return atlas("Store", LOBBY, items)


def wheel_atlas():
    items = []
    for colour in ("Yellow", "Green", "Blue"):
        for lit in (False, True):
            _, w, h = wheel.sector(Ids("x"), colour, lit)
            items.append((f"Sector/{colour}" + ("Highlighted" if lit else ""), w, h,
                          lambda ids, c=colour, l=lit: wheel.sector(ids, c, l)[0],
                          "wheel sector of 30 degrees, pivot at the wheel's centre", {"pivot": [0.5, 0]}))
    items += [
        ("Rim", 880, 880, wheel.wheel_rim, "wheel rim with lights"),
        ("Hub", 200, 200, wheel.wheel_hub, "wheel hub"),
        ("Mask", 820, 820, wheel.wheel_mask, "shade over the sectors", {"detail": 0.25}),
        ("Pointer", 90, 110, wheel.wheel_pointer, "pointer at the top of the wheel"),
        ("Sword", 110, 400, wheel.sword, "the sword the player throws"),
        ("SwordStuck", 70, 150, wheel.stuck_sword, "the sword stuck in the winning sector"),
    ]
    return atlas("Wheel", LOBBY, items)


def rewards_atlas():
    items = [
        ("Chest/Closed", 320, 280, lambda ids: rewards.chest(ids, False), "reward chest"),
        ("Chest/Open", 320, 280, lambda ids: rewards.chest(ids, True), "reward chest, opened"),
        ("Rays", 640, 640, rewards.rays, "light rays behind a reward (rotate slowly)"),
    ]
    items += [
        ("LevelUp", 480, 300, rewards.level_up, "level-up emblem (level drawn as text)"),
        ("Star/On", 96, 96, lambda ids: rewards.rate_star(ids, True), "rate-us star, chosen"),
        ("Star/Off", 96, 96, lambda ids: rewards.rate_star(ids, False), "rate-us star, not chosen"),
        ("Offer", 640, 300, rewards.offer_banner, "offer pop-up banner"),
        ("NotEnough/Gold", 300, 220, lambda ids: rewards.not_enough(ids, "Gold"), "not-enough-gold picture"),
        ("NotEnough/Silver", 300, 220, lambda ids: rewards.not_enough(ids, "Silver"), "not-enough-silver picture"),
        ("NotEnough/Crystal", 300, 220, lambda ids: rewards.not_enough(ids, "Crystal"), "not-enough-crystal picture"),
    ]
    return atlas("Rewards", LOBBY, items)


def singles():
    felt = atlas("Table/Felt", GAMEPLAY,
                 [("Felt", 960, 540, table.felt, "gameplay table felt, stretched to the screen")])
    felt["single"] = True
    icon = atlas("Icons/App", [], [("App", 256, 256, lambda ids: app_icon.app_icon(ids, 256), "application icon")])
    icon["single"] = True
    return [felt, icon]


def atlases():
    return [deck_atlas("Cards", False), deck_atlas("Cards4", True), trump_atlas("Icons/Trump", False),
            trump_atlas("Icons/Trump4", True), table_atlas(), seats_atlas(), smileys_atlas(), chat_atlas(),
            popups_atlas(), hud_atlas(), lobby_atlas(), store_atlas(), wheel_atlas(), rewards_atlas()] + singles()


def app_icon_svg(size):
    ids = Ids("AppIcon")
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{size}" height="{size}" viewBox="0 0 {size} {size}">'
            f"{app_icon.app_icon(ids, size)}</svg>\n")
