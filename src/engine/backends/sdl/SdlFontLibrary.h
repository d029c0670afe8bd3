#pragma once

#include <map>
#include <string>

#include "engine/render/ITextMeasurer.h"

typedef struct _TTF_Font TTF_Font;
struct SDL_Surface;

namespace cardroom::engine {

// The UI font (DejaVu Sans: Latin, Cyrillic and the suit symbols) opened once per pixel size.
class SdlFontLibrary final : public ITextMeasurer {
public:
    static constexpr const char* kDefaultFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

    explicit SdlFontLibrary(std::string fontPath = kDefaultFontPath);
    ~SdlFontLibrary() override;
    SdlFontLibrary(const SdlFontLibrary&) = delete;
    SdlFontLibrary& operator=(const SdlFontLibrary&) = delete;

    float MeasureWidth(std::string_view utf8, int pixelSize) override;
    float LineHeight(int pixelSize) override;
    float Ascent(int pixelSize) override;

    // White text on a transparent surface, as tall as LineHeight; the caller frees it. Nullptr on failure.
    SDL_Surface* Render(const std::string& utf8, int pixelSize);

private:
    TTF_Font* FontAt(int pixelSize);

    std::string _fontPath;
    std::map<int, TTF_Font*> _fonts;
    bool _failureLogged = false;
};

} // namespace cardroom::engine
