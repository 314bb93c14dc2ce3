/*
 * Decodes PNG and JPEG pictures into textures, encodes textures as PNG, and cuts sprites from
 * them. Pixels are kept from the bottom row up, while SDL surfaces start at the top, so `FlipRows`
 * stands between the two in both directions. `Decode` reads the claimed size from the header
 * before a decoder runs.
 */
#include "engine/render/texture.h"

#include "engine/content/library.h"
#include "engine/core/log.h"
#include "engine/render/png_reading.h"

#include <SDL_image.h>
#include <cstring>
#include <fmt/format.h>

namespace Zendra {
namespace {

using Surface = std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)>;

constexpr std::string_view pngSignature = "\x89PNG\r\n\x1A\n";
constexpr std::string_view jpegSignature = "\xFF\xD8\xFF";

// Bytes past the end are left out, so a read wholly beyond it gives 0, which also ends the marker
// loop below. The bytes 1 and 2 give 258.
uint32_t BigEndian(std::string_view bytes, size_t offset, size_t length) {
    uint32_t number = 0;
    for (const char byte : bytes.substr(std::min(offset, bytes.size()), length))
        number = number << 8 | static_cast<uint8_t>(byte);
    return number;
}

/// The longer side that a file's header claims, or 0 for a file of no known kind.
uint32_t ClaimedSize(std::string_view bytes) {
    // The width and height follow the 8-byte signature and the length and type of the first chunk,
    // 4 bytes each.
    if (bytes.starts_with(pngSignature))
        return std::max(BigEndian(bytes, 16, 4), BigEndian(bytes, 20, 4));
    if (!bytes.starts_with(jpegSignature))
        return 0;
    for (size_t at = 2; BigEndian(bytes, at, 1) == 0xFF;) {
        const uint32_t marker = BigEndian(bytes, at + 1, 1);
        // The markers C0 to CF begin a frame, except these three, which have other uses.
        const bool beginsFrame = marker >> 4 == 0xC && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        // After the marker come two bytes of length and one of precision, then the height and the
        // width.
        if (beginsFrame)
            return std::max(BigEndian(bytes, at + 5, 2), BigEndian(bytes, at + 7, 2));
        // A second FF is only padding, so it moves on by one. Otherwise the length counts itself
        // but not the marker: a length of 16 moves on by 18. Each pass advances, so the loop ends.
        at += marker == 0xFF ? 1 : 2 + BigEndian(bytes, at + 2, 2);
    }
    return 0;
}

// `rowBytes` can be larger than the pixels of a row need, as SDL may pad rows; the padding is not
// copied.
std::vector<Color32> FlipRows(const void* pixels, int width, int height, size_t rowBytes) {
    std::vector<Color32> flipped(static_cast<size_t>(width) * height);
    for (int y = 0; y < height; ++y) {
        std::memcpy(&flipped[static_cast<size_t>(height - 1 - y) * width],
                    static_cast<const char*>(pixels) + y * rowBytes, width * sizeof(Color32));
    }
    return flipped;
}

const FileFormat pngFiles(".png", [](std::string bytes) -> Ref<Asset> { return Texture::Decode(bytes); });

const Conversion textureToSprite([](const Value& from, const Type& to) -> std::optional<Value> {
    if (const auto texture = from.AsObject<Texture>(); texture && &to == &TypeOf<Ref<Sprite>>())
        return Value(texture->WholeSprite());
    return std::nullopt;
});

const Registration registered[] = {
    Enum<FilterMode>("Zendra.FilterMode", {{"Point", FilterMode::Point}, {"Bilinear", FilterMode::Bilinear}}),
    Enum<WrapMode>("Zendra.WrapMode", {{"Repeat", WrapMode::Repeat}, {"Clamp", WrapMode::Clamp}}),
    Class<Texture>("Zendra.Texture")
        .Property("width", &Texture::Width)
        .Property("height", &Texture::Height)
        .Field("filterMode", &Texture::filterMode)
        .Field("wrapMode", &Texture::wrapMode),
    Class<Sprite>("Zendra.Sprite")
        .Field("texture", &Sprite::texture)
        .Field("rect", &Sprite::rect)
        .Field("pivot", &Sprite::pivot)
        .Field("pixelsPerUnit", &Sprite::pixelsPerUnit),
};

} // namespace

const Registration RenderTexture::registered =
    Class<RenderTexture>("Zendra.RenderTexture")
        .StoredProperty("width", &RenderTexture::Width, &RenderTexture::SetWidth)
        .StoredProperty("height", &RenderTexture::Height, &RenderTexture::SetHeight);

Texture::Texture(int width, int height) {
    Resize(width, height);
}

// The other constructor runs first and refuses sides below 1, so the product below is of positive
// numbers.
Texture::Texture(int width, int height, std::vector<Color32> pixels) : Texture(width, height) {
    if (pixels.size() != static_cast<size_t>(width) * height)
        throw ArgumentError(fmt::format("{} pixels do not make a texture of {} by {}.", pixels.size(), width, height));
    _pixels = std::move(pixels);
}

void Texture::Resize(int width, int height) {
    if (std::min(width, height) < 1 || std::max(width, height) > MaxSize)
        throw ArgumentError(fmt::format("A texture cannot be {} by {} pixels.", width, height));
    // Stored only after both sides have passed, so a refused call leaves the old size. The pixels
    // are not touched.
    _width = width;
    _height = height;
}

Ref<Texture> Texture::Decode(std::string_view bytes) {
    // Asked first, because a small file can claim gigabytes of pixels.
    const uint32_t size = ClaimedSize(bytes);
    if (size == 0)
        throw FormatError("The picture is neither a PNG nor a JPEG file.");
    if (size > MaxSize)
        throw FormatError(fmt::format("The picture is more than {} pixels across.", MaxSize));

    if (bytes.starts_with(pngSignature)) {
        PngPicture picture = ReadPng(bytes);
        if (!picture.warnings.empty())
            Log::Warning(fmt::format("A PNG file was read past its faults: {}.", fmt::join(picture.warnings, "; ")));
        // `ReadPng` already gives the rows from the bottom, so they are not flipped here.
        return New<Texture>(picture.width, picture.height, std::move(picture.pixels));
    }
    SDL_RWops* stream = SDL_RWFromConstMem(bytes.data(), Math::ToInt32(static_cast<double>(bytes.size())));
    // `SDL_TRUE` hands over the stream, which is closed even when loading fails.
    const Surface decoded(IMG_Load_RW(stream, SDL_TRUE), &SDL_FreeSurface);
    // Stays null when decoding failed, so the one check below covers both steps. RGBA32 fixes the
    // order of the bytes in memory on any platform.
    const Surface rgba(decoded ? SDL_ConvertSurfaceFormat(decoded.get(), SDL_PIXELFORMAT_RGBA32, 0) : nullptr,
                       &SDL_FreeSurface);
    if (!rgba)
        throw FormatError(fmt::format("The picture cannot be decoded: {}", SDL_GetError()));
    return New<Texture>(rgba->w, rgba->h, FlipRows(rgba->pixels, rgba->w, rgba->h, rgba->pitch));
}

std::string Texture::EncodePng() const {
    if (_pixels.empty())
        throw InvalidOperationError("The pixels of a render texture must be read first.");
    const int rowBytes = _width * static_cast<int>(sizeof(Color32));
    // The surface uses this memory without copying it, so `rows` is declared first and outlives
    // it.
    std::vector<Color32> rows = FlipRows(_pixels.data(), _width, _height, rowBytes);
    const Surface surface(
        SDL_CreateRGBSurfaceWithFormatFrom(rows.data(), _width, _height, 32, rowBytes, SDL_PIXELFORMAT_RGBA32),
        &SDL_FreeSurface);

    std::string file;
    SDL_RWops stream{};
    stream.hidden.unknown.data1 = &file;
    // Appends to the string and reports everything as written. The stream lives on the stack and
    // has no close function, hence `SDL_FALSE` when saving.
    stream.write = [](SDL_RWops* self, const void* data, size_t size, size_t count) {
        static_cast<std::string*>(self->hidden.unknown.data1)->append(static_cast<const char*>(data), size * count);
        return count;
    };
    if (!surface || IMG_SavePNG_RW(surface.get(), &stream, SDL_FALSE) != 0)
        throw IoError(fmt::format("The picture cannot be encoded: {}", SDL_GetError()));
    return file;
}

// Positions outside give the nearest edge pixel, whatever the wrap mode: (9, -1) in a texture 4
// wide reads index 3.
Color32 Texture::GetPixel(int x, int y) const {
    return At(_pixels, Math::Clamp(y, 0, _height - 1) * _width + Math::Clamp(x, 0, _width - 1));
}

Ref<Sprite> Texture::WholeSprite() {
    // As long as the earlier sprite can still be had, callers share it; otherwise a new one is
    // made.
    Ref<Sprite> sprite = _wholeSprite.Lock();
    if (!sprite) {
        _wholeSprite = sprite = Sprite::Create(this, {Vector2::Zero, Size()});
        sprite->SetName(Name());
    }
    return sprite;
}

Ref<Sprite> Sprite::Create(Ref<Texture> texture, Rect rect, Vector2 pivot, float pixelsPerUnit) {
    const auto sprite = New<Sprite>();
    sprite->texture = std::move(texture);
    sprite->rect = rect;
    sprite->pivot = pivot;
    sprite->pixelsPerUnit = pixelsPerUnit;
    return sprite;
}

// In fractions of the texture: the rect (16, 0, 32, 32) of a 64 by 64 texture gives (0.25, 0, 0.5,
// 0.5). Without a texture or with an empty rect it is the whole.
Rect Sprite::TexturePart() const {
    if (!texture || rect.width <= 0 || rect.height <= 0)
        return {0, 0, 1, 1};
    const Vector2 size = texture->Size();
    return {rect.x / size.x, rect.y / size.y, rect.width / size.x, rect.height / size.y};
}

} // namespace Zendra
