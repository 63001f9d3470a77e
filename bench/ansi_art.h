#pragma once
// Real-looking ANSI art for the driver benchmarks: screens of 25 lines made
// of shade, block and box-drawing characters with a colour change every few
// cells, in the forms other ANSI editors write (full and partial SGR, iCE
// blink backgrounds, cursor-forward runs instead of blanks), each line reset
// and ended with CR LF. Deterministic for a seed.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>

namespace tap::bench {

class ArtGenerator {
public:
    explicit ArtGenerator(std::uint64_t seed) : state(seed | 1) {}

    // The opening of a file: private modes, reset, clear.
    static std::string header() { return "\x1b[?7h\x1b[0m\x1b[2J\x1b[1;1H"; }

    std::string screen()
    {
        std::string out;
        for (int i = 0; i < 25; ++i)
            line(out);
        return out;
    }

    // One line of at most 79 cells, ended by a reset and CR LF.
    void line(std::string& out)
    {
        const int width = 60 + pick(20);
        int col = 0;
        while (col < width) {
            if (pick(3) == 0)
                colour(out);
            if (pick(12) == 0) {
                const int n = std::min(1 + pick(8), 79 - col);
                out += "\x1b[" + std::to_string(n) + "C";
                col += n;
                continue;
            }
            const int n = std::min(1 + pick(10), 79 - col);
            const unsigned char c = glyph();
            out.append(static_cast<size_t>(n), static_cast<char>(c));
            col += n;
        }
        out += "\x1b[0m\r\n";
    }

private:
    int pick(int n)
    {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        return static_cast<int>(state % static_cast<std::uint64_t>(n));
    }

    unsigned char glyph()
    {
        static const unsigned char shades[] = {0xB0, 0xB1, 0xB2, 0xDB, 0xDC, 0xDF, 0xDD, 0xDE, 0xFE, 0xF9};
        static const unsigned char boxes[] = {0xC4, 0xCD, 0xB3, 0xBA, 0xDA, 0xBF, 0xC9, 0xBB, 0xC8, 0xBC};
        const int k = pick(10);
        if (k < 6)
            return shades[pick(10)];
        if (k < 8)
            return boxes[pick(10)];
        if (k < 9)
            return static_cast<unsigned char>('A' + pick(26));
        return ' ';
    }

    void colour(std::string& out)
    {
        const int fg = 30 + pick(8), bg = 40 + pick(8);
        char seq[24];
        switch (pick(7)) {
        case 0: std::snprintf(seq, sizeof seq, "\x1b[0;%d;%d;%dm", pick(2), fg, bg); break;
        case 1: std::snprintf(seq, sizeof seq, "\x1b[%dm", fg); break;
        case 2: std::snprintf(seq, sizeof seq, "\x1b[1;%dm", fg); break;
        case 3: std::snprintf(seq, sizeof seq, "\x1b[%dm", bg); break;
        case 4: std::snprintf(seq, sizeof seq, "\x1b[5;%dm", bg); break;
        case 5: std::snprintf(seq, sizeof seq, "\x1b[22;%d;%dm", fg, bg); break;
        default: std::snprintf(seq, sizeof seq, "\x1b[0m"); break;
        }
        out += seq;
    }

    std::uint64_t state;
};

// Whole screens of art, after the header, until at least bytes long.
inline std::string generate_art(size_t bytes, std::uint64_t seed = 1)
{
    ArtGenerator gen(seed);
    std::string out = ArtGenerator::header();
    while (out.size() < bytes)
        out += gen.screen();
    return out;
}

}  // namespace tap::bench
