#include "engine/log/Log.h"
#include "engine/storage/AtomicFile.h"
#include "session/SignInDataMapper.h"

#include "unit/session/SessionFixtures.h"

#include <gtest/gtest.h>

#include <fstream>

namespace cardroom::session {
namespace {

using test::DataFolder;

std::string ReadFile(const std::filesystem::path& path) {
    return engine::AtomicFile::Read(path).value_or("<missing>");
}

void WriteFile(const std::filesystem::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

TEST(SignInDataMapper, AMissingFileIsCreatedWithAFreshRecordAndSaidSoInTheLog) {
    DataFolder data;
    engine::LogCapture log;

    auto mapper = data.MakeMapper();

    const std::string fresh = R"({"isSignedIn":false,"signInType":0,"accessToken":null,"userId":null,)"
                              R"("date":"0001-01-01T00:00:00.0000000+00:00","name":null,"imageUrl":null})";
    EXPECT_EQ(ReadFile(data.SignInFile()), fresh);
    EXPECT_TRUE(log.Contains("Created Data File\n" + fresh));
    ASSERT_TRUE(mapper->LoadData());
    EXPECT_EQ(mapper->Data(), SignInData{});
    EXPECT_TRUE(std::isinf(mapper->Data().date.DaysUntil(data.clock.now)));
}

TEST(SignInDataMapper, AnExistingFileIsNeverRewrittenBeforeItIsLoaded) {
    DataFolder data;
    const std::string stored = R"({"isSignedIn":true,"signInType":3,"accessToken":"plain-google-token",)"
                               R"("userId":"g-1","date":"2026-12-01T09:15:00.0000000+03:00","name":"Ada",)"
                               R"("imageUrl":"https://pictures.test/ada.png"})";
    WriteFile(data.SignInFile(), stored);
    engine::LogCapture log;

    auto mapper = data.MakeMapper();

    EXPECT_FALSE(mapper->HasData());
    EXPECT_TRUE(log.Contains("File Exists: " + data.SignInFile().string()));
    EXPECT_EQ(ReadFile(data.SignInFile()), stored);
    ASSERT_TRUE(mapper->LoadData());
    const SignedInEventArgs args = mapper->Data().ToSignedInEventArgs();
    EXPECT_EQ(args, (SignedInEventArgs{SignInType::Google, "plain-google-token", "Ada", "g-1",
                                       "https://pictures.test/ada.png"}))
        << "a plain token is accepted";
    EXPECT_EQ(mapper->Data().date.moment->ToIso8601(), "2026-12-01T09:15:00.0000000+03:00");
}

TEST(SignInDataMapper, TheTokenIsStoredProtectedAndReadBackPlain) {
    DataFolder data;
    auto mapper = data.MakeMapper();
    mapper->Data().isSignedIn = true;
    mapper->Data().signInType = SignInType::Facebook;
    mapper->Data().accessToken = "EAAsecretfacebooktoken";
    mapper->Data().date.moment = data.clock.now;

    ASSERT_TRUE(mapper->SaveData());

    const std::string text = ReadFile(data.SignInFile());
    EXPECT_EQ(text.find("EAAsecretfacebooktoken"), std::string::npos) << text;
    EXPECT_NE(text.find(R"("accessToken":"sb1:)"), std::string::npos) << text;
    EXPECT_NE(text.find(R"("date":"2026-12-23T10:00:00.0000000+03:00")"), std::string::npos) << text;
    auto reader = data.MakeMapper();
    ASSERT_TRUE(reader->LoadData());
    EXPECT_EQ(reader->Data().accessToken, "EAAsecretfacebooktoken");
    EXPECT_EQ(reader->Data().date.moment, data.clock.now);
}

TEST(SignInDataMapper, ACorruptFileIsKeptAsideAndTheRunStartsAsAFirstRun) {
    const std::vector<std::string> corrupt = {"{\"isSignedIn\":tru", R"({"isSignedIn":"yes"})",
                                              R"({"date":"yesterday"})", "[1,2]", ""};
    for (const auto& text : corrupt) {
        DataFolder data;
        WriteFile(data.SignInFile(), text);
        auto mapper = data.MakeMapper();
        engine::LogCapture log;

        EXPECT_FALSE(mapper->LoadData()) << text;

        EXPECT_EQ(mapper->Data(), SignInData{}) << text;
        EXPECT_EQ(ReadFile(data.folder / "SignInData.json.bad"), text);
        EXPECT_EQ(ReadFile(data.SignInFile()).find("\"isSignedIn\":false"), 1u)
            << "a fresh record replaces it";
        EXPECT_TRUE(log.Contains("cannot be decoded")) << text;
        EXPECT_TRUE(log.Contains("starting as a first run")) << text;
    }
}

TEST(SignInDataMapper, ATokenThatCannotBeOpenedIsDroppedAndTheRestKept) {
    DataFolder data;
    WriteFile(data.SignInFile(), R"({"isSignedIn":true,"signInType":1,"accessToken":"sb1:AAAAbroken",)"
                                 R"("userId":"f-1","date":"2026-12-01T09:15:00+03:00","name":"Ada"})");
    auto mapper = data.MakeMapper();
    engine::LogCapture log;

    ASSERT_TRUE(mapper->LoadData());

    EXPECT_FALSE(mapper->Data().accessToken.has_value());
    EXPECT_TRUE(mapper->Data().isSignedIn);
    EXPECT_EQ(mapper->Data().userId, "f-1");
    EXPECT_TRUE(log.Contains("cannot be opened"));
}

} // namespace
} // namespace cardroom::session
