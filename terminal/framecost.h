#pragma once
// What the frame writer's choices cost in bytes, on one terminal: a colour
// change, a cursor movement, a glyph, a run of cells, an erase and a repeat,
// each as the bytes it sends and their count. The scroll planner, the row runs and their
// order weigh every choice in these figures, and send the bytes they priced.
#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "terminal/framecells.h"
#include "terminal/glyphs.h"
#include "terminal/palette.h"
#include "terminal/termcodes.h"

namespace tap {

class FrameCost {
public:
    // Looks: the 256 attributes, the 16 border colours, then attributes
    // 0x80-0xFF with a bright background.
    static constexpr int looks = 256 + 16 + 128;
    static constexpr int bright_looks = 256 + 16;

    // A control string, sent `times` times.
    struct Piece {
        const std::string* text = nullptr;
        int times = 0;
        int size() const { return text ? static_cast<int>(text->size()) * times : 0; }
    };
    // A cursor movement.
    struct Way {
        std::array<Piece, 3> pieces{};
        int cost = 0;
    };

    FrameCost(TermCodes codes, ColorDepth depth, Glyphs glyphs);
    const TermCodes& codes() const { return codes_; }
    // The terminal's size, which the cached moves depend on.
    void resize(int rows, int cols);

    // Cells.
    Cell cell_of(unsigned char glyph, int look) const;
    static int face_of(Cell c) { return static_cast<int>(c >> 8); }
    bool blank(Cell c) const { return blank_glyph_[c & 0xFF]; }
    // Whether c's glyph is the space (not only a blank).
    bool space(Cell c) const { return (c & 0xFF) == static_cast<Cell>(glyph_class_[' ']); }
    int glyph_size(Cell c) const { return static_cast<int>(glyphs_[c & 0xFF].bytes.size()); }
    bool repeatable(Cell c) const;
    void glyph(Cell c, int& line_drawing, std::string& out) const;
    // The look of a page attribute, bit 7 a bright background or not.
    static int look_of(int attr, bool bright) { return bright && attr >= 0x80 ? bright_looks + attr - 0x80 : attr; }
    // The first look with the same colours.
    int same_look(int look) const { return look_class_[look]; }

    // Colours. A pen is the look the terminal writes in; -1: not known.
    bool shows(int pen, Cell c) const;
    int pen_for(int pen, Cell c);
    void sgr(int from, int to, std::string& out);
    int colours(int from, int to);  // the bytes of sgr(from, to)
    // A run: the bytes that write cells [from, to) of a row one by one from
    // pen, which becomes the pen they leave (no erase or repeat counted).
    int cells(const Cell* row, int from, int to, int& pen);
    bool erasable(int look) const;

    // Cursor movement.
    Way way(Pos from, Pos to);
    Way across(int row, int from, int to);
    int move(Pos from, Pos to) { return way(from, to).cost; }
    static void send(const Way& w, std::string& out);
    const std::string& cup(int row, int col);

    // Erasing n cells from the cursor, repeating the last glyph n times more:
    // empty where the terminal has neither.
    const std::string& erase(int n) { return cached(ech_, n, codes_.ech); }
    const std::string& repeat(int n) { return cached(rep_, n, codes_.rep); }

private:
    const std::string& cached(std::vector<std::optional<std::string>>& cache, int n,
                              const std::function<std::string(int)>& make);

    TermCodes codes_;
    std::array<CellStyle, looks> styles_{};
    std::array<int, looks> look_class_{};   // the first look with the same style
    std::array<int, looks> blank_class_{};  // the first look whose blank shows the same
    std::array<int, 256> glyph_class_{};    // the first byte with the same glyph
    std::array<bool, 256> blank_glyph_{};   // glyph classes that show no ink
    Glyphs glyphs_;
    std::array<std::string, looks> setaf_{}, setab_{};  // each look's colours
    std::vector<short> colour_costs_;       // (from + 1) * looks + to; -1: not yet known
    int cols_ = 0;
    std::vector<std::optional<std::string>> cup_, hpa_, cuf_, ech_, rep_;
    std::string scratch_;
};

}  // namespace tap
