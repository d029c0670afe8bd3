#include "engine/backends/sdl/SdlFontLibrary.h"

#include <SDL_ttf.h>

#include "engine/log/Log.h"

namespace cardroom::engine {

SdlFontLibrary::SdlFontLibrary(std::string fontPath) : _fontPath(std::move(fontPath)) {
    // TTF keeps its own count of initialisations.
    if (TTF_Init() != 0) {
        Log::Error(std::string("The font library did not start: ") + TTF_GetError());
    }
}

SdlFontLibrary::~SdlFontLibrary() {
    for (auto& [size, font] : _fonts) {
        if (font != nullptr) {
            TTF_CloseFont(font);
        }
    }
    TTF_Quit();
}

TTF_Font* SdlFontLibrary::FontAt(int pixelSize) {
    auto it = _fonts.find(pixelSize);
    if (it != _fonts.end()) {
        return it->second;
    }
    TTF_Font* font = TTF_OpenFont(_fontPath.c_str(), pixelSize);
    if (font == nullptr && !_failureLogged) {
        Log::Error("Cannot open the font " + _fontPath + ": " + TTF_GetError());
        _failureLogged = true;
    }
    _fonts.emplace(pixelSize, font);
    return font;
}

float SdlFontLibrary::MeasureWidth(std::string_view utf8, int pixelSize) {
    TTF_Font* font = FontAt(pixelSize);
    if (font == nullptr || utf8.empty()) {
        return 0.0f;
    }
    int w = 0;
    int h = 0;
    const std::string text(utf8);
    TTF_SizeUTF8(font, text.c_str(), &w, &h);
    return static_cast<float>(w);
}

float SdlFontLibrary::LineHeight(int pixelSize) {
    TTF_Font* font = FontAt(pixelSize);
    return font != nullptr ? static_cast<float>(TTF_FontHeight(font)) : static_cast<float>(pixelSize);
}

float SdlFontLibrary::Ascent(int pixelSize) {
    TTF_Font* font = FontAt(pixelSize);
    return font != nullptr ? static_cast<float>(TTF_FontAscent(font)) : static_cast<float>(pixelSize);
}

SDL_Surface* SdlFontLibrary::Render(const std::string& utf8, int pixelSize) {
    TTF_Font* font = FontAt(pixelSize);
    if (font == nullptr || utf8.empty()) {
        return nullptr;
    }
    return TTF_RenderUTF8_Blended(font, utf8.c_str(), SDL_Color{255, 255, 255, 255});
}

} // namespace cardroom::engine
