/*
 * Measures and rasterises UTF-8 text with two fonts, each opened at a pixel size the first time
 * that size is asked for and kept open until destruction. Measuring and rendering both cut the
 * text into runs through the same function, so they agree on which font draws each character. Line
 * height and ascent come from the main font alone, and rendered pieces are placed by its metrics.
 * Without a main font, text has no width and no surface, while height and ascent fall back to the
 * pixel size.
 */
#include "engine/backends/sdl/SdlFontLibrary.h"

#include <algorithm>
#include <utility>

#include <SDL_ttf.h>

#include "engine/log/Log.h"
#include "engine/render/Utf8.h"

namespace cardroom::engine {

SdlFontLibrary::SdlFontLibrary(std::string fontPath, std::string fallbackPath)
    : _fontPath(std::move(fontPath)), _fallbackPath(std::move(fallbackPath)) {
    // TTF keeps its own count of initialisations.
    if (TTF_Init() != 0) {
        Log::Error(std::string("The font library did not start: ") + TTF_GetError());
    }
}

// Fonts must be closed before TTF_Quit shuts the library down. The maps can hold null entries from
// failed opens, which are skipped.
SdlFontLibrary::~SdlFontLibrary() {
    for (auto* fonts : {&_fonts, &_fallbacks}) {
        for (auto& [size, font] : *fonts) {
            if (font != nullptr) {
                TTF_CloseFont(font);
            }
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
    // A failed open is stored as null too, so that size is not tried again on each call.
    _fonts.emplace(pixelSize, font);
    return font;
}

// An empty path turns the fallback off. A failure is cached as null, so it is logged once per
// size.
TTF_Font* SdlFontLibrary::FallbackAt(int pixelSize) {
    if (_fallbackPath.empty()) {
        return nullptr;
    }
    auto it = _fallbacks.find(pixelSize);
    if (it != _fallbacks.end()) {
        return it->second;
    }
    TTF_Font* font = TTF_OpenFont(_fallbackPath.c_str(), pixelSize);
    if (font == nullptr) {
        Log::Error("Cannot open the fallback font " + _fallbackPath + ": " + TTF_GetError());
    }
    _fallbacks.emplace(pixelSize, font);
    return font;
}

std::vector<SdlFontLibrary::Run> SdlFontLibrary::Runs(std::string_view text, int pixelSize) {
    std::vector<Run> runs;
    TTF_Font* font = FontAt(pixelSize);
    if (font == nullptr) {
        return runs;
    }
    TTF_Font* fallback = nullptr;
    bool fallbackOpened = false;
    for (std::size_t at = 0; at < text.size();) {
        const auto [cp, length] = utf8::Decode(text, at);
        TTF_Font* drawer = font;
        // ASCII stays with the main font without a glyph lookup. The fallback is opened only when
        // a character needs it, and a character neither font has stays with the main font.
        if (cp > 0x7F && TTF_GlyphIsProvided32(font, static_cast<Uint32>(cp)) == 0) {
            if (!fallbackOpened) {
                fallback = FallbackAt(pixelSize);
                fallbackOpened = true;
            }
            if (fallback != nullptr && TTF_GlyphIsProvided32(fallback, static_cast<Uint32>(cp)) != 0) {
                drawer = fallback;
            }
        }
        // Neighbours with the same font share a run: if only the fallback has ♠, "A♠♠B" gives
        // three runs, "A", "♠♠" and "B".
        if (runs.empty() || runs.back().font != drawer) {
            runs.push_back({drawer, {}});
        }
        runs.back().text.append(text.substr(at, length));
        at += length;
    }
    return runs;
}

float SdlFontLibrary::MeasureWidth(std::string_view utf8, int pixelSize) {
    float width = 0.0f;
    for (const Run& run : Runs(utf8, pixelSize)) {
        int w = 0;
        int h = 0;
        TTF_SizeUTF8(run.font, run.text.c_str(), &w, &h);
        width += static_cast<float>(w);
    }
    return width;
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
    if (utf8.empty()) {
        return nullptr;
    }
    const std::vector<Run> runs = Runs(utf8, pixelSize);
    if (runs.empty()) {
        return nullptr;
    }
    const SDL_Color white{255, 255, 255, 255};
    // A lone fallback run takes the longer path below, to get the main font's height and baseline.
    if (runs.size() == 1 && runs[0].font == FontAt(pixelSize)) {
        return TTF_RenderUTF8_Blended(runs[0].font, runs[0].text.c_str(), white);
    }
    std::vector<SDL_Surface*> pieces;
    int width = 0;
    for (const Run& run : runs) {
        SDL_Surface* piece = TTF_RenderUTF8_Blended(run.font, run.text.c_str(), white);
        if (piece != nullptr) {
            width += piece->w;
        }
        // Null pieces are kept too, so that pieces[i] still matches runs[i] below.
        pieces.push_back(piece);
    }
    TTF_Font* main = FontAt(pixelSize);
    // At least one pixel wide, even when no piece was rendered.
    SDL_Surface* line = SDL_CreateRGBSurfaceWithFormat(0, std::max(width, 1), TTF_FontHeight(main), 32,
                                                       SDL_PIXELFORMAT_ARGB8888);
    int x = 0;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        if (pieces[i] == nullptr) {
            continue;
        }
        if (line != nullptr) {
            // Each piece sits on the main font's baseline; pieces do not overlap, so they are copied as they
            // are.
            SDL_Rect at{x, TTF_FontAscent(main) - TTF_FontAscent(runs[i].font), pieces[i]->w, pieces[i]->h};
            SDL_SetSurfaceBlendMode(pieces[i], SDL_BLENDMODE_NONE);
            SDL_BlitSurface(pieces[i], nullptr, line, &at);
        }
        // Outside the check on line, so the pieces are freed even when the surface could not be
        // created.
        x += pieces[i]->w;
        SDL_FreeSurface(pieces[i]);
    }
    return line;
}

} // namespace cardroom::engine
