#pragma once

#include <algorithm>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "WindowManagerFixture.h"

namespace ui_test {

// Plays nothing: its show and hide end when the test ends them. Like every animator, a show or hide that
// starts while the other runs cuts it short, and the one cut short calls back right after.
class ManualAnimator final : public ui::BaseViewAnimator {
public:
    // Every animator with an animation running, in the order they started it.
    static std::vector<ManualAnimator*>& Running() {
        static std::vector<ManualAnimator*> running;
        return running;
    }
    ~ManualAnimator() override { std::erase(Running(), this); }

    void Show(ui::ViewCallback callback) override { Start("show", std::move(callback)); }
    void Hide(ui::ViewCallback callback) override { Start("hide", std::move(callback)); }
    // "show", "hide", or "" when nothing runs.
    const std::string& Playing() const { return _playing; }
    void End() {
        std::erase(Running(), this);
        _playing.clear();
        ui::Invoke(std::exchange(_callback, {}));
    }

private:
    void Start(std::string what, ui::ViewCallback callback) {
        const bool cutShort = !_playing.empty();
        ui::ViewCallback interrupted = std::exchange(_callback, std::move(callback));
        std::erase(Running(), this);
        Running().push_back(this);
        _playing = std::move(what);
        if (cutShort) {
            ui::Invoke(interrupted);
        }
    }

    std::string _playing;
    ui::ViewCallback _callback;
};

class OverlapView : public ui::BaseView<> {};

// Every overlap controller, by label, once it has been initialised.
inline std::map<std::string, RecordingController<OverlapView>*>& KnownControllers() {
    static std::map<std::string, RecordingController<OverlapView>*> known;
    return known;
}

#define UI_OVERLAP_CONTROLLER(Class, Label)                                                                  \
    class Class final : public ::ui_test::RecordingController<OverlapView> {                                 \
    public:                                                                                                  \
        using RecordingController::RecordingController;                                                      \
        ~Class() override {                                                                                  \
            /* A controller the manager released on disposal is gone: the invariants no longer see it. */    \
            auto& known = KnownControllers();                                                                \
            if (auto it = known.find(Label); it != known.end() && it->second == this) {                      \
                known.erase(it);                                                                             \
            }                                                                                                \
        }                                                                                                    \
                                                                                                             \
    protected:                                                                                               \
        std::string Name() const override { return Label; }                                                  \
        void OnInitialize() override {                                                                       \
            KnownControllers()[Label] = this;                                                                \
            RecordingController::OnInitialize();                                                             \
        }                                                                                                    \
    };

UI_OVERLAP_CONTROLLER(PopupX, "X")
UI_OVERLAP_CONTROLLER(PopupY, "Y")
UI_OVERLAP_CONTROLLER(PopupZ, "Z")
UI_OVERLAP_CONTROLLER(ScreenS, "S")
UI_OVERLAP_CONTROLLER(ScreenT, "T")
UI_OVERLAP_CONTROLLER(ScreenU, "U")
UI_OVERLAP_CONTROLLER(PanelP, "P")
UI_OVERLAP_CONTROLLER(PanelQ, "Q")
UI_OVERLAP_CONTROLLER(HudH, "H")
UI_OVERLAP_CONTROLLER(HudG, "G")

enum class Animators { Shipped, Manual };

inline std::string AnimatorsName(Animators animators) {
    return animators == Animators::Shipped ? "Shipped" : "Manual";
}

// Pop-ups X, Y, Z, screens S, T, U, panels P, Q and HUDs H, G, every one animated: with the shipped pop-up
// animator (show 0.5 s, hide 0.25 s) or with the manual one.
class OverlapFixture : public WindowManagerFixture {
protected:
    explicit OverlapFixture(Animators animators)
        : WindowManagerFixture(Views(animators)), animators(animators) {
        ui::RegisterView<OverlapView>(registry, "OverlapView");
        ui::RegisterBehaviour<ManualAnimator>(registry, "ManualAnimator");
        KnownControllers().clear();
        ManualAnimator::Running().clear();
        Add<PopupX>("X");
        Add<PopupY>("Y");
        Add<PopupZ>("Z");
        Add<ScreenS>("S");
        Add<ScreenT>("T");
        Add<ScreenU>("U");
        Add<PanelP>("P");
        Add<PanelQ>("Q");
        Add<HudH>("H");
        Add<HudG>("G");
    }
    ~OverlapFixture() override { ManualAnimator::Running().clear(); }

    // Opens a controller by label; `callback` runs when its show has ended.
    void Open(const std::string& label, ui::ViewCallback callback) { openers.at(label)(std::move(callback)); }

    // Lets views arrive and animations go on without ending any.
    void Partway() {
        if (animators == Animators::Shipped) {
            RunFor(0.125);
        } else {
            RunFrames(2);
        }
    }
    // Lets every animation end, and those started by their ends.
    void Finish() {
        if (animators == Animators::Shipped) {
            RunFor(3.0);
            return;
        }
        RunFrames(1);
        for (int guard = 0; guard < 1000 && !ManualAnimator::Running().empty(); ++guard) {
            ManualAnimator::Running().front()->End();
            RunFrames(1);
        }
    }

    static ui::ViewType TypeOf(const std::string& label) {
        static const std::map<std::string, ui::ViewType> types = {
            {"X", ui::ViewType::Popup}, {"Y", ui::ViewType::Popup}, {"Z", ui::ViewType::Popup},
            {"S", ui::ViewType::Screen}, {"T", ui::ViewType::Screen}, {"U", ui::ViewType::Screen},
            {"P", ui::ViewType::Panel}, {"Q", ui::ViewType::Panel}, {"H", ui::ViewType::Hud},
            {"G", ui::ViewType::Hud}};
        return types.at(label);
    }
    static constexpr ui::ViewType kViewTypes[] = {ui::ViewType::Screen, ui::ViewType::Hud, ui::ViewType::Panel,
                                                  ui::ViewType::Popup};

    // The label of the controller open on each type.
    std::map<ui::ViewType, std::string> Registered() const {
        std::map<ui::ViewType, std::string> registered;
        for (const auto& [label, controller] : KnownControllers()) {
            if (manager->OpenControllerOf(TypeOf(label)) == controller) {
                registered[TypeOf(label)] = label;
            }
        }
        return registered;
    }
    // The labels of the views whose root is active.
    std::set<std::string> Active() const {
        std::set<std::string> active;
        for (const auto& [label, controller] : KnownControllers()) {
            if (controller->View()->RootNode().ActiveSelf()) {
                active.insert(label);
            }
        }
        return active;
    }
    // How often the journal holds the line (the journal is never taken here; counted as it grows).
    int Count(const std::string& line) const {
        for (; _counted < journal.lines.size(); ++_counted) {
            ++_counts[journal.lines[_counted]];
        }
        auto it = _counts.find(line);
        return it == _counts.end() ? 0 : it->second;
    }
    // Counts what the journal holds and empties it (a long run would otherwise keep every line).
    void CountAndEmptyJournal() {
        Count("");
        journal.lines.clear();
        _counted = 0;
    }

    // What holds after every step: a registered controller's view is visible and active; no other view is
    // marked visible; a view is active only while registered or (manual animator) hiding; a controller is
    // initialised at most once more than released, and exactly once more while registered; requests wait only
    // while something on their type is open or hiding.
    void ExpectInvariants(const std::string& where) const {
        SCOPED_TRACE(where);
        std::map<ui::ViewType, bool> hiding;
        for (const auto& [label, controller] : KnownControllers()) {
            const bool registered = manager->OpenControllerOf(TypeOf(label)) == controller;
            const int bound = Count(label + ": initialize") - Count(label + ": release");
            EXPECT_EQ(controller->IsViewVisible(), registered) << label;
            EXPECT_TRUE(bound == 0 || bound == 1) << label << " bound " << bound;
            if (registered) {
                EXPECT_TRUE(controller->View()->RootNode().ActiveSelf()) << label;
                EXPECT_EQ(bound, 1) << label;
            }
            if (animators == Animators::Manual) {
                auto* animator = controller->View()->RootNode().GetComponent<ManualAnimator>();
                const bool isHiding = animator->Playing() == "hide";
                hiding[TypeOf(label)] = hiding[TypeOf(label)] || isHiding;
                if (controller->View()->RootNode().ActiveSelf()) {
                    EXPECT_TRUE(registered || isHiding) << label << " is shown, neither open nor hiding";
                }
            }
        }
        if (animators == Animators::Manual) {
            for (ui::ViewType type : kViewTypes) {
                const bool open = manager->OpenControllerOf(type) != nullptr;
                if (type == ui::ViewType::Popup) {
                    if (!open && !hiding[type]) {
                        EXPECT_EQ(manager->QueuedPopupCount(), 0u) << "pop-ups wait with nothing open";
                    }
                } else if (!hiding[type]) {
                    EXPECT_EQ(manager->WaitingCount(type), 0u) << ui::ViewTypeName(type);
                }
            }
        }
    }

    Animators animators;

private:
    template <class TController> void Add(const std::string& label) {
        openers[label] = [this](ui::ViewCallback callback) { windows->Open<TController>(std::move(callback)); };
    }

    static MoreViews Views(Animators animators) {
        const std::string animator =
            animators == Animators::Manual
                ? R"({"type": "ManualAnimator"})"
                : R"({"type": "BasePopupAnimator", "values": {
                       "showEntry": {"punchPosition": [0, 40], "finalPosition": [0, 0], "toFinalDuration": 0.25},
                       "hideEntry": {"toPosition": [0, -1200], "duration": 0.25}}})";
        MoreViews views;
        auto add = [&](const std::string& label, const char* type, const std::string& key) {
            const std::string address = "Overlap" + label;
            views.templates.emplace_back(address, R"({"name": ")" + address + R"(", "active": false, "components": [
                {"type": "OverlapView", "values": {"viewType": ")" + type + R"(", "blurOption": "DimmerOnly"}}, )" +
                                                      animator + "]}");
            views.configuration.emplace_back(key, address);
        };
        add("X", "Popup", ui::ControllerTypeKey<PopupX>());
        add("Y", "Popup", ui::ControllerTypeKey<PopupY>());
        add("Z", "Popup", ui::ControllerTypeKey<PopupZ>());
        add("S", "Screen", ui::ControllerTypeKey<ScreenS>());
        add("T", "Screen", ui::ControllerTypeKey<ScreenT>());
        add("U", "Screen", ui::ControllerTypeKey<ScreenU>());
        add("P", "Panel", ui::ControllerTypeKey<PanelP>());
        add("Q", "Panel", ui::ControllerTypeKey<PanelQ>());
        add("H", "Hud", ui::ControllerTypeKey<HudH>());
        add("G", "Hud", ui::ControllerTypeKey<HudG>());
        return views;
    }

    std::map<std::string, std::function<void(ui::ViewCallback)>> openers;
    mutable std::size_t _counted = 0;
    mutable std::map<std::string, int> _counts;
};

} // namespace ui_test
