/*
 * Maps the two forms in which a terminal reports colour, a palette index or RGB, to one PC number,
 * by table or by nearest match.
 */
#include "tests/e2e/support/pc_colour.h"

#include <array>
#include <limits>

namespace tap::e2e {

namespace {

struct Rgb {
    int r, g, b;
};

// The VGA text palette, by PC colour number.
constexpr std::array<Rgb, 16> kVga{{
    {0x00, 0x00, 0x00}, {0x00, 0x00, 0xAA}, {0x00, 0xAA, 0x00}, {0x00, 0xAA, 0xAA},
    {0xAA, 0x00, 0x00}, {0xAA, 0x00, 0xAA}, {0xAA, 0x55, 0x00}, {0xAA, 0xAA, 0xAA},
    {0x55, 0x55, 0x55}, {0x55, 0x55, 0xFF}, {0x55, 0xFF, 0x55}, {0x55, 0xFF, 0xFF},
    {0xFF, 0x55, 0x55}, {0xFF, 0x55, 0xFF}, {0xFF, 0xFF, 0x55}, {0xFF, 0xFF, 0xFF},
}};

// Red is bit 0 and blue bit 2 in ANSI, the reverse in PC numbers, so each entry swaps those bits:
// 3 becomes 6.
constexpr std::array<int, 8> kAnsiToPc{0, 4, 2, 6, 1, 5, 3, 7};

}  // namespace

// Index 11 looks up 3, gets 6 and adds 8 for bright: 14, yellow.
int pc_from_ansi(int ansi) { return kAnsiToPc[static_cast<unsigned>(ansi) % 8] + (ansi >= 8 ? 8 : 0); }

int nearest_vga(std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
    int best = 0;
    int best_distance = std::numeric_limits<int>::max();
    for (int i = 0; i < 16; ++i) {
        const int dr = red - kVga[i].r, dg = green - kVga[i].g, db = blue - kVga[i].b;
        const int distance = dr * dr + dg * dg + db * db;
        // The strict comparison gives a tie to the lower number.
        if (distance < best_distance) {
            best = i;
            best_distance = distance;
        }
    }
    return best;
}

}  // namespace tap::e2e
