#pragma once

// What a player reads on the screen, and which of it does not come from a localization table.

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/canvas/Canvas.h"
#include "engine/canvas/CanvasGroup.h"
#include "engine/canvas/Text.h"
#include "engine/scenegraph/World.h"

namespace cardroom::app::tests {

// The key -> text table of one language, as shipped.
inline std::map<std::string, std::string> ShippedTable(const std::filesystem::path& assets,
                                                       const std::string& language) {
    std::ifstream in(assets / "localization" / (language + ".json"));
    return nlohmann::json::parse(in).get<std::map<std::string, std::string>>();
}

// The texts drawn now: texts enabled on active nodes, under enabled canvases, not faded out.
inline std::vector<std::string> VisibleTexts(const engine::World& world) {
    std::vector<std::string> texts;
    std::vector<engine::Text*> found;
    for (const auto& root : world.Roots()) {
        root->GetComponentsInChildren(found);
    }
    for (engine::Text* text : found) {
        if (!text->IsActiveAndEnabled() || text->GetText().empty() ||
            engine::CanvasGroup::EffectiveAlpha(text->GetNode()) <= 0.0f) {
            continue;
        }
        bool drawn = true;
        for (const engine::Node* node = &text->GetNode(); node != nullptr; node = node->Parent()) {
            if (const auto* canvas = node->GetComponent<engine::Canvas>();
                canvas != nullptr && !canvas->Enabled()) {
                drawn = false;
            }
        }
        if (drawn) {
            texts.push_back(text->GetText());
        }
    }
    return texts;
}

// The visible texts that are neither a value of `table` (where "{0}" in a value stands for any text) nor free
// of letters (numbers, signs): fixed texts written into code or a template.
inline std::vector<std::string> FixedTexts(const engine::World& world,
                                           const std::map<std::string, std::string>& table) {
    std::vector<std::regex> values;
    for (const auto& [key, value] : table) {
        std::string pattern;
        for (std::size_t i = 0; i < value.size(); ++i) {
            if (value.compare(i, 3, "{0}") == 0) {
                pattern += ".+";
                i += 2;
            } else if (std::string("\\^$.|?*+()[]{}").find(value[i]) != std::string::npos) {
                pattern += '\\';
                pattern += value[i];
            } else {
                pattern += value[i];
            }
        }
        values.emplace_back(pattern);
    }
    std::vector<std::string> fixed;
    for (const std::string& text : VisibleTexts(world)) {
        const bool hasLetters = std::regex_search(text, std::regex("[A-Za-z]")) ||
                                text.find_first_of("\xD0\xD1") != std::string::npos; // Cyrillic lead bytes
        const bool fromTable = std::any_of(values.begin(), values.end(), [&](const std::regex& value) {
            return std::regex_match(text, value);
        });
        if (hasLetters && !fromTable) {
            fixed.push_back(text);
        }
    }
    return fixed;
}

} // namespace cardroom::app::tests
