#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace cardroom::lobby {

// Where localized pictures live: the sub-picture named by the table inside the atlas "LocalizationAtlas",
// addressed "LocalizationAtlas[<name>]".
struct LocalizationConfig {
    static constexpr const char* SPRITE_ATLAS_ADDRESS = "LocalizationAtlas";
    static constexpr const char* LOCALIZED_SPRITE_ADDRESS = "{0}[{1}]";
};

// "{0}" and "{1}" of `format` replaced by the arguments (every occurrence).
std::string FormatText(std::string_view format, std::string_view arg0, std::string_view arg1 = {});

// The atlas and the picture of an address "Atlas[Name]"; none when the address has no brackets.
std::optional<std::pair<std::string, std::string>> SplitSpriteAddress(std::string_view address);

} // namespace cardroom::lobby
