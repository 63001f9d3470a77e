#pragma once
// Terminal colours read back as PC colour numbers 0-15 (0 black, 1 blue,
// 2 green, 3 cyan, 4 red, 5 magenta, 6 brown, 7 light grey, 8-15 their
// bright forms), so that tests speak the editor's own colour language.
#include <cstdint>

namespace tap::e2e {

// ANSI palette index 0-15 to PC colour: the two orders swap red and blue,
// and yellow/brown and cyan.
int pc_from_ansi(int ansi);

// The VGA text palette colour nearest to an RGB value.
int nearest_vga(std::uint8_t red, std::uint8_t green, std::uint8_t blue);

}  // namespace tap::e2e
