/*
 * Holds the card face choice in a reactive property backed by an optional key-value store, and
 * maps the choice to asset keys. The store is read once, in the constructor; after that Set
 * updates the property and the store together.
 */
#include "lobby/settings/DeckFaceSetting.h"

#include "log/Lumbermill.h"
#include "platform/KeyValueStore.h"

namespace cardroom::lobby {

namespace {
// These words are the stored format, so changing one would make choices already saved under it
// unknown.
constexpr const char* kTwo = "two";
constexpr const char* kFour = "four";
} // namespace

DeckFaceSetting::DeckFaceSetting(std::shared_ptr<platform::IKeyValueStore> store) : _store(std::move(store)) {
    if (_store == nullptr) {
        return;
    }
    const auto stored = _store->GetString(STORE_KEY);
    if (!stored) {
        return;
    }
    // Only "four" changes the property; "two" matches the default, and an unknown word is logged
    // and leaves the default in place.
    if (*stored == kFour) {
        _face.SetValue(DeckFace::FourColours);
    } else if (*stored != kTwo) {
        log::Lumbermill::LogError("Unknown card faces in the client settings: \"" + *stored + "\"");
    }
}

void DeckFaceSetting::Set(DeckFace face) {
    _face.SetValue(face);
    if (_store != nullptr) {
        _store->SetString(STORE_KEY, face == DeckFace::FourColours ? kFour : kTwo);
    }
}

const char* DeckFaceSetting::CardDataKey(DeckFace face) {
    return face == DeckFace::FourColours ? "CardData4" : "CardData";
}

std::string DeckFaceSetting::FaceSpriteKey(DeckFace face, const std::string& cardCode) {
    return std::string(face == DeckFace::FourColours ? "Cards4/" : "Cards/") + cardCode;
}

} // namespace cardroom::lobby
