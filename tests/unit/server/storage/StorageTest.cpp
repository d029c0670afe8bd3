#include "server/storage/GameStore.h"
#include "server/storage/WalCheckpointer.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <thread>

using namespace cardroom::server::storage;

TEST(GameStore, ASchemaIsCreatedOnAFreshDatabase) {
    Database db(":memory:");
    GameStore store(db);
    EXPECT_EQ(store.UserCount(), 0);
}

TEST(WalCheckpointer, TheLogReachesTheDatabaseFileFromItsOwnThreadWhileTheGameWrites) {
    TempFolder folder{"cardroom-checkpoint-"};
    const auto path = (folder.Path() / "game.db").string();
    {
        Database db(path);
        GameStore store(db);
        WalCheckpointer checkpointer(db, std::chrono::milliseconds(5));
        const auto fileBefore = std::filesystem::file_size(path);
        for (int i = 0; i < 300; ++i) {
            User user;
            user.id = "user" + std::to_string(i);
            user.zone = "fb";
            user.externalId = user.id;
            user.name = std::string(200, 'n');
            store.CreateUser(user);
            ASSERT_TRUE(store.ChangeCurrency(user.id, Currency::Gold, 100, "start", "", 0));
        }
        // The game's connection never checkpoints by itself now; the file grows only by the other thread.
        const int seen = checkpointer.Completed();
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (checkpointer.Completed() < seen + 2 && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        EXPECT_GT(std::filesystem::file_size(path), fileBefore);
        EXPECT_EQ(store.UserCount(), 300);
        EXPECT_EQ(store.SumOfLedger().gold, store.SumOfBalances().gold);
    }
    Database reopened(path);
    GameStore store(reopened);
    EXPECT_EQ(store.UserCount(), 300);
}
