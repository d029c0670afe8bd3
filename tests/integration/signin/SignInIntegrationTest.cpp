/*
 * Plays one player's sign-in through three launches of the application against one local match
 * server. The launches share the data directory, the server's state and userId, and each lives in
 * its own block so that its client is destroyed before the next one starts. The first goes through
 * the language and login screens, the second reaches the lobby from the stored sign-in and takes a
 * seat, and the third must open directly in the match. The order matters, since each launch relies
 * on what the one before it left behind.
 */
#include "app/Application.h"
#include "engine/di/Context.h"
#include "engine/storage/AtomicFile.h"
#include "shell/SceneType.h"
#include "net/NetworkService.h"
#include "net/bodies/FindRoomBody.h"
#include "net/bodies/JoinRoomBody.h"
#include "session/IProfileModel.h"
#include "session/SignInDataMapper.h"
#include "session/ui/SignInCoordinator.h"
#include "ui/LayerContainer.h"

#include "support/AppClientRun.h"

#include <gtest/gtest.h>

#include <string>

namespace cardroom::session {
namespace {

class SignInAgainstTheLocalServer : public tests::AgainstTheLocalServer {};

// The sign-in's editor player.
class ClientRun : public tests::AppClientRun {
public:
    ClientRun(const tests::MatchServer& server, const std::filesystem::path& dataDirectory)
        : AppClientRun(server, dataDirectory, "EAAintegrationdevelopmenttoken") {}
};

TEST_F(SignInAgainstTheLocalServer,
       AColdStartGoesThroughTheScreensAndALaterStartStraightToTheLobbyOrTheMatch) {
    // Read straight from disk, so the checks cover what the next launch will find and not what
    // this one holds in memory.
    const auto signInFile = data / SignInDataMapper::FILE_NAME;
    std::string userId;
    {
        ClientRun run(server, data.Path());
        ASSERT_TRUE(run.application->Start());
        bool socketAuthenticated = false;
        auto authenticated = run.App().Resolve<net::NetworkService>().OnSocketAuthenticated(
            [&] { socketAuthenticated = true; });

        ASSERT_TRUE(run.RunUntil([&] { return run.ShownScreen("LanguageSelectionScreen") != nullptr; }))
            << "scene " << run.ActiveScene();
        // A missing file reads as an empty string, in which find gives npos and not 0, so the
        // check fails. Comparing with 0 pins the beginning of the file and leaves the rest free.
        const std::string fresh = engine::AtomicFile::Read(signInFile).value_or("");
        EXPECT_EQ(fresh.find(R"({"isSignedIn":false,"signInType":0,"accessToken":null)"), 0u) << fresh;

        ASSERT_TRUE(run.TapLoading("LanguageSelectionScreen", "English"));
        ASSERT_TRUE(run.RunUntil([&] { return run.ShownScreen("LoginScreen(Android)") != nullptr; }));
        ASSERT_TRUE(run.TapLoading("LoginScreen(Android)", "Editor"));

        ASSERT_TRUE(run.RunUntil([&] { return run.ActiveScene() == shell::SceneNames::LOBBY; }))
            << "scene " << run.ActiveScene() << "\n"
            << server.Log();
        EXPECT_TRUE(socketAuthenticated) << "the realtime channel authenticated before the welcome";
        userId = run.App().Resolve<IProfileModel>().UserId();
        EXPECT_FALSE(userId.empty());
        const std::string stored = engine::AtomicFile::Read(signInFile).value_or("");
        EXPECT_EQ(stored.find(R"({"isSignedIn":true,"signInType":0,"accessToken":"sb1:)"), 0u) << stored;
    }
    {
        ClientRun run(server, data.Path());
        ASSERT_TRUE(run.application->Start());
        bool sawScreens = false;
        ASSERT_TRUE(run.RunUntil([&] {
            // Remembered across polls, because a screen could appear and be gone again before the
            // lobby is the active scene.
            sawScreens = sawScreens || run.ShownScreen("LanguageSelectionScreen") != nullptr ||
                         run.ShownScreen("LoginScreen(Android)") != nullptr;
            return run.ActiveScene() == shell::SceneNames::LOBBY;
        })) << "scene "
            << run.ActiveScene();
        EXPECT_FALSE(sawScreens) << "a stored sign-in needs no screens";
        EXPECT_EQ(run.App().Resolve<IProfileModel>().UserId(), userId) << "the same player again";

        // A seat at a table: the server deals with bots and the match runs on.
        auto& network = run.App().Resolve<net::NetworkService>();
        network.SendMessageUserChannel(net::FindRoomBody(userId, "small"));
        // The seat has to be confirmed before this block ends, because the third launch expects a
        // running match.
        ASSERT_TRUE(run.RunUntil([&] {
            return network.EventStreamOf(net::WebsocketHandlingEvents::JoinRoom).Value() != nullptr;
        })) << server.Log();
    }
    {
        ClientRun run(server, data.Path());
        ASSERT_TRUE(run.application->Start());
        ASSERT_TRUE(run.RunUntil([&] { return run.ActiveScene() == shell::SceneNames::GAMEPLAY; }))
            << "scene " << run.ActiveScene();
        EXPECT_EQ(run.App().Resolve<IProfileModel>().UserId(), userId);
    }
}

} // namespace
} // namespace cardroom::session
