#include "terminal/glyphs.h"

#include "platform/cp437.h"

namespace tap {

namespace {

// ASCII stand-ins for the bytes that are not printable ASCII, by their code
// page 437 glyph: letters without their accents, arrows as < > ^ v, lines
// as - | = and junctions as +.
constexpr std::string_view low_stand_ins = " oO****.#o#*****><|!PS_|^v><L-^v";  // 0x00-0x1F
constexpr std::string_view high_stand_ins =                                 // 0x80-0xFF
    "CueaaaaceeeiiiAA"
    "EaAooouuyOUcLYPf"
    "aiounNao?--%%!<>"
    ":%#|++++++|+++++"
    "++++-++++++++=++"
    "+++++++++++#_[]\""
    "aBGpSsutFOOd8fen"
    "=+><()/~o..vn2# ";
constexpr char house_stand_in = '^';  // 0x7F

// The line-drawing names of the shade, box and block glyphs 0xB0-0xDF
// (space: none); double lines are drawn single.
constexpr std::string_view line_names =
    "aaaxuuukkuxkjjjk"
    "mvwtqnttmlvwtqnv"
    "vwwmmllnnjl0    ";
constexpr int line_first = 0xB0;

static_assert(low_stand_ins.size() == 32 && high_stand_ins.size() == 128 && line_names.size() == 48);

}  // namespace

Glyphs utf8_glyphs()
{
    Glyphs g{};
    for (int b = 0; b < 256; ++b)
        append_utf8(g[b].bytes, cp437_to_unicode(static_cast<unsigned char>(b)));
    return g;
}

Glyphs ascii_glyphs(std::string_view acsc)
{
    std::array<char, 128> drawn_by{};  // line-drawing name -> the character to send
    for (size_t i = 0; i + 1 < acsc.size(); i += 2) {
        const auto name = static_cast<unsigned char>(acsc[i]);
        const auto c = static_cast<unsigned char>(acsc[i + 1]);
        if (name < 0x80 && c >= 0x20 && c < 0x7F)
            drawn_by[name] = static_cast<char>(c);
    }
    Glyphs g{};
    for (int b = 0; b < 256; ++b) {
        char c = static_cast<char>(b);
        if (b < 0x20)
            c = low_stand_ins[b];
        else if (b == 0x7F)
            c = house_stand_in;
        else if (b >= 0x80)
            c = high_stand_ins[b - 0x80];
        g[b].bytes.assign(1, c);
        if (b >= line_first && b < line_first + static_cast<int>(line_names.size())) {
            const char name = line_names[b - line_first];
            if (name != ' ' && drawn_by[static_cast<unsigned char>(name)] != 0)
                g[b] = {std::string(1, drawn_by[static_cast<unsigned char>(name)]), true};
        }
    }
    return g;
}

}  // namespace tap
