#pragma once

#include "server/storage/Records.h"

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace cardroom::server::api {

// One room type of the catalogue.
struct RoomRule {
    std::string type; // "small", "medium", "big", "bonus"
    storage::Currency currency = storage::Currency::Gold;
    int stake = 0;
    int minLevel = 1;
    int seats = 4;    // players at a table, people and bots
    int xpFactor = 1; // experience of a game is multiplied by this
};

struct WheelSector {
    std::string type;   // "gold" or "discount"
    int gold = 0;       // for "gold"
    int multiplier = 0; // for "discount": the store packs give this many times their value
    int weight = 1;     // relative chance of being the winning sector
};

struct StorePack {
    std::string type;     // "gold" or "crystal"
    std::string packSize; // "small", "medium", "big"
    int value = 0;
    std::string localizedPrice;
    bool bestValue = false;
};

// The numbers of the economy (server/README.md explains them). Every value can be changed for a deployment;
// the defaults are the local server's.
struct EconomyRules {
    storage::Currencies starting{10'000, 500, 10};
    std::vector<storage::Prize> registrationGift{{"gold", 1'000}, {"crystal", 5}};

    std::vector<RoomRule> rooms{
        {"small", storage::Currency::Gold, 100, 1, 4, 1},
        {"medium", storage::Currency::Gold, 500, 3, 4, 2},
        {"big", storage::Currency::Gold, 2'000, 5, 4, 3},
        {"bonus", storage::Currency::Silver, 50, 1, 4, 1},
    };
    // The house keeps this share of every pot (in percent); the rest goes to the winners.
    int rakePercent = 10;
    // Experience of one game before the room's factor: the first place, the other winners, the loser (also
    // the players of a draw); a player who leaves before the end gets none.
    int xpFirst = 40;
    int xpWinner = 25;
    int xpLast = 10;

    // Experience from one level to the next: level L ends after 100 + 50 * (L - 1) points.
    int levelBaseXp = 100;
    int levelStepXp = 50;
    int maxLevel = 99;
    int levelupGoldPerLevel = 250;
    int levelupCrystalEvery = 5; // every fifth level also gives crystals
    int levelupCrystals = 5;

    std::vector<WheelSector> wheel{
        {"gold", 100, 0, 14}, {"discount", 0, 2, 4}, {"gold", 200, 0, 12}, {"gold", 300, 0, 10},
        {"gold", 500, 0, 8},  {"discount", 0, 3, 2}, {"gold", 150, 0, 12}, {"gold", 1'000, 0, 4},
        {"gold", 250, 0, 12}, {"discount", 0, 2, 4}, {"gold", 400, 0, 8},  {"gold", 2'000, 0, 2},
    };
    std::chrono::hours discountDuration{24};

    std::chrono::milliseconds videoCooldown{std::chrono::minutes(5)};
    std::vector<storage::Prize> videoPrizes{{"gold", 300}};

    int rateOfferAfterGames = 3;
    // What the debug "notification" trigger gives when it names no amount.
    std::vector<storage::Prize> debugNotificationGift{{"gold", 500}, {"crystal", 2}};

    std::vector<StorePack> store{
        {"gold", "small", 5'000, "$0.99", false},   {"gold", "medium", 30'000, "$4.99", false},
        {"gold", "big", 75'000, "$9.99", true},     {"crystal", "small", 20, "$1.99", false},
        {"crystal", "medium", 120, "$9.99", false}, {"crystal", "big", 300, "$19.99", true},
    };

    // What makes these numbers unusable, or none: the client's wheel has twelve sectors of "gold" (a positive
    // amount) or "discount" (a multiplier of at least 2) and some sector must be able to win; a video pays
    // something and has a cooldown. The economy refuses to start on such rules.
    std::optional<std::string> Problem() const {
        if (wheel.size() != 12) {
            return "the wheel needs 12 sectors, not " + std::to_string(wheel.size());
        }
        int weights = 0;
        for (std::size_t i = 0; i < wheel.size(); ++i) {
            const WheelSector& sector = wheel[i];
            const bool valid = (sector.type == "gold" && sector.gold > 0) ||
                               (sector.type == "discount" && sector.multiplier >= 2);
            if (!valid || sector.weight < 0) {
                return "wheel sector " + std::to_string(i) +
                       " is neither a positive gold amount nor a discount";
            }
            weights += sector.weight;
        }
        if (weights <= 0) {
            return "no wheel sector can win (every weight is 0)";
        }
        if (videoPrizes.empty() || videoCooldown.count() <= 0) {
            return "the rewarded video needs a prize and a cooldown";
        }
        return std::nullopt;
    }

    const RoomRule* FindRoom(std::string_view type) const {
        for (const RoomRule& room : rooms) {
            if (room.type == type) {
                return &room;
            }
        }
        return nullptr;
    }
    // The experience at which `level` ends (PlayerLevel.edge).
    int EdgeOf(int level) const { return levelBaseXp + levelStepXp * (level - 1); }
    std::vector<storage::Prize> LevelupPrizes(int level) const {
        std::vector<storage::Prize> prizes{{"gold", levelupGoldPerLevel * level}};
        if (levelupCrystalEvery > 0 && level % levelupCrystalEvery == 0) {
            prizes.push_back({"crystal", levelupCrystals});
        }
        return prizes;
    }
};

} // namespace cardroom::server::api
