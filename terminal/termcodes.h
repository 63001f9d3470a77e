#pragma once
// The control strings of the terminal, as its type description gives them:
// what the frame writer builds its bytes from.
#include <functional>
#include <string>

namespace tap {

// The terminal's control strings, from its description. Rows and columns
// count from 0. An empty string or function: the terminal has none.
struct TermCodes {
    std::function<std::string(int row, int col)> cup;  // required
    std::function<std::string(int col)> hpa;
    std::function<std::string(int n)> cuf;  // n columns right
    std::function<std::string(int n)> ech;  // blank n cells from the cursor, which stays
    std::function<std::string(int colour)> setaf, setab;
    std::function<std::string(int top, int bottom)> csr;  // the scroll region, rows top to bottom
    std::function<std::string(int n)> dl, il;              // delete, insert n lines at the cursor's
    std::function<std::string(int n)> rep;                 // the glyph just written, n times more
    // cud1 and ind go out as they are: the line discipline must not make CR LF of them.
    std::string cr, cud1, cub1, cuf1, home, clear;
    std::string dl1, il1, ind, ri;  // one line deleted, inserted; scrolled up at the bottom, down at the top
    // The cursor saved, restored; empty where that would disturb the cursor
    // that entering the alternate screen saved.
    std::string sc, rc;
    std::string sgr0, bold, blink, rev;
    std::string civis, cnorm;
    std::string smacs, rmacs;        // into and out of the line-drawing set
    bool bce = false;                // erasing fills with the current background
    bool last_cell_scrolls = false;  // auto margins without the eat-newline glitch
};

}  // namespace tap
