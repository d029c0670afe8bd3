#pragma once

namespace cardroom::ui {

// The client's music and sound effects. Music plays on one source and effects on another; the player's music
// and effects switches enable and disable them, and a disabled source ignores play requests. Each effect cuts
// off the effect still playing; new music replaces the running music. Main thread only.
class ISoundManager {
public:
    virtual ~ISoundManager() = default;

    virtual void PlayLogoSound() = 0;
    virtual void PlayShowPopup() = 0;
    virtual void PlayHidePopup() = 0;
    virtual void PlaySettingsOffSound() = 0;
    virtual void PlaySettingsOnSound() = 0;
    virtual void PlayButtonTapSound() = 0;
    virtual void PlayGameplayLoading() = 0;
    virtual void PlayLobbyMusic() = 0;
    virtual void PlayGameplayMusic() = 0;
    virtual void StopEffectsSource() = 0;
    virtual void StopMusicSource() = 0;
};

} // namespace cardroom::ui
