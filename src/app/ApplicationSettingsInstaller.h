#pragma once

#include "shell/CommonAnimationParameters.h"
#include "engine/json/Json.h"

namespace cardroom::engine {
class Context;
class FrameLoop;
class Resources;
} // namespace cardroom::engine

namespace cardroom::app {

// The application's settings asset (the configuration resource "ApplicationSettingsInstaller"):
//   {"framerate": 60, "commonAnimationParameters": {"currenciesAnimationDuration": 1.75}}
// Installing it sets the frame loop's target rate, puts the analytics service at its debug level in a debug
// build (or the editor) and binds the CommonAnimationParameters instance. The screen stays awake because SDL
// keeps the screen saver off while its window is open; the engine log is switched on only in a debug build
// or the editor, by the program's entry point, before anything is logged.
class ApplicationSettingsInstaller {
public:
    static constexpr const char* RESOURCE_PATH = "ApplicationSettingsInstaller";

    struct AnimationRecord {
        float currenciesAnimationDuration = 1.75f;
        CARDROOM_JSON(AnimationRecord, CARDROOM_FIELD(currenciesAnimationDuration))
    };
    struct Record {
        int framerate = 60;
        AnimationRecord commonAnimationParameters;
        CARDROOM_JSON(Record, CARDROOM_FIELD(framerate), CARDROOM_FIELD(commonAnimationParameters))
    };

    // The asset's values (the defaults when it is missing or malformed, logged).
    static ApplicationSettingsInstaller Load(engine::Resources& resources);
    ApplicationSettingsInstaller() = default;
    explicit ApplicationSettingsInstaller(Record record) : _record(record) {}

    // `isDebugBuild`: a debug build or the editor.
    void InstallBindings(engine::Context& context, engine::FrameLoop& loop, bool isDebugBuild) const;

    int Framerate() const { return _record.framerate; }

private:
    Record _record;
};

} // namespace cardroom::app
