#pragma once

#include "engine/render/Sprite.h"
#include "match/records/CardData.h"
#include "match/records/CardSuit.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace cardroom::engine {
class ISpriteProvider;
}

namespace cardroom::gameplay {

// The deck data asset "CardData": every card's code and face picture by suit, the placeholder's face and the
// four trump-suit icons. Read from JSON text
//   { "heartsCardDatas": [ { "cardCode": "6H", "cardSprite": "Cards/6H" }, ... ], "spadesCardDatas": [...],
//     "diamondsCardDatas": [...], "clubsCardDatas": [...], "_cardPlaceholderSprite": "Cards/Placeholder",
//     "_heartIconSprite": "Icons/Trump/Hearts", "_spadesIconSprite": ..., "_diamondsIconSprite": ...,
//     "_clubsIconSprite": ... }
// whose picture values are sprite keys, looked up once in the sprite provider given to Read (a key that finds
// nothing gives an empty sprite).
class DeckAsset {
public:
    static constexpr const char* KEY = "CardData";

    struct ReadResult {
        std::shared_ptr<DeckAsset> value; // null when the text cannot be read
        std::string error;
    };
    // Fails (with the reason) on text that is not a JSON object or whose lists are not lists of entries.
    static ReadResult Read(std::string_view jsonText, const engine::ISpriteProvider& sprites);

    DeckAsset() = default;

    const engine::Sprite& CardPlaceholderSprite() const { return _cardPlaceholderSprite; }
    // Hearts, then spades, diamonds, clubs, each in its stored order.
    std::vector<match::CardData> GetAllData() const;
    // The face of the first entry with this code (hearts, spades, diamonds, clubs); an empty sprite when none.
    engine::Sprite GetCardSprite(const std::string& cardCode) const;
    // 0 hearts, 1 spades, 2 diamonds, 3 clubs; throws std::out_of_range for any other value.
    const engine::Sprite& GetTrumpIconBySuit(match::CardSuit trumpSuit) const;

    // The face of an entry (its cardSprite key, resolved); an empty sprite when the key finds nothing.
    engine::Sprite SpriteOf(const match::CardData& data) const;

private:
    std::vector<match::CardData> _heartsCardDatas;
    std::vector<match::CardData> _spadesCardDatas;
    std::vector<match::CardData> _diamondsCardDatas;
    std::vector<match::CardData> _clubsCardDatas;
    engine::Sprite _cardPlaceholderSprite;
    engine::Sprite _heartIconSprite;
    engine::Sprite _spadesIconSprite;
    engine::Sprite _diamondsIconSprite;
    engine::Sprite _clubsIconSprite;
    // The face pictures, resolved once when the asset is read.
    std::map<std::string, engine::Sprite> _spriteByKey;
};

} // namespace cardroom::gameplay
