/*
 * Tests that stored values survive reopening, damaged files, crashes and failed writes. A save
 * goes to a temporary file that then replaces the real one, and the tests break in at different
 * points of that sequence. To see what reached the disk they open a second store on the same path,
 * since the first one also holds its values in memory.
 */
#include "engine/storage/KeyValueStore.h"

#include "support/TempFolder.h"
#include "engine/storage/AtomicFile.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

using cardroom::engine::AtomicFile;
using cardroom::engine::KeyValueStore;

namespace {

void WriteRaw(const std::filesystem::path& path, const std::string& bytes) {
    // Binary mode and an unnamed stream: the bytes are written unchanged and the file is closed
    // when the statement ends.
    std::ofstream(path, std::ios::binary) << bytes;
}

std::string ReadRaw(const std::filesystem::path& path) {
    // The marker keeps a missing file apart from an empty one, which the "empty" case below
    // depends on.
    return AtomicFile::Read(path).value_or("<missing>");
}

} // namespace

TEST(KeyValueStore, ValuesSurviveReopeningTheFile) {
    TempFolder folder;
    const auto file = folder / KeyValueStore::kFileName;
    {
        KeyValueStore store(file);
        store.SetString("WebsocketAuthToken", "abc.def");
        store.SetInt("Launches", 3);
        store.SetFloat("Volume", 0.25);
        store.SetString("Gone", "x");
        // The key is written and then removed, so the reopened store proves that removals are
        // saved too.
        store.Remove("Gone");
    }
    KeyValueStore reopened(file);
    EXPECT_EQ(reopened.GetString("WebsocketAuthToken"), "abc.def");
    EXPECT_EQ(reopened.GetInt("Launches"), 3);
    EXPECT_DOUBLE_EQ(reopened.GetFloat("Volume").value_or(-1), 0.25);
    EXPECT_FALSE(reopened.HasKey("Gone"));
    EXPECT_FALSE(reopened.GetString("Launches")) << "a number does not read as a string";
    EXPECT_FALSE(std::filesystem::exists(AtomicFile::TemporaryPathFor(file)));
}

TEST(KeyValueStore, AnUnreadableFileIsKeptAsBadAndTheStoreStartsEmpty) {
    struct Case {
        const char* name;
        std::string bytes;
    };
    // The last case passes its length of 4 explicitly, because its first byte is zero and a plain
    // C string would end there.
    const Case cases[] = {
        {"truncated mid-write", R"({"WebsocketAuthToken": "abc.de)"},
        {"empty", ""},
        {"not an object", R"(["WebsocketAuthToken"])"},
        {"binary garbage", std::string("\x00\xff\xfe{", 4)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        const auto file = folder / KeyValueStore::kFileName;
        WriteRaw(file, c.bytes);

        KeyValueStore store(file);

        EXPECT_FALSE(store.HasKey("WebsocketAuthToken"));
        EXPECT_EQ(ReadRaw(KeyValueStore::BadPathFor(file)), c.bytes)
            << "the damaged file is kept for inspection";
        store.SetString("WebsocketAuthToken", "fresh");
        // A new store reads the value while the first is still open, so SetString has saved it
        // without a separate flush.
        EXPECT_EQ(KeyValueStore(file).GetString("WebsocketAuthToken"), "fresh");
    }
}

TEST(KeyValueStore, ATemporaryFileLeftByACrashIsDiscardedAndThePreviousValuesKept) {
    TempFolder folder;
    const auto file = folder / KeyValueStore::kFileName;
    KeyValueStore(file).SetString("WebsocketAuthToken", "good");
    WriteRaw(AtomicFile::TemporaryPathFor(file), R"({"WebsocketAuthToken": "half-writ)");

    KeyValueStore store(file);

    EXPECT_EQ(store.GetString("WebsocketAuthToken"), "good");
    EXPECT_FALSE(std::filesystem::exists(AtomicFile::TemporaryPathFor(file)));
    EXPECT_FALSE(std::filesystem::exists(KeyValueStore::BadPathFor(file)));
}

// GoogleTest runs suites whose name ends in DeathTest before the others, which is why this test
// has a suite of its own.
TEST(KeyValueStoreDeathTest, AProcessKilledBeforeTheRenameLeavesThePreviousValueOnDisk) {
    TempFolder folder;
    const auto file = folder / KeyValueStore::kFileName;
    KeyValueStore(file).SetString("WebsocketAuthToken", "good");

    // The child process dies with the new state fully written to the temporary file but not yet renamed.
    EXPECT_EXIT(
        {
            KeyValueStore store(file);
            store.SetBeforeReplaceForTesting([](const std::filesystem::path&) { std::_Exit(7); });
            store.SetString("WebsocketAuthToken", "new");
        },
        testing::ExitedWithCode(7), "");

    // Has to be checked before the next store is opened, because opening one discards a leftover
    // temporary file.
    ASSERT_TRUE(std::filesystem::exists(AtomicFile::TemporaryPathFor(file)))
        << "the crash left its temp file";
    KeyValueStore afterCrash(file);
    EXPECT_EQ(afterCrash.GetString("WebsocketAuthToken"), "good");
}

TEST(KeyValueStore, AFailedWriteKeepsTheValueForTheRunAndTheOldFileIntact) {
    TempFolder folder;
    const auto file = folder / KeyValueStore::kFileName;
    KeyValueStore store(file);
    store.SetString("WebsocketAuthToken", "good");
    // A folder where the temporary file would go makes the write fail at its first step.
    std::filesystem::create_directory(AtomicFile::TemporaryPathFor(file));

    store.SetString("WebsocketAuthToken", "unsaved");

    EXPECT_EQ(store.GetString("WebsocketAuthToken"), "unsaved");
    // Clears the obstacle before reopening, so the last check looks only at what the real file
    // holds.
    std::filesystem::remove(AtomicFile::TemporaryPathFor(file));
    EXPECT_EQ(KeyValueStore(file).GetString("WebsocketAuthToken"), "good");
}
