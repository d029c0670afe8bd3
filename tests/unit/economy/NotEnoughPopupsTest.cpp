/*
 * Checks the pop-ups that tell a player gold, silver or crystals are short, from their cause in
 * the lobby to where their buttons lead. The first test reaches them through the lobby, by a
 * server refusal or a tap on the bonus game; later ones open them directly through windows. Their
 * buttons set the active tab in the shared store model and open the store panel, so the tests
 * watch the pop-up, the panel and the model together. The HUD's own ways into the store are
 * covered too. Tests that loop over cases put the windows back after each pass, because the next
 * pass uses the same lobby.
 */
#include "economy/notenough/NotEnoughPopupControllers.h"
#include "engine/canvas/Button.h"
#include "engine/canvas/Text.h"
#include "lobby/hud/HudController.h"
#include "lobby/screen/LobbyController.h"
#include "unit/economy/StoreFixture.h"

namespace cardroom::economy::test {
namespace {

using session::LocalizationLanguage;
using ui::ViewType;

// The lobby scene with the economy's bindings in place of the plain messages.
class NotEnoughPopups_ : public StoreFixture {
protected:
    // Hides the base version so that every test here starts with FillStore already done.
    void OpenLobby(int gold = 1000, int silver = 100) {
        StoreFixture::OpenLobby(gold, silver);
        FillStore();
    }
    // Taps a bare screen point, for presses that should land on no node of the pop-up, and runs
    // three frames so the press is handled.
    void TapAt(glm::vec2 point) {
        backend.InjectTap(point);
        RunFrames(3);
    }
    // A missing node or one without a Text gives an empty string, so the comparison with a title
    // fails instead of crashing.
    std::string TextOf(const std::string& path) {
        engine::Node* node = Find(ViewType::Popup, path);
        return node != nullptr && node->GetComponent<engine::Text>() ? node->GetComponent<engine::Text>()->GetText() : "";
    }
    // Only the message number varies. In the cases below 1 means too little gold, and 2 stands for
    // some other reason.
    std::string AllowPlayRefusal(int message) {
        return R"({"event":21,"allowPlay":false,"roomType":"medium","message":)" + std::to_string(message) + "}";
    }
};

TEST_F(NotEnoughPopups_, EachPopUpOpensFromItsCause) {
    struct Case {
        const char* cause;
        int message;  // the server's refusal of a plain game; 0: the bonus game is tapped instead
        int silver;
        const char* shown;  // "": no pop-up
        const char* title;
    };
    const Case cases[] = {
        {"the server refuses for lack of gold", 1, 100, "NotEnoughGoldsPopup", "Not enough gold"},
        {"the server refuses for another reason", 2, 100, "", ""},
        {"too little silver for the bonus game", 0, 49, "NotEnoughSilversPopup", "Not enough silver"},
    };
    OpenLobby();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cause);
        profile.Silver().SetValue(c.silver);
        // A plain game is refused by the server: type and size are chosen first, then the refusal
        // arrives. The bonus game is refused on the tap itself, with no server message needed.
        if (c.message != 0) {
            Tap(ViewType::Screen, "LobbyScreen/Strip/GameTypePanel/Game");
            RunFor(1.0);
            Tap(ViewType::Screen, "LobbyScreen/Strip/GameSizePanel/Size1");
            Receive(AllowPlayRefusal(c.message));
        } else {
            Tap(ViewType::Screen, "LobbyScreen/Strip/GameTypePanel/Bonus");
        }
        RunFor(1.0);
        // All three pop-ups are checked in each case, so the refusal for another reason must leave
        // even MessagePopup hidden.
        for (const char* popup : {"NotEnoughGoldsPopup", "NotEnoughSilversPopup", "MessagePopup"}) {
            EXPECT_EQ(IsShown(ViewType::Popup, popup), std::string(popup) == c.shown) << popup;
        }
        // True when the expected name is not the empty string, that is, when there is a title to
        // read and a pop-up to close.
        if (*c.shown != 0) {
            EXPECT_EQ(TextOf(std::string(c.shown) + "/Panel/Header/Title"), c.title);
            windows->Close(ViewType::Popup);
            RunFor(1.0);
        }
        // Choosing a plain game moved the lobby on from the game types. Home brings them back, so
        // that the next pass can tap its button.
        if (c.message != 0) {
            Tap(ViewType::Hud, "Hud/Bar/Home");
            RunFor(1.0);
        }
    }
}

TEST_F(NotEnoughPopups_, EachButtonAndEachPressOutsideDoesWhatItsPopUpSays) {
    enum class Popup { Gold, Silver, Crystal };
    struct Case {
        Popup popup;
        const char* press;  // a node of the pop-up, or "outside" (the screen's corner)
        bool closes;
        bool opensStore;
        // When the store is not opened, this is the tab set before the press, which has to remain.
        StoreTabType tab;  // the store's tab afterwards
    };
    const Case cases[] = {
        {Popup::Gold, "Panel/Buy", true, true, StoreTabType::Gold},
        {Popup::Gold, "Panel/Earn", true, true, StoreTabType::Free},
        {Popup::Gold, "outside", true, false, StoreTabType::Crystal},
        {Popup::Gold, "Panel/Text", false, false, StoreTabType::Crystal},
        {Popup::Silver, "outside", false, false, StoreTabType::Crystal},
        {Popup::Silver, "Panel/Ok", true, false, StoreTabType::Crystal},
        {Popup::Crystal, "Panel/Buy", true, true, StoreTabType::Crystal},
        {Popup::Crystal, "outside", true, false, StoreTabType::Gold},
        {Popup::Crystal, "Panel/Picture", false, false, StoreTabType::Gold},
    };
    OpenLobby();
    for (const Case& c : cases) {
        const char* name = c.popup == Popup::Gold     ? "NotEnoughGoldsPopup"
                           : c.popup == Popup::Silver ? "NotEnoughSilversPopup"
                                                      : "NotEnoughCrystalsPopup";
        SCOPED_TRACE(std::string(name) + " " + c.press);
        // A tab other than the expected one, to see the press set it.
        store.SetActiveTabType(c.tab == StoreTabType::Crystal ? StoreTabType::Gold : StoreTabType::Crystal);
        // A press that opens no store must leave the tab alone, so here the model starts on the
        // expected tab. For Panel/Earn, which opens the store, it starts on Crystal and must end
        // on Free; for a press outside the silver pop-up it starts on Crystal and must still be
        // there.
        if (!c.opensStore) {
            store.SetActiveTabType(c.tab);
        }
        switch (c.popup) {
        case Popup::Gold: windows->Open<NotEnoughGoldPopupController>(); break;
        case Popup::Silver: windows->Open<NotEnoughSilversPopupController>(); break;
        case Popup::Crystal: windows->Open<NotEnoughCrystalPopupController>(); break;
        }
        RunFor(1.0);
        // Without the pop-up on screen the press would prove nothing, so the test stops here.
        ASSERT_TRUE(IsShown(ViewType::Popup, name));
        if (std::string(c.press) == "outside") {
            TapAt({20, 20});
        } else {
            Tap(ViewType::Popup, std::string(name) + "/" + c.press);
        }
        // Time for the pop-up to close and the store to open before both are checked.
        RunFor(1.5);
        EXPECT_EQ(IsShown(ViewType::Popup, name), !c.closes);
        EXPECT_EQ(IsShown(ViewType::Panel, "StorePanel"), c.opensStore);
        EXPECT_EQ(store.IsStoreOpen().Value(), c.opensStore);
        EXPECT_EQ(store.ActiveTabType(), c.tab);
        // Closing the panel must also reset the model's open flag, and it leaves the next case
        // without a store on screen.
        if (c.opensStore) {
            EXPECT_EQ(ShownTab(), c.tab);
            windows->Close(ViewType::Panel);
            RunFor(1.5);
            EXPECT_FALSE(store.IsStoreOpen().Value());
        }
        // A pop-up that ignored the press is still open and has to be closed by hand before the
        // next case opens its own.
        if (!c.closes) {
            windows->Close(ViewType::Popup);
            RunFor(1.0);
        }
    }
}

TEST_F(NotEnoughPopups_, PressesWhileThePopUpClosesDoNothing) {
    OpenLobby();
    windows->Open<NotEnoughGoldPopupController>();
    RunFor(1.0);
    // The short taps leave the pop-up still closing when Earn and the corner are pressed. Only Buy
    // may count: a press on Earn that got through would leave the tab on Free instead of Gold.
    Tap(ViewType::Popup, "NotEnoughGoldsPopup/Panel/Buy", 1);
    Tap(ViewType::Popup, "NotEnoughGoldsPopup/Panel/Earn", 1);
    TapAt({20, 20});
    RunFor(1.5);
    EXPECT_FALSE(IsShown(ViewType::Popup, "NotEnoughGoldsPopup"));
    EXPECT_EQ(store.ActiveTabType(), StoreTabType::Gold);
    EXPECT_TRUE(store.IsStoreOpen().Value());
    // The store stays open: the press outside belonged to the closing pop-up.
    EXPECT_TRUE(IsShown(ViewType::Panel, "StorePanel"));
}

// The chosen tab is held in the store model and not in the panel, so it outlives the close. The
// toggles must agree with it when the panel opens again: Free lit, Golds not.
TEST_F(NotEnoughPopups_, AStoreTabChosenByThePlayerIsTheOneTheStoreOpensOn) {
    OpenLobby();
    windows->Open<StoreController>();
    RunFor(1.0);
    Tap(ViewType::Panel, "StorePanel/Panel/Toggles/Free");
    EXPECT_EQ(store.ActiveTabType(), StoreTabType::Free);
    Tap(ViewType::Panel, "StorePanel/Panel/Close");
    RunFor(1.0);
    windows->Open<StoreController>();
    RunFor(1.0);
    EXPECT_EQ(ShownTab(), StoreTabType::Free);
    EXPECT_TRUE(IsShown(ViewType::Panel, "StorePanel/Panel/Toggles/Free/On"));
    EXPECT_FALSE(IsShown(ViewType::Panel, "StorePanel/Panel/Toggles/Golds/On"));
}

TEST_F(NotEnoughPopups_, TheHudsStoreAndCurrenciesButtonsOpenTheStoreAndHomeClosesIt) {
    struct Case {
        const char* button;
        StoreTabType tab;  // the tab the store opens on, from the free tab chosen last
    };
    OpenLobby();
    // Reads through the node and its Button unchecked, so the name must be that of a button in the
    // HUD bar.
    auto interactable = [this](const char* name) {
        return Find(ViewType::Hud, std::string("Hud/Bar/") + name)->GetComponent<engine::Button>()->Interactable();
    };
    // Store keeps the tab chosen last, while AddGold switches to Gold.
    for (const Case& c : {Case{"Store", StoreTabType::Free}, Case{"AddGold", StoreTabType::Gold}}) {
        SCOPED_TRACE(c.button);
        // Set again in each pass; starting from Free makes AddGold's switch to Gold visible.
        store.SetActiveTabType(StoreTabType::Free);
        EXPECT_FALSE(interactable("Home"));
        Tap(ViewType::Hud, std::string("Hud/Bar/") + c.button, 1);
        // Checked right after the short tap, before the second of waiting: both buttons go off at
        // once, so a further press cannot open the store again while it is opening.
        EXPECT_FALSE(interactable("Store"));
        EXPECT_FALSE(interactable("AddGold"));
        RunFor(1.0);
        ASSERT_TRUE(IsShown(ViewType::Panel, "StorePanel"));
        EXPECT_EQ(ShownTab(), c.tab);
        EXPECT_TRUE(store.IsStoreOpen().Value());
        EXPECT_TRUE(interactable("Home"));
        Tap(ViewType::Hud, "Hud/Bar/Home");
        RunFor(1.0);
        EXPECT_FALSE(IsShown(ViewType::Panel, "StorePanel"));
        EXPECT_FALSE(store.IsStoreOpen().Value());
        EXPECT_TRUE(interactable("Store"));
        EXPECT_TRUE(interactable("AddGold"));
        EXPECT_FALSE(interactable("Home")) << "the lobby still shows the game types";
        EXPECT_TRUE(IsShown(ViewType::Screen, "LobbyScreen"));
    }
}

// Pictures of the three pop-ups in both languages, written to screenshots/ in the test's folder.
TEST_F(NotEnoughPopups_, ThePopUpsAreDrawnAtEveryScreenSizeInBothLanguages) {
    OpenLobby();
    for (auto language : {LocalizationLanguage::English, LocalizationLanguage::Russian}) {
        settingsModel.Language().SetValue(language);
        SwitchLanguage(language);
        const std::string suffix = language == LocalizationLanguage::English ? "_en" : "_ru";
        // The three are opened in a row without closing any, and the layer shows them one at a
        // time in this order. The file names in the loop below must keep the same order, since
        // each close brings up the next pop-up.
        windows->Open<NotEnoughGoldPopupController>();
        windows->Open<NotEnoughSilversPopupController>();
        windows->Open<NotEnoughCrystalPopupController>();
        for (const char* name : {"not_enough_gold", "not_enough_silver", "not_enough_crystal"}) {
            // Lets the pop-up now in front finish opening before its picture is taken.
            RunFor(1.0);
            Screenshots(name + suffix);
            windows->Close(ViewType::Popup);
        }
        RunFor(1.0);
        // The store is pictured once all three pop-ups are gone.
        windows->Open<StoreController>();
        RunFor(1.0);
        Screenshots("store" + suffix);
        windows->Close(ViewType::Panel);
        RunFor(1.0);
    }
    // The crystal pop-up is the last of the three, and Russian the last language.
    EXPECT_TRUE(std::filesystem::exists(std::filesystem::current_path() / "screenshots" / "not_enough_crystal_ru_1024x768.png"));
}

} // namespace
} // namespace cardroom::economy::test
