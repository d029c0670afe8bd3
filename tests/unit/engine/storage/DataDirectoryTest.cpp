/*
 * Covers where the program keeps its data and logs, and how pause and quit notices reach
 * subscribers. The path tests pass a lookup function in place of the real environment and compare
 * the resulting folders. The event tests collect notices in vectors, so both their number and
 * their order are checked, including a quit that starts as a real SIGTERM.
 */
#include "engine/process/ApplicationEvents.h"
#include "engine/process/QuitSignals.h"
#include "engine/storage/DataDirectory.h"

#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <csignal>
#include <map>
#include <vector>

using namespace cardroom::engine;

TEST(DataDirectory, FollowsTheXdgDataHomeElseTheHomeFolder) {
    struct Case {
        std::map<std::string, std::string> environment;
        std::string expected;
    };
    // An empty or relative XDG_DATA_HOME counts as unset, as the XDG rules ask, so the last two
    // cases fall back to HOME.
    const Case cases[] = {
        {{{"XDG_DATA_HOME", "/data"}, {"HOME", "/home/ann"}}, "/data/cardroom"},
        {{{"XDG_DATA_HOME", ""}, {"HOME", "/home/ann"}}, "/home/ann/.local/share/cardroom"},
        {{{"XDG_DATA_HOME", "relative/ignored"}, {"HOME", "/home/ann"}}, "/home/ann/.local/share/cardroom"},
    };
    for (const Case& c : cases) {
        auto lookup = [&](std::string_view name) -> std::optional<std::string> {
            auto it = c.environment.find(std::string(name));
            return it == c.environment.end() ? std::nullopt : std::optional(it->second);
        };
        EXPECT_EQ(DataDirectory::DefaultPath(lookup), std::filesystem::path(c.expected));
    }
}

TEST(DataDirectory, TheLogFolderFollowsTheXdgStateHomeElseTheHomeFolder) {
    // The first environment also sets XDG_DATA_HOME, to show that the state path does not pick it
    // up.
    const std::map<std::string, std::string> environments[] = {
        {{"XDG_STATE_HOME", "/state"}, {"HOME", "/home/ann"}, {"XDG_DATA_HOME", "/data"}},
        {{"XDG_STATE_HOME", "relative/ignored"}, {"HOME", "/home/ann"}},
        {{"HOME", "/home/ann"}},
    };
    const char* expected[] = {"/state/cardroom", "/home/ann/.local/state/cardroom",
                              "/home/ann/.local/state/cardroom"};
    for (std::size_t i = 0; i < std::size(environments); ++i) {
        auto lookup = [&](std::string_view name) -> std::optional<std::string> {
            auto it = environments[i].find(std::string(name));
            return it == environments[i].end() ? std::nullopt : std::optional(it->second);
        };
        EXPECT_EQ(DataDirectory::StatePath(lookup), std::filesystem::path(expected[i])) << i;
    }
}

TEST(DataDirectory, TheCommandLinesFolderIsCreatedForTheUserAlone) {
    TempFolder folder;
    const auto chosen = folder / "nested/data";

    // Neither "nested" nor "data" exists yet, so both levels have to be created.
    ASSERT_TRUE(DataDirectory::Initialize(chosen));

    EXPECT_EQ(DataDirectory::Path(), chosen);
    // The mask drops special bits such as set-group-ID, which a new folder may inherit from its
    // parent. What remains must be 0700: full access for the owner and none for others.
    EXPECT_EQ(std::filesystem::status(chosen).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_all);
}

TEST(ApplicationEvents, PauseNoticesReportChangesOnlyAndQuitIsDeliveredOnce) {
    ApplicationEvents events;
    std::vector<bool> pauses;
    std::vector<QuitReason> quits;
    auto pauseSubscription = events.OnPause().Subscribe([&](bool paused) { pauses.push_back(paused); });
    auto quitSubscription = events.OnQuit().Subscribe([&](QuitReason reason) { quits.push_back(reason); });

    events.NotifyPause(true);  // focus lost
    events.NotifyPause(true);  // then minimised: still one pause
    events.NotifyPause(false); // back
    events.NotifyQuit(QuitReason::WindowClosed);
    // The second quit has a different reason, so the check below also proves that the first reason
    // is the one delivered.
    events.NotifyQuit(QuitReason::Requested);

    EXPECT_EQ(pauses, (std::vector<bool>{true, false}));
    EXPECT_EQ(quits, std::vector<QuitReason>{QuitReason::WindowClosed});
    EXPECT_TRUE(events.QuitRequested());
}

TEST(ApplicationEvents, ASigtermBecomesAQuitNoticeAtTheNextPoll) {
    // Signal state belongs to the process, not to the ApplicationEvents object, so it is reset at
    // both ends to keep this quit out of other tests.
    QuitSignals::ResetForTesting();
    // Must come before the raise: with the default action, SIGTERM would end the test process.
    QuitSignals::Install();
    ApplicationEvents events;
    std::vector<QuitReason> quits;
    auto subscription = events.OnQuit().Subscribe([&](QuitReason reason) { quits.push_back(reason); });

    // raise returns only after the handler has run, so the checks that follow need no waiting.
    std::raise(SIGTERM);

    EXPECT_TRUE(events.QuitRequested()) << "readable before the notice, by the frame loop's wait";
    EXPECT_TRUE(quits.empty()) << "nothing runs inside the signal handler";
    events.PollQuitSignal();
    EXPECT_EQ(quits, std::vector<QuitReason>{QuitReason::Signal});
    QuitSignals::ResetForTesting();
}
