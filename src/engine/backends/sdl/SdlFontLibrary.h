#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/render/ITextMeasurer.h"

typedef struct _TTF_Font TTF_Font;
struct SDL_Surface;

namespace cardroom::engine {

// The UI font (Noto Sans: Latin, Cyrillic, Greek) opened once per pixel size. Characters it lacks (the suit
// symbols ♠♥♦♣ among them) are drawn with the fallback font (DejaVu Sans), run by run on the main font's
// baseline.
class SdlFontLibrary final : public ITextMeasurer {
public:
    static constexpr const char* kDefaultFontPath = "/usr/share/fonts/truetype/noto/NotoSans-Regular.ttf";
    static constexpr const char* kFallbackFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

    explicit SdlFontLibrary(std::string fontPath = kDefaultFontPath,
                            std::string fallbackPath = kFallbackFontPath);
    ~SdlFontLibrary() override;
    SdlFontLibrary(const SdlFontLibrary&) = delete;
    SdlFontLibrary& operator=(const SdlFontLibrary&) = delete;

    float MeasureWidth(std::string_view utf8, int pixelSize) override;
    float LineHeight(int pixelSize) override;
    float Ascent(int pixelSize) override;

    // White text on a transparent surface, as tall as LineHeight; the caller frees it. Nullptr on failure.
    SDL_Surface* Render(const std::string& utf8, int pixelSize);

private:
    struct Run {
        TTF_Font* font;
        std::string text;
    };

    TTF_Font* FontAt(int pixelSize);
    TTF_Font* FallbackAt(int pixelSize);
    // The text cut into pieces that one font draws: the main font wherever it has the glyph.
    std::vector<Run> Runs(std::string_view text, int pixelSize);

    std::string _fontPath;
    std::string _fallbackPath;
    std::map<int, TTF_Font*> _fonts;
    std::map<int, TTF_Font*> _fallbacks;
    bool _failureLogged = false;
};

} // namespace cardroom::engine
