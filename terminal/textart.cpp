#include "terminal/textart.h"

#include "terminal/glyphs.h"

namespace tap {

namespace {

// A glyph that shows no ink: only its background can be seen.
bool blank(unsigned char glyph) { return glyph == ' ' || glyph == 0 || glyph == 0xFF; }

// The colours of each cell, each sent only where it differs from the cell
// before; a blank leaves the foreground and blink as they are.
class RowWriter {
public:
    RowWriter(std::string& out, ColorDepth depth, bool bright) : out_(out), depth_(depth), bright_(bright) {}

    void cell(unsigned char glyph, unsigned char attr, const std::string& bytes)
    {
        const CellStyle s = bright_ ? bright_background_style(attr, depth_) : attr_style(attr, depth_);
        if (!blank(glyph)) {
            if (s.blink != blink_)
                out_ += s.blink ? "\033[5m" : "\033[25m";
            blink_ = s.blink;
            if (s.fg != fg_)
                out_ += color_sequence(s.fg, true);
            fg_ = s.fg;
        }
        if (s.bg != bg_)
            out_ += color_sequence(s.bg, false);
        bg_ = s.bg;
        out_ += bytes;
    }

private:
    std::string& out_;
    ColorDepth depth_;
    bool bright_;
    bool blink_ = false;  // every row starts from the terminal's defaults
    int fg_ = -1;
    int bg_ = -1;
};

}  // namespace

std::string text_art(const TextCells& cells, ColorDepth depth)
{
    static const Glyphs glyphs = utf8_glyphs();
    std::string out;
    for (int r = 0; r < cells.rows; ++r) {
        const char* text = cells.text + static_cast<size_t>(r) * cells.stride;
        const char* attrs = cells.attrs + static_cast<size_t>(r) * cells.stride;
        RowWriter row(out, depth, cells.bright_backgrounds);
        for (int c = 0; c < cells.cols; ++c) {
            const auto glyph = static_cast<unsigned char>(text[c]);
            row.cell(glyph, static_cast<unsigned char>(attrs[c]), glyphs[glyph].bytes);
        }
        out += "\033[0m\n";
    }
    return out;
}

}  // namespace tap
