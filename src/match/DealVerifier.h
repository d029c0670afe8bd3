#pragma once

#include "match/records/DeckDataUser.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace cardroom::match {

// What the check of a game's deal found.
enum class DealVerification {
    Unavailable, // the server made no commitment at the deal (another server, or a game joined later)
    Pending,     // committed at the deal; the game is not over yet
    Verified,    // the revealed seed and salt give the commitment, and the deal they give is what we saw
    Failed,      // they do not: the deal was not the one committed to
};

// Checks a deal the server committed to. At the deal the server sends dealHash, the SHA-256 of the deal's
// 32-byte seed followed by its 32-byte salt; the game's last PlayedCard reveals both. The verifier recomputes
// the deck from the seed (the shuffle the server documents: xoshiro256** from the seed's four little-endian
// words, Fisher-Yates from the last card down with an unbiased bounded draw, six cards a seat, the next card
// the trump under the deck) and checks the commitment, the own dealt hand, the trump and every card the
// player drew from the deck. It reads only what this client received. Main thread only.
class DealVerifier {
public:
    // The first deal: the commitment (none: nothing to check), the seats' user ids in seat order, the
    // player's own id, and the trump card shown with the deck (empty: only the suit) and the suit's value.
    void OnDeal(const std::optional<std::string>& dealHash, std::vector<std::string> seats, std::string ownId,
                std::string trump, int trumpSuit);
    // Each hand the server sends (the first after the deal is the dealt hand).
    void OnHand(const std::vector<std::string>& cards,
                const std::optional<std::vector<std::string>>& newCards);
    // Each confirmed move: who drew how many cards, in drawing order, and in the last move the reveal.
    void OnPlayed(const std::optional<std::vector<DeckDataUser>>& draws,
                  const std::optional<std::string>& seed, const std::optional<std::string>& salt);

    // The whole table again (a reconnection, a refused move): draws may have been missed meanwhile, so only
    // the commitment, the dealt hand and the trump are checked from here on.
    void OnResync() { _drawsComplete = false; }

    DealVerification Result() const { return _result; }
    // Why the check failed, for the log; empty otherwise.
    const std::string& Reason() const { return _reason; }

    // The 36 card codes of the deal shuffled from `seed` (64 hexadecimal digits): seat i's hand is entries
    // 6i..6i+5. None for a seed that is not 64 hexadecimal digits.
    static std::optional<std::vector<std::string>> Shuffled(const std::string& seedHex);
    // Lower-case hexadecimal SHA-256 of the seed's bytes followed by the salt's; none for malformed input.
    static std::optional<std::string> Commitment(const std::string& seedHex, const std::string& saltHex);

private:
    void Check(const std::string& seedHex, const std::string& saltHex);
    void Fail(std::string reason);

    DealVerification _result = DealVerification::Unavailable;
    std::string _reason;
    std::string _commitment;
    std::vector<std::string> _seats;
    std::string _ownId;
    std::string _trump;
    int _trumpSuit = 0;
    std::vector<std::string> _dealt;
    bool _haveDealt = false;
    bool _drawsComplete = true;
    int _drawn = 0; // cards drawn from the deck so far, by everybody
    // The player's own draws: where in the drawing order they started, how many, and what came.
    struct OwnDraw {
        int start = 0;
        int count = 0;
        std::vector<std::string> cards;
        bool received = false;
    };
    std::vector<OwnDraw> _ownDraws;
};

} // namespace cardroom::match
