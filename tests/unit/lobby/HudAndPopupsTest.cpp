/*
 * Drives the lobby's HUD, settings popup and profile popup through their controllers and checks
 * what a player would see, hear and send. A test calls Begin first to set up the user and the
 * models, then opens a controller, changes a model value or taps a node by its path, and lets
 * frames or time pass before it reads the views. The models, the recorded sounds and the recorded
 * requests are shared through the fixture, so checks on them compare with a count taken before the
 * tap or clear the list first.
 */
#include "engine/canvas/Button.h"
#include "engine/canvas/Text.h"
#include "lobby/hud/HudController.h"
#include "lobby/profile/ProfilePopupController.h"
#include "lobby/settings/SettingsController.h"
#include "unit/lobby/LobbyScreensFixture.h"

#include <cmath>

namespace cardroom::lobby::test {
namespace {

using ui::ViewType;

// The views are looked up anew at each call and used without a null check, so the window has to be
// open before its accessor is called.
class HudAndPopups : public LobbyScreensFixture {
protected:
    HudView& Hud() { return *Find(ViewType::Hud, "Hud")->GetComponent<HudView>(); }
    SettingsPopup& Settings() {
        return *Find(ViewType::Popup, "SettingsPopup")->GetComponent<SettingsPopup>();
    }
    ProfilePopup& Profile() { return *Find(ViewType::Popup, "ProfilePopup")->GetComponent<ProfilePopup>(); }
    std::string TextOf(ViewType layer, const std::string& path) {
        return Find(layer, path)->GetComponent<engine::Text>()->GetText();
    }
};

TEST_F(HudAndPopups, TheHudShowsEveryCurrencyGroupedByThousandsAndCountsToANewValue) {
    Begin();
    Open<HudController>();
    EXPECT_EQ(TextOf(ViewType::Hud, "Hud/Bar/Gold/Amount"), "1 000") << "the first value is shown at once";
    EXPECT_FALSE(Hud().Counter(HudCurrency::Gold).IsCounting());
    struct Case {
        int value;
        const char* shown;
    };
    // The three currencies get the same number, so one expected text serves them all. A second is
    // enough for the count to end; the spaces group digits from the right, as in 1 234 567.
    for (const Case& c : {Case{0, "0"}, Case{1000, "1 000"}, Case{1234567, "1 234 567"}}) {
        profile.Gold().SetValue(c.value);
        profile.Silver().SetValue(c.value);
        profile.Crystal().SetValue(c.value);
        RunFor(1.0);
        for (const char* currency : {"Gold", "Silver", "Crystal"}) {
            EXPECT_EQ(TextOf(ViewType::Hud, std::string("Hud/Bar/") + currency + "/Amount"), c.shown)
                << currency;
        }
    }
    // The count now runs down from 1234567, so after ten frames the number shown has to lie
    // strictly between the two values.
    profile.Gold().SetValue(2000);
    RunFrames(10);
    EXPECT_TRUE(Hud().Counter(HudCurrency::Gold).IsCounting());
    const int between = Hud().Counter(HudCurrency::Gold).ShownValue();
    EXPECT_GT(between, 2000);
    EXPECT_LT(between, 1234567) << "a jump is counted, not shown at once";
    RunFor(1.0);
    EXPECT_EQ(TextOf(ViewType::Hud, "Hud/Bar/Gold/Amount"), "2 000");
}

TEST_F(HudAndPopups, TheHudFillsTheExperienceBarAndStoresTheIconPositionsOnlyOnceItHasSlidIn) {
    Begin();
    // Zero stands for "not stored yet", which is what the later checks tell apart from a real
    // position.
    EXPECT_EQ(inGame.GoldsPosition(), glm::vec3(0.0f));
    // The window is opened directly, which leaves it to the test how many frames pass: three are
    // too few for the slide to end.
    windows->Open<HudController>();
    RunFrames(3);
    EXPECT_EQ(inGame.GoldsPosition(), glm::vec3(0.0f)) << "not while the HUD slides in";
    RunFor(1.0);
    EXPECT_NE(inGame.GoldsPosition(), glm::vec3(0.0f));
    EXPECT_NE(inGame.GoldsPosition(), inGame.CrystalsPosition());
    EXPECT_GT(inGame.GoldsPosition().y, 0.0f) << "the HUD is at the top of the screen";
    EXPECT_FLOAT_EQ(Hud().XpProgress(), 0.25f) << "xp 50 of 200";
    // 500 of 200 would be 2.5, and the bar must stop at full. No frame is run between, so the bar
    // follows the value at once.
    profile.Xp().SetValue(500);
    EXPECT_FLOAT_EQ(Hud().XpProgress(), 1.0f);
    EXPECT_EQ(Hud().UserIdText(), "USER ID: u-42");
    EXPECT_EQ(Hud().LevelText(), "3");
    EXPECT_FALSE(Hud().WheelButton()->Interactable()) << "no wheel data, no spin";
}

TEST_F(HudAndPopups, WithoutALobbyTheHudKeepsHomeOffAndStillOpensTheProfile) {
    Begin(3, 1000, 100, ROOMS, false);
    Open<HudController>();
    EXPECT_FALSE(Hud().HomeButton()->Interactable());
    // Home is tapped although it is switched off, and the profile must still open after a tap that
    // led nowhere.
    Tap(ViewType::Hud, "Hud/Bar/Home");
    Tap(ViewType::Hud, "Hud/Bar/Profile");
    RunFor(1.0);
    EXPECT_TRUE(IsShown(ViewType::Popup, "ProfilePopup"));
    EXPECT_EQ(sound.calls.front(), "PlayButtonTapSound");
}

TEST_F(HudAndPopups, TheSettingsOpenAsTheModelSaysAndEachFlipPlaysThenSendsThenChangesTheModel) {
    Begin();
    Open<SettingsController>();
    // Setting the switches to the model's values must not count as flipping them, or opening would
    // play switch sounds and send requests. The sound of the popup itself is allowed.
    EXPECT_TRUE(sound.calls.empty() || sound.calls == std::vector<std::string>{"PlayShowPopup"})
        << "opening is silent";
    EXPECT_TRUE(Requests("updateSettings").empty());
    EXPECT_TRUE(Settings().SoundEffects().IsOn());
    EXPECT_FALSE(Settings().Music().IsOn());
    EXPECT_TRUE(Settings().Messages().IsOn());

    struct Case {
        const char* row;
        const char* setting;
        // A reference, so the loop watches and reads the model's own property and not a copy.
        engine::ReactiveProperty<bool>& value;
    };
    for (const Case& c :
         {Case{"Sound", "sound", settingsModel.SoundEffects()}, Case{"Music", "music", settingsModel.Music()},
          Case{"Vibration", "vibration", settingsModel.Vibration()},
          Case{"Messages", "messages", settingsModel.Messages()}}) {
        SCOPED_TRACE(c.setting);
        const bool was = c.value.Value();
        sound.calls.clear();
        const auto before = Requests("updateSettings").size();
        // The sound list was just cleared, so finding it filled when the value changes proves that
        // the sound came first. A call with the unchanged value is ignored.
        bool modelChangedAfterSound = false;
        auto watch = c.value.Subscribe([&](bool now) {
            if (now != was) {
                modelChangedAfterSound = !sound.calls.empty();
            }
        });
        Tap(ViewType::Popup, std::string("SettingsPopup/Panel/") + c.row + "/Switch");
        EXPECT_EQ(sound.calls, (std::vector<std::string>{was ? "PlaySettingsOffSound" : "PlaySettingsOnSound"}));
        const auto requests = Requests("updateSettings");
        ASSERT_EQ(requests.size(), before + 1);
        // The whole text is compared, key order included. Sound starts switched on, so its request
        // is {"userId":"u-42","setting":"sound","value":false}.
        EXPECT_EQ(requests.back().dump(), std::string(R"({"userId":"u-42","setting":")") + c.setting +
                                              R"(","value":)" + (was ? "false" : "true") + "}");
        EXPECT_EQ(c.value.Value(), !was);
        EXPECT_TRUE(modelChangedAfterSound);
    }
}

TEST_F(HudAndPopups, TheLanguageSwitchSendsTheOtherLanguageAndEveryOpenViewFollowsIt) {
    Begin();
    Open<HudController>();
    Open<SettingsController>();
    EXPECT_EQ(Settings().GetLanguageSetting().LanguageText(), "English");
    EXPECT_EQ(TextOf(ViewType::Popup, "SettingsPopup/Panel/Header/Title"), "Settings");
    // With two languages either arrow leads to the other one: Right goes to Russian here, and Left
    // back to English.
    for (const char* arrow : {"Right", "Left"}) {
        SCOPED_TRACE(arrow);
        const bool toRussian = settingsModel.Language().Value() == session::LocalizationLanguage::English;
        Tap(ViewType::Popup, std::string("SettingsPopup/Panel/Language/") + arrow);
        // The text table may arrive some frames after the tap, so the test waits for it, up to
        // five seconds, and then gives the open views three frames to follow.
        ASSERT_TRUE(loop.RunUntil([] { return LocalizationController::HasTable(); }, engine::Seconds(5)));
        RunFrames(3);
        EXPECT_EQ(settingsModel.Language().Value(), toRussian ? session::LocalizationLanguage::Russian
                                                              : session::LocalizationLanguage::English);
        EXPECT_EQ(Requests("updateSettings").back().value("value", ""), toRussian ? "ru" : "en");
        EXPECT_EQ(TextOf(ViewType::Popup, "SettingsPopup/Panel/Header/Title"),
                  toRussian ? "Настройки" : "Settings");
        EXPECT_EQ(Hud().UserIdText(), toRussian ? "ID ИГРОКА: u-42" : "USER ID: u-42");
        EXPECT_EQ(Settings().GetLanguageSetting().LanguageText(), toRussian ? "Русский" : "English");
    }
}

TEST_F(HudAndPopups, TheCardFacesAreKeptOnThisDeviceOnly) {
    Begin();
    Open<SettingsController>();
    const auto before = Requests("updateSettings").size();
    Tap(ViewType::Popup, "SettingsPopup/Panel/DeckFaces/Switch");
    EXPECT_EQ(deckFaces.Face().Value(), DeckFace::FourColours);
    EXPECT_EQ(Requests("updateSettings").size(), before);
    // A second setting object built on the same store stands in for the next start: it can know
    // the choice only if the tap wrote it there.
    EXPECT_EQ(DeckFaceSetting(clientStore).Face().Value(), DeckFace::FourColours)
        << "read back at the next start";
    EXPECT_STREQ(DeckFaceSetting::CardDataKey(DeckFace::FourColours), "CardData4");
    EXPECT_EQ(DeckFaceSetting::FaceSpriteKey(DeckFace::TwoColours, "AS"), "Cards/AS");
}

TEST_F(HudAndPopups, TheTestGoldButtonIsThereInDevelopmentBuildsOnly) {
    Begin();
    for (bool development : {true, false}) {
        log::Lumbermill::SetDebugBuild(development);
        // The popup is made anew for each value, after the flag is set, because the button's state
        // is checked as it comes from the catalogue, with no controller opened.
        engine::Node* popup = catalogue.InstantiateNow("SettingsPopup", {});
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(popup->Find("Panel/GetCoins")->ActiveSelf(), development);
        popup->Destroy();
    }
    // The flag is static and outlives this test, so it is left off for those that follow.
    log::Lumbermill::SetDebugBuild(false);
}

TEST_F(HudAndPopups, TheProfileShowsTheWinRateInWholePercentAndTheLevelProgressClamped) {
    struct Case {
        float winRate;
        int percent;
        int xp;
        int edge;
        float width;
    };
    Begin();
    // 0.125 is 12.5 percent and is cut to 12, not rounded up. 50 of 200 fills a quarter of the 950
    // wide bar, 237.5; 300 of 200 stops at 950; and an edge of 0 gives an empty bar instead of a
    // division by zero.
    for (const Case& c :
         {Case{0.5f, 50, 50, 200, 237.5f}, Case{0.125f, 12, 300, 200, 950.0f}, Case{0.0f, 0, 0, 0, 0.0f}}) {
        SCOPED_TRACE(c.winRate);
        EXPECT_EQ(ProfilePopupController::WinsPercent(c.winRate), c.percent);
        // The values are set before the popup opens, and it is closed and given a second to leave,
        // so each case is read from a newly opened popup.
        profile.Xp().SetValue(c.xp);
        profile.Edge().SetValue(c.edge);
        Open<ProfilePopupController>();
        EXPECT_FLOAT_EQ(Profile().ProgressWidth(), c.width);
        windows->Close(ViewType::Popup);
        RunFor(1.0);
    }
    Open<ProfilePopupController>();
    // The number sits between markup tags in the text, so it is searched for with the angle
    // brackets around it; a bare 50 could also match part of another number.
    EXPECT_NE(Profile().WinsPercentText().find(">50<"), std::string::npos) << Profile().WinsPercentText();
    EXPECT_FLOAT_EQ(Profile().WinSpectreFillAmount(), 0.5f);
    EXPECT_EQ(TextOf(ViewType::Popup, "ProfilePopup/Panel/Name"), "Ada");
    EXPECT_EQ(TextOf(ViewType::Popup, "ProfilePopup/Panel/Id"), "ID: u-42");
    EXPECT_EQ(TextOf(ViewType::Popup, "ProfilePopup/Panel/Played/Value"), "10");
    Tap(ViewType::Popup, "ProfilePopup/Panel/Close");
    RunFor(1.0);
    EXPECT_FALSE(IsShown(ViewType::Popup, "ProfilePopup"));
}

} // namespace
} // namespace cardroom::lobby::test
