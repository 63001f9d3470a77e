#pragma once
// The emulated PC text page: rows of cells, each a character byte then its
// attribute byte. Everything on screen lives here; the presenter shows it.
// The PC's page is 80 x 25, and so is the page of the default mode; canvas
// mode gives it the terminal's size (never less than 80 x 25).
#include <cstddef>
#include <span>
#include <vector>

namespace tap {

inline constexpr int page_cols = 80;
inline constexpr int page_rows = 25;
inline constexpr int page_bytes = page_cols * page_rows * 2;

// A size in rows and columns: of a page, or of the terminal.
struct Geometry {
    int rows = page_rows;
    int cols = page_cols;
    bool operator==(const Geometry&) const = default;
};

class TextPage {
public:
    // A page of g.rows x g.cols cells, every byte zero.
    explicit TextPage(Geometry g = {});

    Geometry geometry() const { return {rows_, cols_}; }
    int rows() const { return rows_; }
    int cols() const { return cols_; }

    unsigned char* data() { return cells_.data(); }
    const unsigned char* data() const { return cells_.data(); }
    std::size_t size() const { return cells_.size(); }
    unsigned char& operator[](std::size_t at) { return cells_[at]; }
    unsigned char operator[](std::size_t at) const { return cells_[at]; }
    auto begin() { return cells_.begin(); }
    auto end() { return cells_.end(); }
    auto begin() const { return cells_.begin(); }
    auto end() const { return cells_.end(); }
    std::span<const unsigned char> cells() const { return cells_; }
    void fill(unsigned char byte);

    // Byte offset of the cell at column x, row y (both from 1).
    int offset(int x, int y) const { return ((y - 1) * cols_ + (x - 1)) * 2; }
    // The cells of row y (from 1).
    unsigned char* row(int y) { return data() + offset(1, y); }
    const unsigned char* row(int y) const { return data() + offset(1, y); }

    // Takes the size g, every cell a blank in attr.
    void reshape(Geometry g, unsigned char attr);

    bool operator==(const TextPage&) const = default;

private:
    int rows_ = page_rows;
    int cols_ = page_cols;
    std::vector<unsigned char> cells_;
};

using vscreen = TextPage;
using vptr = vscreen*;

// The one video page of the program.
vscreen& videopage();

// Byte offset of the cell at column x, row y (both from 1) on a page of the
// PC's 80 columns.
constexpr int cell_offset(int x, int y) { return ((y - 1) * page_cols + (x - 1)) * 2; }

// Colour of the terminal area outside the page (0-15).
int border_color();
void set_border_color(int color);

// What attribute bit 7 shows as: blink (false, the PC's default), or a bright
// background (true, the adapter's blink switched off, as iCE colours need).
bool bright_backgrounds();
void set_bright_backgrounds(bool on);

// The count cells from cells on (a character byte, then its attribute) become
// blanks in attr.
void blank_cells(unsigned char* cells, int count, unsigned char attr);

// Moves every row up by one; the bottom row becomes blanks in attr.
void scroll_page_up(vscreen& page, unsigned char attr);

}  // namespace tap
