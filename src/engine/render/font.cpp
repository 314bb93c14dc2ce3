/*
 * Measures, lays out and rasterizes text with two font faces that are opened when first needed.
 * Measure and Arrange share BreakLines, so a text is drawn with the same breaks it was measured
 * with. Widths are sums of cached advances taken at one large size and scaled to the style,
 * without kerning. Rasterize uses the same font object at the pixel size asked for, so each use
 * sets the size through AtSize.
 */
#include "engine/render/font.h"

#include "engine/core/errors.h"
#include "engine/core/hooks.h"
#include "engine/core/text.h"

#include <SDL_ttf.h>
#include <fmt/format.h>
#include <memory>
#include <unordered_map>

namespace Zendra::Font {
namespace {

constexpr const char* regularFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr const char* boldFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
/// Measured at this size and scaled, a text breaks at the same places on every screen.
constexpr int measuringSize = 512;

/// Measures are for a font size of 1.
class Face {
public:
    explicit Face(const char* file) {
        if (TTF_Init() == 0)
            _font = TTF_OpenFont(file, measuringSize);
        if (!_font) {
            // Built before TTF_Quit, while SDL still holds the reason.
            const IoError error(fmt::format("The font {} cannot be opened: {}", file, SDL_GetError()));
            TTF_Quit();
            throw error;
        }
        TTF_SetFontHinting(_font, TTF_HINTING_LIGHT);
        ascent = static_cast<float>(TTF_FontAscent(_font)) / measuringSize;
        lineHeight = static_cast<float>(TTF_FontLineSkip(_font)) / measuringSize;
    }
    Face(const Face&) = delete;
    Face& operator=(const Face&) = delete;
    ~Face() {
        // The font must be closed while the library is still running. TTF_Init is counted, so the
        // other face keeps working.
        TTF_CloseFont(_font);
        TTF_Quit();
    }

    TTF_Font* AtSize(int pixels) {
        // Setting a size discards the glyphs that SDL_ttf has cached, so it is done only on a
        // change. The font keeps this size only until the next call with another.
        if (std::exchange(_size, pixels) != pixels)
            TTF_SetFontSize(_font, pixels);
        return _font;
    }

    float Advance(char32_t character) {
        const auto [entry, isNew] = _advances.try_emplace(character);
        // An advance of 256 pixels at size 512 is stored as 0.5, and takes 10 at font size 20. If
        // the metrics cannot be had, the character counts as having no width.
        if (isNew) {
            int advance = 0;
            TTF_GlyphMetrics32(AtSize(measuringSize), character, nullptr, nullptr, nullptr, nullptr, &advance);
            entry->second = static_cast<float>(advance) / measuringSize;
        }
        return entry->second;
    }

    float ascent = 0;
    float lineHeight = 0;

private:
    TTF_Font* _font = nullptr;
    int _size = measuringSize;
    std::unordered_map<char32_t, float> _advances;
};

PerBoot<std::array<std::optional<Face>, 2>> faces;

Face& GetFace(bool bold) {
    std::optional<Face>& face = (*faces)[bold];
    // Built in place, as a Face cannot be copied. If opening throws, the slot stays empty and the
    // next call tries again.
    return face ? *face : face.emplace(bold ? boldFile : regularFile);
}

std::u32string Characters(std::string_view text) {
    std::u32string characters;
    for (const char32_t character : Text::ToUtf32(text)) {
        // A tab becomes one space and other control characters except the newline are dropped, so
        // "\r\n" is a single break.
        if (character == U'\t')
            characters += U' ';
        else if (character >= U' ' || character == U'\n')
            characters += character;
    }
    return characters;
}

struct Line {
    std::u32string characters;
    float width = 0;
};

/// Breaks at the last space that fits, and inside a word only when it is longer than a line.
std::vector<Line> BreakLines(std::string_view text, const TextStyle& style, float maxWidth) {
    Face& face = GetFace(style.bold);
    const auto widthOf = [&](std::u32string_view characters) {
        float width = 0;
        for (const char32_t character : characters)
            width += face.Advance(character) * style.fontSize;
        return width;
    };
    // A rectangle that was fitted to its text must not break it through rounding.
    const float limit = style.wrap ? maxWidth * 1.0001f : Math::Infinity;

    // Starts with one line, so an empty text still has the height of a line.
    std::vector<Line> lines(1);
    for (const char32_t character : Characters(text)) {
        if (character == U'\n') {
            lines.emplace_back();
            continue;
        }
        const float advance = widthOf({&character, 1});
        // A space never starts a new line but hangs over the end. A line takes at least one
        // character however narrow the limit, so the loop cannot pile up empty lines.
        if (Line& full = lines.back(); character != U' ' && !full.characters.empty() && full.width + advance > limit) {
            Line next;
            // The unfinished word moves down. At one unit a character and a limit of 6, "one two"
            // overflows at the last "o": "one" stays, "tw" moves and the "o" joins it. Without a
            // space nothing moves, and the word is split here.
            if (const size_t space = full.characters.rfind(U' '); space != std::u32string::npos) {
                next.characters = full.characters.substr(space + 1);
                next.width = widthOf(next.characters);
                // Drops all the spaces before the break. If the line holds nothing else, npos + 1
                // wraps to 0 and empties it.
                full.characters.resize(full.characters.find_last_not_of(U' ', space) + 1);
                full.width = widthOf(full.characters);
            }
            // This may move the lines in memory, so `full` must not be used afterwards.
            lines.push_back(std::move(next));
        }
        lines.back().characters += character;
        lines.back().width += advance;
    }
    return lines;
}

} // namespace

Vector2 Measure(std::string_view text, const TextStyle& style, float width) {
    Vector2 size;
    for (const Line& line : BreakLines(text, style, width))
        size = {std::max(size.x, line.width), size.y + GetFace(style.bold).lineHeight * style.fontSize};
    return size;
}

std::vector<PlacedGlyph> Arrange(std::string_view text, const TextStyle& style, Rect rect) {
    Face& face = GetFace(style.bold);
    const std::vector<Line> lines = BreakLines(text, style, rect.width);
    const float lineHeight = face.lineHeight * style.fontSize;
    const float height = lineHeight * static_cast<float>(lines.size());
    // Upwards is positive: this finds the bottom of the block, goes up to its top, then down by
    // the ascent. A rectangle from 0 to 100 with two lines of 20 and alignment 1 has its top at
    // 100; an ascent of 15 puts the baselines at 85 and 65.
    float baseline = rect.y + (rect.height - height) * style.alignment.y + height - face.ascent * style.fontSize;

    std::vector<PlacedGlyph> glyphs;
    for (const Line& line : lines) {
        float pen = rect.x + (rect.width - line.width) * style.alignment.x;
        for (const char32_t character : line.characters) {
            if (character != U' ')
                glyphs.push_back({character, {pen, baseline}});
            pen += face.Advance(character) * style.fontSize;
        }
        baseline -= lineHeight;
    }
    return glyphs;
}

GlyphImage Rasterize(char32_t character, bool bold, int pixelSize) {
    TTF_Font* font = GetFace(bold).AtSize(pixelSize);
    const std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> surface(
        TTF_RenderGlyph32_Blended(font, character, {255, 255, 255, 255}), &SDL_FreeSurface);
    // A glyph that cannot be rendered gives an empty image.
    if (!surface)
        return {};
    int left = 0;
    int top = 0;
    TTF_GlyphMetrics32(font, character, &left, nullptr, nullptr, &top, nullptr);
    // The bottom left of the image, seen from the pen on the baseline. With a top of 15 and a
    // surface 19 high, y is -4.
    const Vector2 corner(static_cast<float>(std::min(left, 0)),
                         static_cast<float>(std::max(top, TTF_FontAscent(font)) - surface->h));

    GlyphImage image{surface->w, surface->h, corner};
    // SDL stores the top row first, while the image starts at the bottom. Rows are found by pitch
    // because they may be padded.
    for (int y = surface->h - 1; y >= 0; --y) {
        const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const char*>(surface->pixels) +
                                                            static_cast<ptrdiff_t>(y) * surface->pitch);
        // The text is rendered in white, so the coverage is all in the alpha, the top byte of each
        // pixel.
        for (int x = 0; x < surface->w; ++x)
            image.coverage.push_back(static_cast<uint8_t>(row[x] >> 24));
    }
    return image;
}

} // namespace Zendra::Font
