#pragma once

#include "engine/core/color.h"

#include <string>
#include <string_view>
#include <vector>

namespace Zendra {

struct PngPicture {
    int width = 0;
    int height = 0;
    /// Row after row, from the bottom.
    std::vector<Color32> pixels;
    /// What the reader found amiss without giving up.
    std::vector<std::string> warnings;
};

/// Reads the bytes of a PNG file of any colour type as 8-bit RGBA. A file that cannot be read is a FormatError that
/// says why. Nothing is written to standard error.
PngPicture ReadPng(std::string_view bytes);

} // namespace Zendra
