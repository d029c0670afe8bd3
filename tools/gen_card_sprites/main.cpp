// Draws the demonstration's button, toggle box and check mark (its cards come from tools/gen_art).
// Everything is computed per pixel (anti-aliased rounded rectangles) plus DejaVu Sans glyphs, so the output
// is the same on every machine with the same font.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

namespace {

// An absolute path, so the tool depends on the font being installed at exactly this place.
constexpr const char* kBoldFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

// Channels run from 0 to 1, and the colour is not multiplied by alpha; Blend and Save both rely on
// that.
struct Rgba {
    float r, g, b, a;
};

// A fixed-size picture in floating point that starts fully transparent. Shapes and glyphs both
// reach the pixels through Blend, and rounding to bytes happens only in Save, so overlapping edges
// do not pile up rounding errors.
class Canvas {
public:
    Canvas(int w, int h) : _w(w), _h(h), _px(static_cast<std::size_t>(w) * h, Rgba{0, 0, 0, 0}) {}

    int Width() const { return _w; }
    int Height() const { return _h; }

    // Lays a colour over the pixel, with coverage scaling its alpha. Opaque white at coverage 0.5
    // over opaque grey 0.75 gives (1 * 0.5 + 0.75 * 0.5) / 1 = 0.875.
    void Blend(int x, int y, Rgba c, float coverage) {
        // Clipping here lets callers run past the edges, as RoundedRect does by a pixel on each
        // side.
        if (x < 0 || y < 0 || x >= _w || y >= _h || coverage <= 0.0f) {
            return;
        }
        Rgba& d = _px[static_cast<std::size_t>(y) * _w + x];
        const float a = c.a * std::min(coverage, 1.0f);
        const float outA = a + d.a * (1.0f - a);
        // Guards the divisions below against a zero alpha.
        if (outA <= 0.0f) {
            return;
        }
        // Dividing by the resulting alpha keeps the colour unmultiplied. Over an empty pixel the
        // result is the new colour itself, so soft edges do not darken towards the black of the
        // initial fill.
        d.r = (c.r * a + d.r * d.a * (1.0f - a)) / outA;
        d.g = (c.g * a + d.g * d.a * (1.0f - a)) / outA;
        d.b = (c.b * a + d.b * d.a * (1.0f - a)) / outA;
        d.a = outA;
    }

    // A rounded rectangle, anti-aliased by its distance to the outline.
    void RoundedRect(float x0, float y0, float x1, float y1, float radius, Rgba c) {
        for (int y = static_cast<int>(y0) - 1; y <= static_cast<int>(y1) + 1; ++y) {
            for (int x = static_cast<int>(x0) - 1; x <= static_cast<int>(x1) + 1; ++x) {
                const float px = static_cast<float>(x) + 0.5f;
                const float py = static_cast<float>(y) + 0.5f;
                // How far the pixel centre lies outside the inner rectangle, which is the shape
                // shrunk by the radius; 0 between its sides. Both values are above 0 only in the
                // corners, where the distance becomes circular.
                const float qx = std::max({x0 + radius - px, px - (x1 - radius), 0.0f});
                const float qy = std::max({y0 + radius - py, py - (y1 - radius), 0.0f});
                float distance = std::sqrt(qx * qx + qy * qy) - radius;
                // Inside the inner rectangle the formula above gives just -radius. With a radius
                // of 0 that would mean half coverage throughout, so the distance to the nearest
                // side is used.
                if (qx == 0.0f && qy == 0.0f) {
                    distance = std::max({x0 - px, px - x1, y0 - py, py - y1});
                }
                // Turns distance into coverage: 1 from half a pixel inside, 0 from half a pixel
                // outside. For a side at x = 0, the centre 0.5 gives 1 and the centre -0.5 gives
                // 0, so sides on whole coordinates stay sharp.
                Blend(x, y, c, std::clamp(0.5f - distance, 0.0f, 1.0f));
            }
        }
    }

    // A glyph string centred at (cx, cy), optionally turned half a circle.
    void Text(const char* fontPath, int size, const std::string& utf8, float cx, float cy, Rgba c,
              bool upsideDown = false) {
        TTF_Font* font = TTF_OpenFont(fontPath, size);
        if (font == nullptr) {
            std::fprintf(stderr, "cannot open %s: %s\n", fontPath, TTF_GetError());
            return;
        }
        // Rendered in white because only the alpha is read below; the colour comes from c.
        SDL_Surface* raw = TTF_RenderUTF8_Blended(font, utf8.c_str(), SDL_Color{255, 255, 255, 255});
        TTF_CloseFont(font);
        if (raw == nullptr) {
            return;
        }
        // RGBA32 means the byte order R, G, B, A on any machine, which makes p[3] the alpha.
        SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(raw);
        const int ox = static_cast<int>(std::lround(cx - s->w / 2.0f));
        const int oy = static_cast<int>(std::lround(cy - s->h / 2.0f));
        for (int y = 0; y < s->h; ++y) {
            for (int x = 0; x < s->w; ++x) {
                // Reversing both axes is a half turn: in a surface 40 wide, column 0 reads column
                // 39.
                const int sx = upsideDown ? s->w - 1 - x : x;
                const int sy = upsideDown ? s->h - 1 - y : y;
                const auto* p = static_cast<const std::uint8_t*>(s->pixels) + sy * s->pitch + sx * 4;
                Blend(ox + x, oy + y, c, p[3] / 255.0f);
            }
        }
        SDL_FreeSurface(s);
    }

    bool Save(const std::string& path) const {
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, _w, _h, 32, SDL_PIXELFORMAT_RGBA32);
        for (int y = 0; y < _h; ++y) {
            auto* row = static_cast<std::uint8_t*>(s->pixels) + y * s->pitch;
            for (int x = 0; x < _w; ++x) {
                const Rgba& c = _px[static_cast<std::size_t>(y) * _w + x];
                // Clamped before rounding, so the value fits a byte: 0.75 becomes 191.25 and is
                // stored as 191.
                row[x * 4 + 0] = static_cast<std::uint8_t>(std::lround(std::clamp(c.r, 0.0f, 1.0f) * 255));
                row[x * 4 + 1] = static_cast<std::uint8_t>(std::lround(std::clamp(c.g, 0.0f, 1.0f) * 255));
                row[x * 4 + 2] = static_cast<std::uint8_t>(std::lround(std::clamp(c.b, 0.0f, 1.0f) * 255));
                row[x * 4 + 3] = static_cast<std::uint8_t>(std::lround(std::clamp(c.a, 0.0f, 1.0f) * 255));
            }
        }
        const bool ok = IMG_SavePNG(s, path.c_str()) == 0;
        SDL_FreeSurface(s);
        if (!ok) {
            std::fprintf(stderr, "cannot write %s: %s\n", path.c_str(), IMG_GetError());
        }
        return ok;
    }

private:
    int _w;
    int _h;
    // Row by row from the top: pixel (x, y) is at y * _w + x.
    std::vector<Rgba> _px;
};

constexpr Rgba kWhite{1, 1, 1, 1};

bool Button(const std::string& dir) {
    // White so that the button's colour and pressed look tint it.
    Canvas c(240, 80);
    c.RoundedRect(0, 0, 240, 80, 24, Rgba{0.75f, 0.75f, 0.75f, 1});
    // Leaves 3 pixels of grey at the top and sides but 6 at the bottom, a thicker lower rim. The
    // radius shrinks by the same 3, so the upper corners stay concentric.
    c.RoundedRect(3, 3, 237, 74, 21, kWhite);
    return c.Save(dir + "/button.png");
}

bool Toggle(const std::string& dir) {
    Canvas box(56, 56);
    box.RoundedRect(0, 0, 56, 56, 10, Rgba{0.3f, 0.3f, 0.32f, 1});
    box.RoundedRect(4, 4, 52, 52, 7, kWhite);
    // The same size as the box, so the mark lines up when one image is laid over the other.
    Canvas check(56, 56);
    check.Text(kBoldFont, 46, "\u2713", 28, 30, Rgba{0.1f, 0.55f, 0.2f, 1});
    return box.Save(dir + "/toggle_box.png") && check.Save(dir + "/toggle_check.png");
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <output directory>\n", argv[0]);
        return 2;
    }
    const std::string dir = argv[1];
    // Has to come before Toggle, whose check mark opens a font.
    if (TTF_Init() != 0) {
        std::fprintf(stderr, "SDL_ttf: %s\n", TTF_GetError());
        return 1;
    }
    const bool ok = Button(dir) && Toggle(dir);
    // Runs whether or not drawing succeeded; Text closes its font itself, so none is open here.
    TTF_Quit();
    return ok ? 0 : 1;
}
