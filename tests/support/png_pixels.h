#pragma once
// PNG files read back as pixels (libpng), and ansilove's own drawing of a
// file, for checking the PNG export pixel for pixel.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace tap::test {

struct Pixels {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgb;  // 3 bytes a pixel, row by row
    std::string error;              // why the PNG could not be read
};

Pixels decode_png(std::string_view png);

// Where two pictures differ ("size 640x400 against 640x416", "pixel (3, 17):
// 0000aa against aa0000"), or "" when they are the same.
std::string pixel_difference(const Pixels& got, const Pixels& want);

// What `ansilove -q -S -o OUT FILE` draws of the file (SAUCE record used
// for the render options, as a viewer would), read back; error set when it
// failed.
Pixels ansilove_drawing(const std::filesystem::path& file);

}  // namespace tap::test
