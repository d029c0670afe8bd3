/*
 * Checks that a default avatar follows from the player's name alone: up to two initials, and a
 * colour index that also selects the sprite.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "ui/widgets/DefaultAvatar.h"

namespace {

using cardroom::ui::DefaultAvatar;

TEST(DefaultAvatar, InitialsAreTheCapitalFirstLettersOfTheFirstTwoWords) {
    // A hyphen does not start a new word, a leading digit is kept, blank names give no initials,
    // and bytes that are not valid UTF-8 are passed over.
    const std::pair<const char*, const char*> cases[] = {
        {"Ivan Petrov", "IP"},
        {"ivan petrov sidorov", "IP"},
        {"  max  ", "M"},
        {"олег", "О"},
        {"ёжик в тумане", "ЁВ"},
        {"Анна-Мария Ли", "АЛ"},
        {"", ""},
        {" \t ", ""},
        {"7even", "7"},
        {"Zoë Ørsted", "ZØ"},
        {"\xff\xfe broken", "B"},
    };
    for (const auto& [name, initials] : cases) {
        EXPECT_EQ(DefaultAvatar::Initials(name), initials) << name;
    }
}

TEST(DefaultAvatar, TheColourFollowsFromTheNameAndEveryColourIsUsed) {
    EXPECT_EQ(DefaultAvatar::ColourIndex("Ivan Petrov"), DefaultAvatar::ColourIndex("Ivan Petrov"));
    std::set<int> used;
    for (int i = 0; i < 200; ++i) {
        const std::string name = "player-" + std::to_string(i);
        const int index = DefaultAvatar::ColourIndex(name);
        ASSERT_GE(index, 0);
        ASSERT_LT(index, DefaultAvatar::COLOUR_COUNT);
        EXPECT_EQ(DefaultAvatar::SpriteKey(name), "Seats/Avatar/" + std::to_string(index));
        used.insert(index);
    }
    // With each index already known to be in range, this size is reached only if 200 names hit
    // every colour.
    EXPECT_EQ(used.size(), static_cast<std::size_t>(DefaultAvatar::COLOUR_COUNT));
}

} // namespace
