#pragma once

#include <memory>
#include <string>

#include "engine/reactive/ReactiveProperty.h"

namespace cardroom::platform {
class IKeyValueStore;
}

namespace cardroom::lobby {

// The card faces the player plays with: two colours (red hearts and diamonds, black spades and clubs) or four
// (each suit its own colour). A setting of this device only: it is kept in the client's own store and never
// sent to the server. The card pool reads the deck data asset and the face set of the current choice.
enum class DeckFace { TwoColours = 0, FourColours = 1 };

class DeckFaceSetting {
public:
    static constexpr const char* STORE_KEY = "deckFaces";
    static constexpr const char* FILE_NAME = "ClientSettings.json";

    // Without a store the choice lasts for the run only.
    explicit DeckFaceSetting(std::shared_ptr<platform::IKeyValueStore> store = nullptr);

    engine::ReactiveProperty<DeckFace>& Face() { return _face; }
    // Sets and keeps the choice.
    void Set(DeckFace face);

    // "CardData" or "CardData4".
    static const char* CardDataKey(DeckFace face);
    // The face sprites of a card: "Cards/<code>" or "Cards4/<code>".
    static std::string FaceSpriteKey(DeckFace face, const std::string& cardCode);
    const char* CardDataKey() { return CardDataKey(_face.Value()); }

private:
    std::shared_ptr<platform::IKeyValueStore> _store;
    engine::ReactiveProperty<DeckFace> _face{DeckFace::TwoColours};
};

} // namespace cardroom::lobby
