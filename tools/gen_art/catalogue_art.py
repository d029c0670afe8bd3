"""The list of atlases: key, scene labels and the pictures in each (name, size, drawing)."""

import deck
from svg import Ids

GAMEPLAY = ["Gameplay"]
LOBBY = ["Lobby"]
BOTH = ["Lobby", "Gameplay"]


def sprite(atlas_key, name, w, h, draw, **extra):
    ids = Ids(f"{atlas_key}_{name}")
    s = {"name": name, "w": w, "h": h, "draw": lambda: draw(ids)}
    s.update(extra)
    return s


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


def atlases():
    out = [deck_atlas("Cards", False), deck_atlas("Cards4", True), trump_atlas("Icons/Trump", False),
           trump_atlas("Icons/Trump4", True)]
    return out
