// The UI font draws Latin and Cyrillic itself and the suit symbols through its fallback, on one baseline.

#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "engine/backends/sdl/SdlFontLibrary.h"

namespace {

using cardroom::engine::SdlFontLibrary;

// The share of inked pixels inside the box that bounds the ink of columns [x0, x1): a drawn suit symbol is a
// filled shape, the box of a missing glyph is an outline.
double InkCover(SDL_Surface* surface, int x0, int x1) {
    SDL_LockSurface(surface);
    auto inked = [&](int x, int y) {
        Uint32 pixel = 0;
        std::memcpy(&pixel, static_cast<const Uint8*>(surface->pixels) + y * surface->pitch + x * 4, 4);
        Uint8 r, g, b, a;
        SDL_GetRGBA(pixel, surface->format, &r, &g, &b, &a);
        return a > 128;
    };
    int left = x1, right = x0 - 1, top = surface->h, bottom = -1, count = 0;
    for (int x = x0; x < x1; ++x) {
        for (int y = 0; y < surface->h; ++y) {
            if (inked(x, y)) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
                ++count;
            }
        }
    }
    SDL_UnlockSurface(surface);
    if (count == 0) {
        return 0.0;
    }
    return static_cast<double>(count) / ((right - left + 1) * (bottom - top + 1));
}

TEST(FontLibrary, SuitSymbolsCyrillicAndLatinAllDrawOnTheMainFontsLine) {
    SdlFontLibrary fonts;
    const int size = 32;
    struct Case {
        std::string text;
        std::string before; // the same line without the last character
    };
    for (const Case& c :
         {Case{"Козырь ♠", "Козырь "}, Case{"Trump ♥", "Trump "}, Case{"10♦", "10"}, Case{"♣", ""}}) {
        SCOPED_TRACE(c.text);
        SDL_Surface* line = fonts.Render(c.text, size);
        ASSERT_NE(line, nullptr);
        EXPECT_EQ(line->h, static_cast<int>(fonts.LineHeight(size)))
            << "the line is as tall as the main font";
        const int start = static_cast<int>(fonts.MeasureWidth(c.before, size));
        const int end = static_cast<int>(fonts.MeasureWidth(c.text, size));
        EXPECT_NEAR(line->w, end, 1);
        ASSERT_GT(end - start, size / 3) << "the last character has no width";
        EXPECT_GT(InkCover(line, start, std::min(end, line->w)), 0.4) << "drawn as a missing glyph";
        SDL_FreeSurface(line);
    }
}

} // namespace
