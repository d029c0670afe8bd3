/*
 * Checks that values sealed with a key kept in a file can be opened by a later store on the same
 * file, but not after a change to the value or with another key. Each test works in its own
 * temporary folder and opens stores on the file one after another, as separate runs of a program
 * would. The file's size and access mode are checked along with the values.
 */
#include "engine/keystore/SecretBoxKeyStore.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <random>

#include "support/TempFolder.h"

namespace cardroom::engine {
namespace {

class SecretBoxKeyStoreTest : public ::testing::Test {
protected:
    SecretBoxKeyStoreTest() { keyFile = directory / SecretBoxKeyStore::FileName; }

    static mode_t Mode(const std::filesystem::path& path) {
        // Zeroed so that a failed stat reports mode 0, which matches no expectation here.
        struct stat info {};
        ::stat(path.c_str(), &info);
        return info.st_mode & 0777;
    }

    // Declared first because directory takes its path from it, and members are initialized in
    // order of declaration.
    TempFolder folder{"cardroom-keys-"};
    std::filesystem::path directory = folder.Path();
    std::filesystem::path keyFile;
};

TEST_F(SecretBoxKeyStoreTest, CreatesAKeyFileOnlyTheUserCanReadAndOpensItsValuesInTheNextRun) {
    std::string stored;
    {
        SecretBoxKeyStore keys(keyFile);
        EXPECT_TRUE(keys.IsPersistent());
        stored = keys.Protect("the.secret.token");
        EXPECT_TRUE(keys.LooksProtected(stored));
        EXPECT_EQ(stored.find("the.secret.token"), std::string::npos);
        EXPECT_NE(keys.Protect("the.secret.token"), stored) << "a fresh nonce every time";
    }
    EXPECT_EQ(Mode(keyFile), 0600u);
    EXPECT_EQ(std::filesystem::file_size(keyFile), 32u);

    // The first store is gone, so only the file can carry the key over.
    SecretBoxKeyStore nextRun(keyFile);
    EXPECT_EQ(nextRun.Unprotect(stored), "the.secret.token");
}

TEST_F(SecretBoxKeyStoreTest, RefusesValuesThatWereAlteredOrMadeWithAnotherKey) {
    SecretBoxKeyStore keys(keyFile);
    SecretBoxKeyStore other(directory / "other.key");
    auto stored = keys.Protect("the.secret.token");

    auto altered = stored;
    // A character in the middle lies past the "sb1:" prefix, and choosing between A and B makes
    // sure that it really changes.
    altered[altered.size() / 2] = altered[altered.size() / 2] == 'A' ? 'B' : 'A';
    EXPECT_EQ(keys.Unprotect(altered), std::nullopt);
    EXPECT_EQ(other.Unprotect(stored), std::nullopt);
    // A prefix with nothing after it, a body that is not base64 and text without the prefix all
    // give nullopt, not an exception.
    EXPECT_EQ(keys.Unprotect("sb1:"), std::nullopt);
    EXPECT_EQ(keys.Unprotect("sb1:!!!not base64"), std::nullopt);
    EXPECT_EQ(keys.Unprotect("plain"), std::nullopt);
    EXPECT_FALSE(keys.LooksProtected("plain"));
}

TEST_F(SecretBoxKeyStoreTest, NarrowsAWideKeyFileAndReplacesADamagedOne) {
    std::string stored;
    {
        SecretBoxKeyStore keys(keyFile);
        stored = keys.Protect("x");
    }
    ::chmod(keyFile.c_str(), 0644);
    {
        SecretBoxKeyStore keys(keyFile);
        EXPECT_EQ(Mode(keyFile), 0600u);
        // Narrowing the mode keeps the key, so the earlier value still opens.
        EXPECT_EQ(keys.Unprotect(stored), "x");
    }
    // The temporary stream closes at the end of the statement, so 5 bytes instead of 32 are in the
    // file when the next store opens it. That store makes a new key, and the old value no longer
    // opens.
    std::ofstream(keyFile, std::ios::trunc) << "short";
    SecretBoxKeyStore replaced(keyFile);
    EXPECT_TRUE(replaced.IsPersistent());
    EXPECT_EQ(std::filesystem::file_size(keyFile), 32u);
    EXPECT_EQ(Mode(keyFile), 0600u);
    EXPECT_EQ(replaced.Unprotect(stored), std::nullopt);
}

} // namespace
} // namespace cardroom::engine
