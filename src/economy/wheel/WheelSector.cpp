/*
 * Keeps one sector's label and switches it between its idle and its highlighted look. The template
 * parts are optional, so each use tests its pointer and a template without one of them still
 * works.
 */
#include "economy/wheel/WheelSector.h"

#include "economy/wheel/WheelSectorAnimator.h"
#include "engine/canvas/Text.h"
#include "engine/scenegraph/Node.h"

namespace cardroom::economy {

void WheelSector::Configure(engine::ComponentBuildContext& context) {
    // The refs are filled in by this deferred step; until it has run they are null and the setters
    // leave the nodes alone.
    context.Later([this](engine::ComponentBuildContext& later) {
        _text = later.OptionalRefComponent<engine::Text>("text");
        _idle = later.OptionalRef("idle");
        _highlighted = later.OptionalRef("highlighted");
        _sword = later.OptionalRef("sword");
    });
}

void WheelSector::OnCreated() {
    _animator = GetNode().GetComponent<WheelSectorAnimator>();
}

void WheelSector::SetText(const std::string& text) {
    if (_text != nullptr) {
        // "x2" is shown as "    x2", while "500" stays as it is; Text() returns the label with the
        // spaces.
        _text->SetText(text.find('x') != std::string::npos ? "    " + text : text);
    }
}

const std::string& WheelSector::Text() const {
    // Static, so that the returned reference stays valid when there is no label.
    static const std::string none;
    return _text != nullptr ? _text->GetText() : none;
}

void WheelSector::Highlight() {
    if (_highlighted != nullptr) {
        _highlighted->SetActive(true);
    }
    SetSwordEnabled(true);
    if (_idle != nullptr) {
        _idle->SetActive(false);
    }
}

void WheelSector::UnHighlight() {
    if (_highlighted != nullptr) {
        _highlighted->SetActive(false);
    }
    SetSwordEnabled(false);
    if (_idle != nullptr) {
        _idle->SetActive(true);
    }
}

bool WheelSector::IsHighlighted() const {
    // Judged by the highlighted picture alone: a template without one reports false even after
    // Highlight().
    return _highlighted != nullptr && _highlighted->ActiveSelf();
}

void WheelSector::SetSwordEnabled(bool isEnabled) {
    if (_sword != nullptr) {
        _sword->SetActive(isEnabled);
    }
}

} // namespace cardroom::economy
