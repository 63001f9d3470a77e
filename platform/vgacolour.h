#pragma once
// The 16 colours of the VGA text palette, and the nearest of them to the
// colours of later terminals (the xterm 256-colour palette, 24-bit RGB), so
// that art drawn in those colours can be held in PC text attributes.
#include <cstdint>

namespace tap {

// The VGA colour of PC colour 0-15 (bright ones 8-15), as 0xRRGGBB.
std::uint32_t vga_colour(int pc);

// Entry 0-255 of the xterm palette as 0xRRGGBB: 0-15 are the ANSI colours,
// taken as the VGA ones; 16-231 the colour cube; 232-255 the grey ramp.
std::uint32_t xterm_colour(int index);

// Squared distance of two 0xRRGGBB colours in RGB.
int rgb_distance(std::uint32_t a, std::uint32_t b);

// The PC colour (0 to count - 1, count 8 or 16) nearest to rgb by squared
// distance in RGB; of two as near, the lower number.
int nearest_vga(std::uint32_t rgb, int count);

}  // namespace tap
