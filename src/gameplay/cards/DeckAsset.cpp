/*
 * Turns deck JSON into an asset that answers card and icon lookups. Read parses the text, fills
 * the four suit lists and then resolves the picture keys, so the sprite provider is not consulted
 * after it returns. A malformed list ends the read with a message and a null asset, while a
 * picture that cannot be found becomes an empty sprite.
 */
#include "gameplay/cards/DeckAsset.h"

#include "engine/templates/ISpriteProvider.h"

#include <stdexcept>

#include <nlohmann/json.hpp>

namespace cardroom::gameplay {

namespace {

engine::Sprite Find(const engine::ISpriteProvider& sprites, const std::string& key) {
    if (key.empty()) {
        return {};
    }
    return sprites.FindSprite(key).value_or(engine::Sprite{});
}

// A missing or null list counts as success and leaves `out` empty. On failure `out` may already
// hold the entries before the bad one; Read then drops the whole asset, so no partial list gets
// out.
bool ReadList(const nlohmann::json& root, const char* key, match::CardSuit suit,
              std::vector<match::CardData>& out, std::string& error) {
    auto it = root.find(key);
    if (it == root.end() || it->is_null()) {
        return true;
    }
    if (!it->is_array()) {
        error = std::string("\"") + key + "\" must be a list";
        return false;
    }
    for (const auto& entry : *it) {
        if (!entry.is_object()) {
            error = std::string("\"") + key + "\" holds an entry that is not an object";
            return false;
        }
        match::CardData data;
        data.suit = suit;
        // Returns false on a wrong type alone: an absent or null field keeps the value's default
        // and passes.
        auto text = [&](const char* field, std::string& value) {
            auto f = entry.find(field);
            if (f == entry.end() || f->is_null()) {
                return true;
            }
            if (!f->is_string()) {
                error = std::string("\"") + key + "\": \"" + field + "\" must be text";
                return false;
            }
            value = f->get<std::string>();
            return true;
        };
        if (!text("cardCode", data.cardCode) || !text("cardSprite", data.cardSprite) || !text("name", data.name)) {
            return false;
        }
        out.push_back(std::move(data));
    }
    return true;
}

} // namespace

DeckAsset::ReadResult DeckAsset::Read(std::string_view jsonText, const engine::ISpriteProvider& sprites) {
    // The false argument turns off parse exceptions; bad text yields a discarded value, tested
    // next.
    nlohmann::json root = nlohmann::json::parse(jsonText, nullptr, false);
    if (root.is_discarded() || !root.is_object()) {
        return {nullptr, "the deck data is not a JSON object"};
    }
    auto shared = std::make_shared<DeckAsset>();
    DeckAsset& asset = *shared;
    std::string error;
    // The || chain stops at the first list that fails, so `error` describes that one.
    if (!ReadList(root, "heartsCardDatas", match::CardSuit::Hearts, asset._heartsCardDatas, error) ||
        !ReadList(root, "spadesCardDatas", match::CardSuit::Spades, asset._spadesCardDatas, error) ||
        !ReadList(root, "diamondsCardDatas", match::CardSuit::Diamonds, asset._diamondsCardDatas, error) ||
        !ReadList(root, "clubsCardDatas", match::CardSuit::Clubs, asset._clubsCardDatas, error)) {
        return {nullptr, error};
    }
    // More lenient than the lists: a value that is missing or not text gives an empty sprite, not
    // an error.
    auto sprite = [&](const char* key) {
        auto it = root.find(key);
        return it != root.end() && it->is_string() ? Find(sprites, it->get<std::string>()) : engine::Sprite{};
    };
    asset._cardPlaceholderSprite = sprite("_cardPlaceholderSprite");
    asset._heartIconSprite = sprite("_heartIconSprite");
    asset._spadesIconSprite = sprite("_spadesIconSprite");
    asset._diamondsIconSprite = sprite("_diamondsIconSprite");
    asset._clubsIconSprite = sprite("_clubsIconSprite");
    // Must follow the list reads, since it walks their entries. Entries sharing a cardSprite key
    // share one map element and one lookup.
    for (const auto& data : asset.GetAllData()) {
        if (!asset._spriteByKey.count(data.cardSprite)) {
            asset._spriteByKey.emplace(data.cardSprite, Find(sprites, data.cardSprite));
        }
    }
    return {std::move(shared), {}};
}

std::vector<match::CardData> DeckAsset::GetAllData() const {
    std::vector<match::CardData> all;
    all.reserve(_heartsCardDatas.size() + _spadesCardDatas.size() + _diamondsCardDatas.size() +
                _clubsCardDatas.size());
    for (const auto* list : {&_heartsCardDatas, &_spadesCardDatas, &_diamondsCardDatas, &_clubsCardDatas}) {
        all.insert(all.end(), list->begin(), list->end());
    }
    return all;
}

// Linear search in suit order, where the first match wins: "6H" finds its entry, whose key
// "Cards/6H" then selects the sprite in SpriteOf.
engine::Sprite DeckAsset::GetCardSprite(const std::string& cardCode) const {
    for (const auto* list : {&_heartsCardDatas, &_spadesCardDatas, &_diamondsCardDatas, &_clubsCardDatas}) {
        for (const auto& data : *list) {
            if (data.cardCode == cardCode) {
                return SpriteOf(data);
            }
        }
    }
    return {};
}

// Never asks a provider, so an entry whose key was not in the deck when it was read also gets an
// empty sprite.
engine::Sprite DeckAsset::SpriteOf(const match::CardData& data) const {
    auto it = _spriteByKey.find(data.cardSprite);
    return it == _spriteByKey.end() ? engine::Sprite{} : it->second;
}

// The returned reference points into this asset and must not outlive it. Switching on the integer
// lets default catch values cast from outside the enum.
const engine::Sprite& DeckAsset::GetTrumpIconBySuit(match::CardSuit trumpSuit) const {
    switch (static_cast<int>(trumpSuit)) {
    case 0:
        return _heartIconSprite;
    case 1:
        return _spadesIconSprite;
    case 2:
        return _diamondsIconSprite;
    case 3:
        return _clubsIconSprite;
    default:
        throw std::out_of_range("trumpSuit: " + std::to_string(static_cast<int>(trumpSuit)) +
                                " is not a suit (0 to 3)");
    }
}

} // namespace cardroom::gameplay
