/*
 * Checks that a finished deal follows from the seed the server committed to beforehand. OnDeal
 * stores the commitment and the seating, OnPlayed records where in the deck the player's draws
 * lie, and OnHand collects the cards received. Once OnPlayed gets both seed and salt, Check
 * recomputes the commitment and the shuffle and compares them with what was seen. A draw must
 * reach OnPlayed before its cards reach OnHand, and events count only while the result is Pending.
 */
#include "match/DealVerifier.h"

#include <sodium.h>

#include <algorithm>
#include <utility>

namespace cardroom::match {

namespace {

// Below needs the full 128-bit product; __extension__ keeps pedantic builds from warning about the
// non-standard type.
__extension__ typedef unsigned __int128 UInt128;

// Accepts exactly 64 hex digits in either case, two per byte with the high digit first: "1f" gives
// 1 * 16 + 15 = 31. Any other length or character gives nullopt.
std::optional<std::array<std::uint8_t, 32>> Bytes(const std::string& hex) {
    if (hex.size() != 64) {
        return std::nullopt;
    }
    const auto digit = [](char c) -> int {
        if (c >= '0' && c <= '9') {
            return c - '0';
        }
        if (c >= 'a' && c <= 'f') {
            return c - 'a' + 10;
        }
        if (c >= 'A' && c <= 'F') {
            return c - 'A' + 10;
        }
        return -1;
    };
    std::array<std::uint8_t, 32> bytes{};
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const int high = digit(hex[2 * i]);
        const int low = digit(hex[2 * i + 1]);
        if (high < 0 || low < 0) {
            return std::nullopt;
        }
        bytes[i] = static_cast<std::uint8_t>(high * 16 + low);
    }
    return bytes;
}

// Advances the caller's state, so successive calls give successive words.
std::uint64_t SplitMix64(std::uint64_t& state) {
    std::uint64_t z = (state += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}

// xoshiro256**, as the server seeds it from a deal seed.
class Xoshiro {
public:
    // Each word is read little-endian, whatever the machine's own byte order: a first byte of 1
    // followed by seven zero bytes makes the word 1.
    explicit Xoshiro(const std::array<std::uint8_t, 32>& seed) {
        bool zero = true;
        for (int word = 0; word < 4; ++word) {
            std::uint64_t value = 0;
            for (int byte = 7; byte >= 0; --byte) {
                value = (value << 8) | seed[static_cast<std::size_t>(word * 8 + byte)];
            }
            _s[word] = value;
            zero = zero && value == 0;
        }
        // A state of four zero words would produce zeros for ever, so it is replaced.
        if (zero) {
            std::uint64_t state = 0;
            for (std::uint64_t& word : _s) {
                word = SplitMix64(state);
            }
        }
    }

    std::uint64_t Next() {
        const auto rotl = [](std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); };
        // The result and t must be taken before _s[1] changes below.
        const std::uint64_t result = rotl(_s[1] * 5, 7) * 9;
        const std::uint64_t t = _s[1] << 17;
        _s[2] ^= _s[0];
        _s[3] ^= _s[1];
        _s[1] ^= _s[2];
        _s[0] ^= _s[3];
        _s[2] ^= t;
        _s[3] = rotl(_s[3], 45);
        return result;
    }

    // The high half of number * bound is a value from 0 to bound - 1. Some values would come up
    // slightly more often, so products whose low half is under 2^64 mod bound are drawn again; for
    // bound 36 that threshold is 16. As the threshold is less than bound, the division is needed
    // only when low < bound.
    std::uint64_t Below(std::uint64_t bound) {
        UInt128 product = static_cast<UInt128>(Next()) * bound;
        auto low = static_cast<std::uint64_t>(product);
        if (low < bound) {
            const std::uint64_t threshold = (0 - bound) % bound;
            while (low < threshold) {
                product = static_cast<UInt128>(Next()) * bound;
                low = static_cast<std::uint64_t>(product);
            }
        }
        return static_cast<std::uint64_t>(product >> 64);
    }

private:
    std::uint64_t _s[4];
};

// Card i of a fresh deck: hearts 6 to ace, then spades, diamonds, clubs.
std::string CodeOf(int index) {
    static const char* const kRanks[] = {"6", "7", "8", "9", "10", "J", "Q", "K", "A"};
    static constexpr char kSuits[] = {'H', 'S', 'D', 'C'};
    return std::string(kRanks[index % 9]) + kSuits[index / 9];
}

// Works on its own copy, so hands can be compared regardless of order while the originals keep
// theirs.
std::vector<std::string> Sorted(std::vector<std::string> codes) {
    std::sort(codes.begin(), codes.end());
    return codes;
}

} // namespace

std::optional<std::vector<std::string>> DealVerifier::Shuffled(const std::string& seedHex) {
    const auto seed = Bytes(seedHex);
    if (!seed) {
        return std::nullopt;
    }
    std::vector<std::string> cards;
    for (int i = 0; i < 36; ++i) {
        cards.push_back(CodeOf(i));
    }
    Xoshiro random(*seed);
    // A Fisher-Yates shuffle from the end, with bounds 36 down to 2. The starting order, the
    // direction and the number of draws all decide the result, so changing any of them gives a
    // different deck for the same seed.
    for (std::size_t i = cards.size(); i > 1; --i) {
        std::swap(cards[i - 1], cards[static_cast<std::size_t>(random.Below(i))]);
    }
    return cards;
}

std::optional<std::string> DealVerifier::Commitment(const std::string& seedHex, const std::string& saltHex) {
    const auto seed = Bytes(seedHex);
    const auto salt = Bytes(saltHex);
    // sodium_init returns 1 when the library is already initialised; only a negative value is a
    // failure.
    if (!seed || !salt || sodium_init() < 0) {
        return std::nullopt;
    }
    crypto_hash_sha256_state state;
    crypto_hash_sha256_init(&state);
    // The decoded bytes are hashed, not the hex text, and the seed goes before the salt.
    crypto_hash_sha256_update(&state, seed->data(), seed->size());
    crypto_hash_sha256_update(&state, salt->data(), salt->size());
    std::array<std::uint8_t, crypto_hash_sha256_BYTES> digest{};
    crypto_hash_sha256_final(&state, digest.data());
    static constexpr char kHex[] = "0123456789abcdef";
    std::string text;
    for (const std::uint8_t byte : digest) {
        text.push_back(kHex[byte >> 4]);
        text.push_back(kHex[byte & 0xf]);
    }
    return text;
}

// Starts from a fresh object, so no hand or draw of an earlier deal remains. Without a commitment
// the remaining arguments are ignored.
void DealVerifier::OnDeal(const std::optional<std::string>& dealHash, std::vector<std::string> seats,
                          std::string ownId, std::string trump, int trumpSuit) {
    *this = DealVerifier();
    if (!dealHash || dealHash->empty()) {
        return;
    }
    _result = DealVerification::Pending;
    _commitment = *dealHash;
    _seats = std::move(seats);
    _ownId = std::move(ownId);
    _trump = std::move(trump);
    _trumpSuit = trumpSuit;
}

void DealVerifier::OnHand(const std::vector<std::string>& cards,
                          const std::optional<std::vector<std::string>>& newCards) {
    if (_result != DealVerification::Pending) {
        return;
    }
    // The first hand after the deal is the dealt one; later calls matter only for their new cards.
    if (!_haveDealt) {
        _dealt = cards;
        _haveDealt = true;
        return;
    }
    if (!newCards || newCards->empty()) {
        return; // a card laid or the table taken: nothing drawn
    }
    // Cards go to the oldest draw still waiting for them. Their number is not tested here; a wrong
    // count shows up in Check, where the sorted lists differ.
    for (OwnDraw& draw : _ownDraws) {
        if (!draw.received) {
            draw.cards = *newCards;
            draw.received = true;
            return;
        }
    }
    Fail("cards drawn that no deal gave the player");
}

void DealVerifier::OnPlayed(const std::optional<std::vector<DeckDataUser>>& draws,
                            const std::optional<std::string>& seed, const std::optional<std::string>& salt) {
    if (_result != DealVerification::Pending) {
        return;
    }
    if (draws) {
        for (const DeckDataUser& draw : *draws) {
            // _drawn is the deck position reached by all players together: if another player draws
            // 2 and then the player 3, the player's draw has start 2 and count 3, and _drawn
            // becomes 5.
            if (draw.newCardsCount > 0 && draw.userId == _ownId) {
                _ownDraws.push_back({_drawn, draw.newCardsCount, {}, false});
            }
            _drawn += std::max(0, draw.newCardsCount);
        }
    }
    if (seed && salt) {
        Check(*seed, *salt);
    }
}

void DealVerifier::Check(const std::string& seedHex, const std::string& saltHex) {
    const auto commitment = Commitment(seedHex, saltHex);
    if (!commitment || *commitment != _commitment) {
        Fail("the revealed seed and salt do not give the commitment made at the deal");
        return;
    }
    const auto cards = Shuffled(seedHex);
    const auto own = std::find(_seats.begin(), _seats.end(), _ownId);
    // Six seats use up all 36 cards, so these limits also keep the hand's range inside the deck.
    if (!cards || own == _seats.end() || _seats.size() < 2 || _seats.size() > 6) {
        Fail("the seats of the deal are not known");
        return;
    }
    // Seats get six consecutive cards each: seat 2 holds cards 12 to 17.
    const auto seat = static_cast<std::size_t>(own - _seats.begin());
    const std::size_t dealtCount = 6 * _seats.size();
    const std::vector<std::string> hand(cards->begin() + static_cast<std::ptrdiff_t>(6 * seat),
                                        cards->begin() + static_cast<std::ptrdiff_t>(6 * seat + 6));
    if (Sorted(hand) != Sorted(_dealt)) {
        Fail("the dealt hand is not the one the seed gives");
        return;
    }
    // With four seats the trump is card 24, the first one not dealt; with six seats nothing is
    // left and the last dealt card serves.
    const std::string trump = dealtCount < cards->size() ? (*cards)[dealtCount] : cards->back();
    static constexpr char kSuits[] = {'H', 'S', 'D', 'C'};
    // An empty trump code skips only the card comparison; the suit must still match. Its range is
    // tested before it indexes kSuits.
    if ((!_trump.empty() && _trump != trump) || _trumpSuit < 0 || _trumpSuit > 3 ||
        trump.back() != kSuits[_trumpSuit]) {
        Fail("the trump is not the one the seed gives");
        return;
    }
    // The deck in drawing order: the cards after the trump card, then the trump card itself.
    std::vector<std::string> deck;
    // Four seats leave cards 25 to 35 and then card 24, a deck of 12; six seats leave it empty.
    for (std::size_t i = dealtCount + 1; i < cards->size(); ++i) {
        deck.push_back((*cards)[i]);
    }
    if (dealtCount < cards->size()) {
        deck.push_back(trump);
    }
    // When _drawsComplete is false an empty list is walked, and the result rests on the
    // commitment, hand and trump.
    for (const OwnDraw& draw : _drawsComplete ? _ownDraws : std::vector<OwnDraw>{}) {
        // Must come before the iterators are formed: start 10 and count 3 would pass the end of a
        // 12-card deck.
        if (draw.start + draw.count > static_cast<int>(deck.size())) {
            Fail("more cards drawn than the deck held");
            return;
        }
        const std::vector<std::string> expected(deck.begin() + draw.start,
                                                deck.begin() + draw.start + draw.count);
        // A draw whose cards have not arrived is checked for its position only.
        if (draw.received && Sorted(expected) != Sorted(draw.cards)) {
            Fail("a drawn card is not the one the seed's deck held");
            return;
        }
    }
    _result = DealVerification::Verified;
}

// The handlers ignore events once the result is no longer Pending, so the first reason stays until
// the next OnDeal.
void DealVerifier::Fail(std::string reason) {
    _result = DealVerification::Failed;
    _reason = std::move(reason);
}

} // namespace cardroom::match
