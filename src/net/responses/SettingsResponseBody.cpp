/*
 * Puts the settings on one line in a fixed order, the switches through TextForm::Bool and the
 * language code unchanged.
 */
#include "net/responses/SettingsResponseBody.h"

#include "net/bodies/TextForm.h"

namespace cardroom::net {

std::string SettingsResponseBody::ToString() const {
    return "Sound: " + TextForm::Bool(sound) + ", Music: " + TextForm::Bool(music) +
           ", Vibration: " + TextForm::Bool(vibration) + ", Messages: " + TextForm::Bool(messages) +
           ", Language: " + language;
}

} // namespace cardroom::net
