/*
 * Turns PNG bytes into RGB pixels, compares two such pictures, and has the ansilove command draw a
 * reference picture. A failure to decode or draw is carried in Pixels::error. The comparison looks
 * at that first, so an unreadable picture never counts as equal, even to another unreadable one.
 */
#include "tests/support/png_pixels.h"

#include <png.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <iterator>

#include "tests/support/command.h"

namespace tap::test {

Pixels decode_png(std::string_view png)
{
    Pixels p;
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_memory(&image, png.data(), png.size()) == 0) {
        p.error = image.message;
        return p;
    }
    // The format must be set before the buffer is sized, since PNG_IMAGE_SIZE depends on it. With
    // 3 bytes a pixel, 640x400 takes 768000 bytes.
    image.format = PNG_FORMAT_RGB;
    p.rgb.resize(PNG_IMAGE_SIZE(image));
    if (png_image_finish_read(&image, nullptr, p.rgb.data(), 0, nullptr) == 0) {
        p.error = image.message;
        p.rgb.clear();
        return p;
    }
    p.width = static_cast<int>(image.width);
    p.height = static_cast<int>(image.height);
    return p;
}

std::string pixel_difference(const Pixels& got, const Pixels& want)
{
    if (!got.error.empty() || !want.error.empty())
        return "unreadable: '" + got.error + "' / '" + want.error + "'";
    // Equal sizes are settled first, so the loop below can index both buffers with one i.
    if (got.width != want.width || got.height != want.height)
        return "size " + std::to_string(got.width) + "x" + std::to_string(got.height) + " against "
               + std::to_string(want.width) + "x" + std::to_string(want.height);
    for (size_t i = 0; i < got.rgb.size(); i += 3) {
        if (got.rgb[i] == want.rgb[i] && got.rgb[i + 1] == want.rgb[i + 1] && got.rgb[i + 2] == want.rgb[i + 2])
            continue;
        const auto hex = [](const std::vector<std::uint8_t>& v, size_t at) {
            std::array<char, 8> t{};
            std::snprintf(t.data(), t.size(), "%02x%02x%02x", v[at], v[at + 1], v[at + 2]);
            return std::string(t.data());
        };
        // From byte offset to position: at width 8, i = 30 is pixel 10, reported as (2, 1), both
        // counted from 0.
        const size_t n = i / 3;
        return "pixel (" + std::to_string(n % static_cast<size_t>(got.width)) + ", "
               + std::to_string(n / static_cast<size_t>(got.width)) + "): " + hex(got.rgb, i) + " against "
               + hex(want.rgb, i);
    }
    return "";
}

Pixels ansilove_drawing(const std::filesystem::path& file)
{
    // Written next to the input file, so that directory must be writable; the picture is removed
    // once it has been read.
    const std::filesystem::path out = file.string() + ".ansilove.png";
    const CommandResult r = run_command({{"ansilove", "-q", "-S", "-o", out.string(), file.string()}});
    Pixels p;
    if (r.status != 0) {
        p.error = "ansilove exited " + std::to_string(r.status) + ": " + r.err + r.out;
        return p;
    }
    std::ifstream in(out, std::ios::binary);
    p = decode_png(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));
    std::filesystem::remove(out);
    return p;
}

}  // namespace tap::test
