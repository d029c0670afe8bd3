#include "shell/LoadingProgressView.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "app/Application.h"
#include "app/ClientComponents.h"
#include "economy/rateus/RateUsPopup.h"
#include "economy/rewards/ChestAnimation.h"
#include "engine/assets/Resources.h"
#include "shell/LogoAnimation.h"
#include "support/RecordingSoundManager.h"
#include "unit/shell/ShellFixture.h"

namespace cardroom::app {
namespace {

// The real "LoadingView" template on a virtual clock: start width 112.4, end width 544, steps of 0.1 s,
// at least 1 s on screen, a logo flourish of 0.3 s.
class LoadingBar : public ::testing::Test, protected tests::HeadlessHost {
protected:
    LoadingBar() {
        catalogue.LoadCatalogueFile(tests::RepositoryAssets() / "catalogue.json");
        for (const char* sprite : Application::BUILT_IN_SPRITES) {
            resources.Load(sprite);
        }
        view = resources.Instantiate(shell::LoadingProgressView::RESOURCE_PATH)
                   ->GetComponent<shell::LoadingProgressView>();
        view->Construct(sounds, loop);
    }

    void Run(double seconds) { loop.RunFor(engine::Seconds(seconds)); }

    engine::ComponentRegistry components = ClientComponents(loop);
    engine::AssetCatalogue catalogue{
        engine::AssetDecoders{&backend.Textures(), nullptr, &components, &world}};
    engine::Resources resources{catalogue};
    cardroom::tests::RecordingSoundManager sounds;
    shell::LoadingProgressView* view = nullptr;
};

TEST_F(LoadingBar, ProgressBeyondTheEndsKeepsTheBarBetweenItsWidthsButIsKeptAsGiven) {
    struct Case {
        float progress;
        float width;
    };
    for (const Case& c : {Case{1.4f, 544.0f}, Case{-0.5f, 112.4f}, Case{0.5f, 328.2f}}) {
        view->SetProgress(c.progress, "Loading Assets..");
        Run(0.2);
        EXPECT_FLOAT_EQ(view->Progress(), c.progress);
        EXPECT_NEAR(view->BarWidth(), c.width, 0.01f) << c.progress;
    }
    EXPECT_EQ(view->Message(), "Loading Assets..");
}

TEST_F(LoadingBar, HidingEarlyLetsTheBarReachTheEndOverTheRemainingTimeThenPlaysTheLogoThenCallsBack) {
    view->Show();
    view->SetProgress(0.2f, "");
    Run(0.3);
    bool activeInCallback = false;
    int calls = 0;
    view->Hide([&] {
        ++calls;
        activeInCallback = view->IsActive();
    });

    Run(0.6); // 0.9 s after showing: the bar is still on its way
    EXPECT_LT(view->BarWidth(), 544.0f);
    EXPECT_EQ(sounds.Count("PlayLogoSound"), 0);

    Run(0.2); // the remaining 0.7 s are over: the logo plays
    EXPECT_FLOAT_EQ(view->BarWidth(), 544.0f);
    EXPECT_EQ(sounds.Count("PlayLogoSound"), 1);
    EXPECT_EQ(calls, 0);

    Run(0.35); // after the logo's 0.3 s: callback first, then the view goes
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(activeInCallback);
    EXPECT_FALSE(view->IsActive());
    EXPECT_FLOAT_EQ(view->Progress(), 0.0f);
    EXPECT_FLOAT_EQ(view->BarWidth(), 112.4f);
}

TEST_F(LoadingBar, ASecondShowWhileUpNeitherResetsTheBarNorRestartsItsMinimumTime) {
    view->Show();
    view->Increment(0.4f, "");
    Run(0.6);
    view->Show(); // the next scene change
    EXPECT_FLOAT_EQ(view->Progress(), 0.4f);

    view->Hide();
    Run(0.45); // 1.05 s after the first Show: the minimum time of that Show is over
    EXPECT_EQ(sounds.Count("PlayLogoSound"), 1);
}

TEST_F(LoadingBar, HidingLateWithAFullBarPlaysTheLogoAtOnce) {
    view->Show();
    view->SetProgress(1.0f, "");
    Run(1.2);
    view->Hide();
    EXPECT_EQ(sounds.Count("PlayLogoSound"), 1);
}

TEST_F(LoadingBar, HidingLateWithTheBarShortOfTheEndFillsItInHalfASecond) {
    view->Show();
    view->SetProgress(0.5f, "");
    Run(1.2);
    view->Hide();
    Run(0.4);
    EXPECT_EQ(sounds.Count("PlayLogoSound"), 0);
    Run(0.15);
    EXPECT_EQ(sounds.Count("PlayLogoSound"), 1);
}

} // namespace
} // namespace cardroom::app

namespace cardroom::app {
namespace {

TEST_F(LoadingBar, TheLogoSpreadsItsCardsWhilePlayingAndRestsAfterwards) {
    // The outer right card: its tilt (-24 degrees, read back as 336) opens further to the right.
    engine::Node& outerCard = *view->GetNode().Find("Logo/Card3");
    const float rest = outerCard.LocalEulerAngles().z;
    view->Show();
    view->SetProgress(1.0f, "");
    Run(1.2);
    view->PlayLogoAnimation({});
    Run(0.1);
    if (const char* shot = std::getenv("CARDROOM_LOGO_SHOT")) {
        backend.SaveScreenshot(shot);
    }
    EXPECT_LT(outerCard.LocalEulerAngles().z, rest - 5.0f);
    EXPECT_GT(outerCard.LocalEulerAngles().z, 270.0f);
    Run(1.0);
    EXPECT_NEAR(outerCard.LocalEulerAngles().z, rest, 0.01f);
}

// The components timed by the frame loop take it from their registration (ClientComponents(loop)). One made
// without it, as by a registry that forgot the loop, throws when it is created, although a loop is running,
// instead of following whichever loop is current.
TEST(FrameLoopComponents, MadeWithoutTheLoopTheyThrowWhenCreated) {
    tests::HeadlessHost host;
    auto create = [&host]<class T>(T*) {
        host.world.CreateNode(typeid(T).name()).AddComponent<T>().Create();
    };
    EXPECT_THROW(create(static_cast<shell::LogoAnimation*>(nullptr)), std::logic_error);
    EXPECT_THROW(create(static_cast<economy::ChestAnimation*>(nullptr)), std::logic_error);
    EXPECT_THROW(create(static_cast<economy::RateUsPopupAnimator*>(nullptr)), std::logic_error);
}

} // namespace
} // namespace cardroom::app
