/*
 * Decodes a PNG from memory with libpng. `ReadPng` has the header read first, sizes the pixels by
 * it, and then has the rows decoded straight into them. Both steps return false on an error, whose
 * text and any warnings become one exception.
 */
#include "engine/render/png_reading.h"

#include "engine/core/errors.h"

#include <csetjmp>
#include <cstring>
#include <fmt/format.h>
#include <png.h>

namespace Zendra {
namespace {

/// The library reports through these callbacks, and an error leaves by a long jump to the reading step that was
/// running. So the steps keep no objects of their own that would need destroying.
class PngReader {
public:
    explicit PngReader(std::string_view bytes) : _bytes(bytes) {
        // `this` is the error pointer from which `Of` finds the reader again, so the object must
        // stay at its address and cannot be copied.
        _png = png_create_read_struct(PNG_LIBPNG_VER_STRING, this, &OnError, &OnWarning);
        _info = _png ? png_create_info_struct(_png) : nullptr;
        if (!_info)
            throw std::bad_alloc();
        png_set_read_fn(_png, this, &Read);
    }
    PngReader(const PngReader&) = delete;
    PngReader& operator=(const PngReader&) = delete;
    ~PngReader() { png_destroy_read_struct(&_png, &_info, nullptr); }

    /// Reads up to the pixels, and asks for them as 8-bit RGBA.
    bool ReadHeader() {
        // Each step sets its own jump target, since one is valid only while the function that set
        // it is still running.
        if (setjmp(png_jmpbuf(_png)))
            return false;
        png_read_info(_png, _info);
        png_set_expand(_png);
        png_set_strip_16(_png);
        png_set_gray_to_rgb(_png);
        // Applies only to pictures without alpha, which become opaque; an existing alpha channel
        // is kept.
        png_set_add_alpha(_png, 0xFF, PNG_FILLER_AFTER);
        png_set_interlace_handling(_png);
        // Must follow the requests above, which take effect in the row layout here: four bytes a
        // pixel.
        png_read_update_info(_png, _info);
        width = png_get_image_width(_png, _info);
        height = png_get_image_height(_png, _info);
        return true;
    }

    bool ReadRows(png_bytepp rows) {
        if (setjmp(png_jmpbuf(_png)))
            return false;
        png_read_image(_png, rows);
        // Reads on to the end of the file, so an error after the last pixel fails the picture too.
        png_read_end(_png, nullptr);
        return true;
    }

    png_uint_32 width = 0;
    png_uint_32 height = 0;
    std::string error;
    std::vector<std::string> warnings;

private:
    static PngReader& Of(png_structp png) { return *static_cast<PngReader*>(png_get_error_ptr(png)); }

    [[noreturn]] static void OnError(png_structp png, png_const_charp message) {
        Of(png).error = message;
        png_longjmp(png, 1);
    }

    static void OnWarning(png_structp png, png_const_charp message) { Of(png).warnings.emplace_back(message); }

    static void Read(png_structp png, png_bytep into, size_t count) {
        PngReader& reader = Of(png);
        // `_at` never passes the size, so the subtraction cannot wrap. `png_error` does not
        // return.
        if (count > reader._bytes.size() - reader._at)
            png_error(png, "the file ends too soon");
        std::memcpy(into, reader._bytes.data() + reader._at, count);
        reader._at += count;
    }

    std::string_view _bytes;
    size_t _at = 0;
    png_structp _png = nullptr;
    png_infop _info = nullptr;
};

} // namespace

PngPicture ReadPng(std::string_view bytes) {
    PngReader reader(bytes);
    PngPicture picture;
    bool done = reader.ReadHeader();
    if (done) {
        picture.width = static_cast<int>(reader.width);
        picture.height = static_cast<int>(reader.height);
        picture.pixels.resize(static_cast<size_t>(reader.width) * reader.height);
        // Owned here and not in `ReadRows`, where a long jump would skip its destructor.
        std::vector<png_bytep> rows(reader.height);
        // The file starts with the top row, so row 0 of 3 goes to the offset of two widths.
        for (size_t row = 0; row < rows.size(); ++row)
            rows[row] = reinterpret_cast<png_bytep>(&picture.pixels[(rows.size() - 1 - row) * reader.width]);
        done = reader.ReadRows(rows.data());
    }
    if (!done) {
        std::string problem = reader.error;
        for (const std::string& warning : reader.warnings)
            problem += "; " + warning;
        throw FormatError(fmt::format("The PNG file cannot be read: {}.", problem));
    }
    picture.warnings = std::move(reader.warnings);
    return picture;
}

} // namespace Zendra
