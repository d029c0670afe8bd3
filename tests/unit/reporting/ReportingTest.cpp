/*
 * Checks the reporting classes by what they record: the logger's event history, the crash
 * reporter's started flag and the push settings left after start-up. The logger belongs to its own
 * test, but the other two are reached through static calls, so the order of steps matters there.
 */
#include <gtest/gtest.h>

#include "reporting/AnalyticsEventLogger.h"
#include "reporting/CrashReporter.h"
#include "reporting/PushNotifications.h"

namespace cardroom::reporting {
namespace {

TEST(AnalyticsEventLoggerTest, ThePlayersIdNamesTheEventAndTheActionIsItsParameter) {
    std::string userId;
    // The id is read when an event is logged, not at construction: the first name ends after
    // "UserId ", the second carries the u-1001 set in between.
    AnalyticsEventLogger logger([&userId] { return userId; });
    logger.LogEvent("Rewarded Ad", std::string("Watch")); // before sign-in
    userId = "u-1001";
    logger.LogEvent("small game", std::string("Click"));
    logger.LogEvent("Level", std::int32_t{7});

    ASSERT_EQ(logger.History().size(), 3u);
    EXPECT_EQ(logger.History()[0].name, "UserId ");
    EXPECT_EQ(logger.History()[1].name, "UserId u-1001");
    EXPECT_EQ(logger.History()[1].parameter, "small game");
    EXPECT_EQ(std::get<std::string>(logger.History()[1].value), "Click");
    EXPECT_EQ(std::get<std::int32_t>(logger.History()[2].value), 7);
}

TEST(PlatformReportingTest, TheCrashReporterStartsOnAnAvailableStatusAndPushNeverPromptsOrOpensLinks) {
    // The failing status must come first, because after the default Start the flag is true and
    // could no longer show that a missing dependency prevents starting.
    CrashReporter::Start(
        [](auto onChecked) { onChecked(CrashReporter::DependencyStatus::UnavailableMissing); });
    EXPECT_FALSE(CrashReporter::IsStarted());
    CrashReporter::Start();
    EXPECT_TRUE(CrashReporter::IsStarted());

    PushNotifications::Start("00000000-0000-0000-0000-000000000000");
    const auto& push = PushNotifications::Current();
    EXPECT_TRUE(push.initialised);
    EXPECT_EQ(push.logLevel, PushNotifications::LogLevel::Verbose);
    EXPECT_EQ(push.visualLogLevel, PushNotifications::LogLevel::None);
    EXPECT_FALSE(push.settings.at("kOSSettingsAutoPrompt"));
    EXPECT_FALSE(push.settings.at("kOSSettingsInAppLaunchURL"));
    EXPECT_EQ(push.inFocusDisplay, PushNotifications::InFocusDisplay::Notification);
}

} // namespace
} // namespace cardroom::reporting
