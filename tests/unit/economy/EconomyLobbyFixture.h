#pragma once

#include <string>

#include <algorithm>
#include <vector>

#include "economy/EconomyComponents.h"
#include "economy/store/StoreModel.h"
#include "engine/canvas/Button.h"
#include "engine/canvas/Text.h"
#include "lobby/hud/HudController.h"
#include "lobby/screen/LobbyController.h"
#include "shell/CommonAnimationParameters.h"
#include "unit/economy/StoreFixture.h"

namespace cardroom::economy::test {

// The store's lobby scene with the reward pop-ups' particles, and the HTTPS answers given by name.
class EconomyLobbyFixture : public StoreFixture {
protected:
    static constexpr float CURRENCIES_ANIMATION_DURATION = 1.75f;

    void OpenLobby(int gold = 1000, int silver = 100) {
        app.Bind<shell::CommonAnimationParameters>().FromInstance(
            std::make_shared<shell::CommonAnimationParameters>(CURRENCIES_ANIMATION_DURATION));
        BindParticlesAnimator(app);
        StoreFixture::OpenLobby(gold, silver);
    }

    // Answers the last request sent to a path ending in `endpoint`; false when there is none.
    bool AnswerLast(const std::string& endpoint, const std::string& body, int status = 200) {
        for (std::size_t i = http->sent.size(); i-- > 0;) {
            const std::string& url = http->sent[i].request.url;
            if (url.size() >= endpoint.size() &&
                url.compare(url.size() - endpoint.size(), endpoint.size(), endpoint) == 0) {
                http->Answer(i, status, status == 200 ? "OK" : "Internal Server Error", body);
                RunFrames(2);
                return true;
            }
        }
        return false;
    }

    // What the player saw of the server's pop-ups over `seconds`, each opening in order ("level 4", "reward
    // Gold 1000", "rate us"); a reward pop-up is claimed `claimAfter` seconds after it appeared. The most
    // pop-ups shown at once goes to maxShownAtOnce.
    std::vector<std::string> Watch(double seconds, double claimAfter = 3.0) {
        std::vector<std::string> seen;
        int rewardFrames = 0;
        std::string last;
        for (int frame = 0; frame < static_cast<int>(seconds * 60); ++frame) {
            RunFrames(1);
            std::string now;
            int shown = 0;
            if (IsShown(ui::ViewType::Popup, "LevelupPopup")) {
                now = "level " + TextOf(ui::ViewType::Popup, "LevelupPopup/Level/Number");
                ++shown;
            }
            if (IsShown(ui::ViewType::Popup, "RateUsPopup")) {
                now = "rate us";
                ++shown;
            }
            if (IsShown(ui::ViewType::Popup, "RewardPopup")) {
                ++shown;
                // The claim button is on from the opening to the claim: a pop-up opened right after the
                // last one shows as a new opening.
                if (!IsClaimInteractable()) {
                    now = "claiming";
                } else {
                    now = "reward";
                    for (const char* type : {"Gold", "Silver", "Crystal", "Xp"}) {
                        const std::string reward = std::string("RewardPopup/Rewards/") + type;
                        if (IsShown(ui::ViewType::Popup, reward)) {
                            now += std::string(" ") + type + " " +
                                   TextOf(ui::ViewType::Popup, reward + "/Value");
                        }
                    }
                    if (++rewardFrames >= static_cast<int>(claimAfter * 60)) {
                        Tap(ui::ViewType::Popup, "RewardPopup/Claim", 1);
                    }
                }
            }
            maxShownAtOnce = std::max(maxShownAtOnce, shown);
            if (now.rfind("reward", 0) != 0) {
                rewardFrames = 0;
            }
            if (now != last && !now.empty() && now != "claiming") {
                seen.push_back(now);
            }
            last = now;
        }
        return seen;
    }
    bool IsClaimInteractable() {
        engine::Node* claim = Find(ui::ViewType::Popup, "RewardPopup/Claim");
        auto* button = claim != nullptr ? claim->GetComponent<engine::Button>() : nullptr;
        return button != nullptr && button->Interactable();
    }

    std::string TextOf(ui::ViewType layer, const std::string& path) {
        engine::Node* node = Find(layer, path);
        auto* text = node != nullptr ? node->GetComponent<engine::Text>() : nullptr;
        return text != nullptr ? text->GetText() : "";
    }

    int maxShownAtOnce = 0;
};

} // namespace cardroom::economy::test
