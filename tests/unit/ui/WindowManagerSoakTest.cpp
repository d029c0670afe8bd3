#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "OverlapFixture.h"

// The default run takes a few thousand steps; the long run many more.
#ifndef CARDROOM_UI_SOAK_STEPS
#define CARDROOM_UI_SOAK_STEPS 20000
#endif

using namespace ui_test;
using cardroom::ui::ViewType;

namespace {

class WindowManagerSoak : public OverlapFixture, public ::testing::WithParamInterface<Animators> {
protected:
    WindowManagerSoak() : OverlapFixture(GetParam()) {}
};

} // namespace

// Random opens, closes, frames and (manual) animation ends; the invariants hold after every step, no callback
// runs twice, and once everything has been closed and every animation has ended, every request has called
// back and nothing waits.
TEST_P(WindowManagerSoak, RandomRequestsKeepTheInvariants) {
    const std::string labels[] = {"X", "Y", "Z", "S", "T", "U", "P", "Q", "H", "G"};
    std::mt19937 random(20261224u);
    auto pick = [&random](int count) { return std::uniform_int_distribution<int>(0, count - 1)(random); };
    std::vector<int> calls;
    auto request = [&calls] {
        calls.push_back(0);
        return [&calls, id = calls.size() - 1] {
            EXPECT_EQ(++calls[id], 1) << "request " << id << " called back twice";
        };
    };
    for (int step = 0; step < CARDROOM_UI_SOAK_STEPS && !HasFailure(); ++step) {
        const int roll = pick(100);
        if (roll < 30) {
            Open(labels[pick(std::size(labels))], request());
        } else if (roll < 65) {
            std::vector<ViewType> open;
            for (ViewType type : kViewTypes) {
                if (manager->OpenControllerOf(type) != nullptr) {
                    open.push_back(type);
                }
            }
            if (!open.empty()) {
                windows->Close(open[pick(static_cast<int>(open.size()))], request());
            }
        } else if (animators == Animators::Manual && !ManualAnimator::Running().empty() && pick(2) == 0) {
            ManualAnimator::Running()[pick(static_cast<int>(ManualAnimator::Running().size()))]->End();
        } else {
            RunFrames(1 + pick(3));
        }
        ExpectInvariants("step " + std::to_string(step));
        if (step % 1000 == 999) {
            CountAndEmptyJournal();
        }
    }
    // Close whatever is open until nothing is open, queued or waiting.
    for (std::size_t round = 0; round <= calls.size() && !HasFailure(); ++round) {
        Finish();
        bool closed = false;
        for (ViewType type : kViewTypes) {
            if (manager->OpenControllerOf(type) != nullptr) {
                windows->Close(type, request());
                closed = true;
            }
        }
        if (!closed) {
            break;
        }
    }
    ExpectInvariants("drained");
    EXPECT_EQ(manager->QueuedPopupCount(), 0u);
    for (ViewType type : kViewTypes) {
        EXPECT_EQ(manager->OpenControllerOf(type), nullptr);
        EXPECT_EQ(manager->WaitingCount(type), 0u);
    }
    EXPECT_EQ(std::count(calls.begin(), calls.end(), 1), static_cast<long>(calls.size()));
    EXPECT_TRUE(Active().empty());
}

INSTANTIATE_TEST_SUITE_P(Animators, WindowManagerSoak, ::testing::Values(Animators::Shipped, Animators::Manual),
                         [](const ::testing::TestParamInfo<Animators>& info) { return AnimatorsName(info.param); });
