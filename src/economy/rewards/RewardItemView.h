#pragma once

#include <string>

namespace cardroom::engine {
class Node;
class RectTransform;
class Text;
} // namespace cardroom::engine

namespace cardroom::economy {

// One prize on a pop-up: its object, the amount text and the icon the particles start from. A plain holder;
// the view that owns the nodes fills it when it is created.
class RewardItemView {
public:
    RewardItemView() = default;
    RewardItemView(engine::Node* root, engine::Text* valueText, engine::RectTransform* icon)
        : _root(root), _valueText(valueText), _icon(icon) {}

    void SetActive(bool isActive) const;
    void SetRewardValue(const std::string& value) const;
    bool IsActive() const;
    const std::string& RewardValue() const;

    engine::Node* Root() const { return _root; }
    engine::Text* ValueText() const { return _valueText; }
    // Null when the template names no icon.
    engine::RectTransform* IconTransform() const { return _icon; }

private:
    engine::Node* _root = nullptr;
    engine::Text* _valueText = nullptr;
    engine::RectTransform* _icon = nullptr;
};

} // namespace cardroom::economy
