#include "server/storage/GameStore.h"

#include <gtest/gtest.h>

using namespace cardroom::server::storage;

TEST(GameStore, ASchemaIsCreatedOnAFreshDatabase) {
    Database db(":memory:");
    GameStore store(db);
    EXPECT_EQ(store.UserCount(), 0);
}
