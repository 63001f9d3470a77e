/*
 * Finds a glyph's mirror image by one lookup in a 256-entry table, one table per direction. Both
 * are built at compile time from the pair lists, so a change to a list is all a new pair needs.
 */
#include "ioedc/mirror.h"

#include <array>
#include <utility>

namespace tap {

namespace {

using Pair = std::pair<std::uint8_t, std::uint8_t>;

// Glyphs that are each other's image in a vertical mirror.
constexpr Pair left_right[] = {
    {'(', ')'}, {'<', '>'}, {'[', ']'}, {'{', '}'}, {'/', '\\'},
    {0xDD, 0xDE},  // ▌ ▐
    {0xDA, 0xBF}, {0xC0, 0xD9}, {0xC3, 0xB4},  // ┌ ┐, └ ┘, ├ ┤
    {0xC9, 0xBB}, {0xC8, 0xBC}, {0xCC, 0xB9},  // ╔ ╗, ╚ ╝, ╠ ╣
    {0xD5, 0xB8}, {0xD4, 0xBE}, {0xC6, 0xB5},  // ╒ ╕, ╘ ╛, ╞ ╡
    {0xD6, 0xB7}, {0xD3, 0xBD}, {0xC7, 0xB6},  // ╓ ╖, ╙ ╜, ╟ ╢
    {0x10, 0x11}, {0x1A, 0x1B},                // ► ◄, → ←
    {0xAE, 0xAF}, {0xA9, 0xAA},                // « », ⌐ ¬
};

// Glyphs that are each other's image in a horizontal mirror.
constexpr Pair top_bottom[] = {
    {'/', '\\'},
    {0xDF, 0xDC},                              // ▀ ▄
    {0xDA, 0xC0}, {0xBF, 0xD9}, {0xC2, 0xC1},  // ┌ └, ┐ ┘, ┬ ┴
    {0xC9, 0xC8}, {0xBB, 0xBC}, {0xCB, 0xCA},  // ╔ ╚, ╗ ╝, ╦ ╩
    {0xD5, 0xD4}, {0xB8, 0xBE}, {0xD1, 0xCF},  // ╒ ╘, ╕ ╛, ╤ ╧
    {0xD6, 0xD3}, {0xB7, 0xBD}, {0xD2, 0xD0},  // ╓ ╙, ╖ ╜, ╥ ╨
    {0x1E, 0x1F}, {0x18, 0x19},                // ▲ ▼, ↑ ↓
    {0xF4, 0xF5},                              // ⌠ ⌡
};

template <std::size_t N>
constexpr std::array<std::uint8_t, 256> table(const Pair (&pairs)[N])
{
    std::array<std::uint8_t, 256> t{};
    // Start with every glyph as its own image, so one that is in no pair comes back unchanged.
    for (int i = 0; i < 256; ++i)
        t[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(i);
    // Each pair is entered both ways: 0xDA gives 0xBF and 0xBF gives 0xDA, so mirroring twice
    // restores the glyph. That holds only while a glyph is in at most one pair of a list, as a
    // later pair would overwrite its entry.
    for (const auto& [a, b] : pairs) {
        t[a] = b;
        t[b] = a;
    }
    return t;
}

constexpr auto lr = table(left_right);
constexpr auto tb = table(top_bottom);

}  // namespace

std::uint8_t mirror_left_right(std::uint8_t glyph) { return lr[glyph]; }
std::uint8_t mirror_top_bottom(std::uint8_t glyph) { return tb[glyph]; }

}  // namespace tap
