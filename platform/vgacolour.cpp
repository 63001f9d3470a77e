/*
 * Turns palette indexes into RGB and searches the VGA table for the closest entry to a given RGB
 * value. Both directions share that table, so the first 16 xterm entries match VGA colours
 * exactly.
 */
#include "platform/vgacolour.h"

#include <array>
#include <cstddef>

namespace tap {

namespace {

constexpr std::array<std::uint32_t, 16> vga = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF,
};

// ANSI colour order (black, red, green, yellow, blue, ...) to PC colours.
constexpr std::array<int, 8> ansi_to_pc = {0, 4, 2, 6, 1, 5, 3, 7};

int channel(std::uint32_t rgb, int shift) { return static_cast<int>((rgb >> shift) & 0xFF); }

}  // namespace

int rgb_distance(std::uint32_t a, std::uint32_t b)
{
    int sum = 0;
    for (const int shift : {16, 8, 0}) {
        const int d = channel(a, shift) - channel(b, shift);
        sum += d * d;
    }
    return sum;
}

std::uint32_t vga_colour(int pc) { return vga[static_cast<std::size_t>(pc & 15)]; }

std::uint32_t xterm_colour(int index)
{
    index &= 0xFF;
    if (index < 16)
        return vga[static_cast<std::size_t>(ansi_to_pc[static_cast<std::size_t>(index & 7)] | (index & 8))];
    if (index >= 232) {
        const auto v = static_cast<std::uint32_t>(8 + 10 * (index - 232));
        return v << 16 | v << 8 | v;
    }
    constexpr std::array<std::uint32_t, 6> level = {0, 95, 135, 175, 215, 255};
    const int i = index - 16;
    // The index less 16 is read as three base-6 digits, red first: 208 gives 192, digits 5, 2, 0,
    // so 0xFF8700.
    return level[static_cast<std::size_t>(i / 36)] << 16 | level[static_cast<std::size_t>(i / 6 % 6)] << 8 |
           level[static_cast<std::size_t>(i % 6)];
}

int nearest_vga(std::uint32_t rgb, int count)
{
    int best = 0;
    for (int c = 1; c < count; ++c)
        if (rgb_distance(vga[static_cast<std::size_t>(c)], rgb) < rgb_distance(vga[static_cast<std::size_t>(best)], rgb))
            best = c;
    return best;
}

}  // namespace tap
