/*
 * Plays scripted sequences in which opens, closes and a disposal arrive while earlier animations
 * are still under way, then compares the outcome with a table. Each row of the table holds the
 * steps and the state expected after the last of them. One parameterised test plays a row through
 * the fixture, checks the fixture's invariants after each step and records which callbacks ran.
 * Every row runs with both animator settings, so its expectations have to hold for either.
 */
#include <algorithm>
#include <string>
#include <vector>

#include "OverlapFixture.h"

using namespace ui_test;
using Lines = std::vector<std::string>;
using cardroom::ui::ViewType;

namespace {

// Requests that overlap animations. Steps: "open <label>", "close <type>", "partway" (views arrive, nothing
// ends), "finish" (every animation ends), "dispose" (the manager, as at the scene's end). A callback is
// written as the label (or "close <type>") and the step that made the request.
struct OverlapCase {
    const char* name;
    Lines steps;
    // Compared as a sorted list, so the order written here carries no meaning, but a callback that
    // ran twice would show up as an extra line. Requests that must stay unanswered are left out.
    Lines ran;
    std::map<ViewType, std::string> registered;
    std::set<std::string> active;
    // Pop-ups still in the queue after the last step; a row that omits it expects an empty queue.
    std::size_t queued = 0;
};

// The number after @ is the zero-based index of the step. In same_class_twice_at_once only X@0 is
// expected: the second open, X@1, is still queued at the end, hence the count of 1. In
// disposal_during_a_chain Y@1, close Popup@4 and T@5 are absent, because the disposal at step 7
// leaves them uncalled.
const OverlapCase kCases[] = {
    {"close_during_show", {"open X", "partway", "close Popup", "finish"}, {"X@0", "close Popup@2"}, {}, {}},
    {"reopen_during_hide_with_a_queue",
     {"open X", "finish", "open Y", "partway", "close Popup", "partway", "open X", "finish"},
     {"X@0", "Y@2", "close Popup@4"},
     {{ViewType::Popup, "Y"}},
     {"Y"},
     1},
    {"reopened_one_comes_after_the_queued_one",
     {"open X", "finish", "open Y", "partway", "close Popup", "partway", "open X", "finish", "close Popup",
      "finish"},
     {"X@0", "Y@2", "close Popup@4", "X@6", "close Popup@8"},
     {{ViewType::Popup, "X"}},
     {"X"}},
    {"same_class_while_it_shows",
     {"open X", "partway", "open X", "finish", "close Popup", "finish"},
     {"X@0", "X@2", "close Popup@4"},
     {{ViewType::Popup, "X"}},
     {"X"}},
    {"same_class_twice_at_once",
     {"open X", "open X", "finish"},
     {"X@0"},
     {{ViewType::Popup, "X"}},
     {"X"},
     1},
    {"third_popup_opened_directly_during_a_hide",
     {"open X", "open Y", "finish", "close Popup", "partway", "open Z", "finish"},
     {"X@0", "close Popup@3", "Z@5"},
     {{ViewType::Popup, "Z"}},
     {"Z"},
     1},
    {"queued_popup_after_the_direct_one",
     {"open X", "open Y", "finish", "close Popup", "partway", "open Z", "finish", "close Popup", "finish"},
     {"X@0", "Y@1", "close Popup@3", "Z@5", "close Popup@7"},
     {{ViewType::Popup, "Y"}},
     {"Y"}},
    {"screen_replaced_during_a_hide",
     {"open S", "finish", "open T", "partway", "open U", "finish"},
     {"S@0", "T@2", "U@4"},
     {{ViewType::Screen, "U"}},
     {"U"}},
    {"screen_replaced_during_a_hide_then_closed",
     {"open S", "finish", "open T", "partway", "open U", "finish", "close Screen", "finish"},
     {"S@0", "T@2", "U@4", "close Screen@6"},
     {},
     {}},
    {"panel_replaced_during_a_hide_by_the_hiding_one",
     {"open P", "finish", "open Q", "partway", "open P", "finish", "close Panel", "finish"},
     {"P@0", "Q@2", "P@4", "close Panel@6"},
     {},
     {}},
    {"screen_reopened_during_its_own_hide",
     {"open S", "finish", "close Screen", "partway", "open S", "finish"},
     {"S@0", "close Screen@2", "S@4"},
     {{ViewType::Screen, "S"}},
     {"S"}},
    {"hud_replaced_during_its_show",
     {"open H", "partway", "open G", "finish"},
     {"H@0", "G@2"},
     {{ViewType::Hud, "G"}},
     {"G"}},
    {"disposal_during_a_chain",
     {"open X", "open Y", "open S", "finish", "close Popup", "open T", "partway", "dispose", "finish"},
     {"X@0", "S@2"},
     {},
     {}},
};

ViewType TypeNamed(const std::string& name) {
    static const std::map<std::string, ViewType> types = {{"Screen", ViewType::Screen},
                                                          {"Hud", ViewType::Hud},
                                                          {"Panel", ViewType::Panel},
                                                          {"Popup", ViewType::Popup}};
    // at() throws for a name outside the map, so a misspelt type in a row fails the test.
    return types.at(name);
}

class WindowManagerOverlap : public OverlapFixture,
                             public ::testing::WithParamInterface<std::tuple<Animators, int>> {
protected:
    // The animator setting has to reach the fixture at construction; the case index, the other
    // half of the parameter, is read in the test body.
    WindowManagerOverlap() : OverlapFixture(std::get<0>(GetParam())) {}
};

} // namespace

TEST_P(WindowManagerOverlap, EveryCallbackRunsOnceAndTheEndStateIsWhole) {
    const OverlapCase& overlap = kCases[std::get<1>(GetParam())];
    Lines ran;
    for (std::size_t i = 0; i < overlap.steps.size(); ++i) {
        const std::string& step = overlap.steps[i];
        const std::string tag = "@" + std::to_string(i);
        if (step.starts_with("open ")) {
            // "open X" at step 0 opens the label X and logs X@0. The line is built now and
            // captured by value, because tag is gone by the time a later step lets the callback
            // run.
            Open(step.substr(5), [&ran, line = step.substr(5) + tag] { ran.push_back(line); });
        } else if (step.starts_with("close ")) {
            windows->Close(TypeNamed(step.substr(6)), [&ran, line = step + tag] { ran.push_back(line); });
        } else if (step == "partway") {
            Partway();
        } else if (step == "finish") {
            Finish();
        } else {
            // Whatever matched no branch above must be exactly "dispose"; a mistyped step ends the
            // test here.
            ASSERT_EQ(step, "dispose");
            manager->Dispose();
        }
        ExpectInvariants(step + tag);
    }
    Lines expected = overlap.ran;
    std::sort(expected.begin(), expected.end());
    std::sort(ran.begin(), ran.end());
    EXPECT_EQ(ran, expected);
    EXPECT_EQ(Registered(), overlap.registered);
    EXPECT_EQ(Active(), overlap.active);
    EXPECT_EQ(manager->QueuedPopupCount(), overlap.queued);
    for (ViewType type : kViewTypes) {
        EXPECT_EQ(manager->WaitingCount(type), 0u) << ui::ViewTypeName(type);
    }
    if (std::find(overlap.steps.begin(), overlap.steps.end(), "dispose") != overlap.steps.end()) {
        // Each controller ends once, released whether its close ran or was cut.
        for (const auto& [label, controller] : KnownControllers()) {
            EXPECT_EQ(Count(label + ": dispose"), 1) << label;
            // Matched with each other and not with 1, so the check also suits a controller opened
            // several times in a row's steps.
            EXPECT_EQ(Count(label + ": initialize"), Count(label + ": release")) << label;
        }
    }
}

// The 13 rows with 2 animator settings give 26 tests. The range follows the size of the table, so
// a new row is picked up by itself.
INSTANTIATE_TEST_SUITE_P(
    Cases, WindowManagerOverlap,
    ::testing::Combine(::testing::Values(Animators::Shipped, Animators::Manual),
                       ::testing::Range(0, static_cast<int>(std::size(kCases)))),
    [](const ::testing::TestParamInfo<std::tuple<Animators, int>>& info) {
        // GoogleTest accepts only letters, digits and underscores here and needs unique names,
        // which binds the name field of each row.
        return AnimatorsName(std::get<0>(info.param)) + "_" + kCases[std::get<1>(info.param)].name;
    });
