/*
 * Holds the expected text of the panels as constant tables for tests to compare with a drawn
 * screen. Each function returns a reference to its own static PanelLines, built on the first call
 * and shared by later ones, so callers may keep the reference while the program runs. Rows are
 * UTF-32 with one code point a glyph, so an index into a row is also a distance in screen columns.
 */
#pragma once
// The panels as the user is meant to read them, in their glyphs: where each
// one stands and its rows, one under the other from one screen column.
#include <string>
#include <vector>

namespace tap::test {

// Column and top count from 1: glyph i of rows[r] stands at column + i, row top + r. Rows may
// differ in length, as the help panel's prompt does.
struct PanelLines {
    int column;
    int top;
    std::vector<std::u32string> rows;
};

inline const PanelLines& boxset_lines()
{
    // Seventeen rows from row 2 fill rows 2 to 18, and 36 glyphs from column 5 reach column 40.
    // The sample boxes overlap: each starts one row lower and one column further right than the
    // one before, and covers part of it. Moving one sample therefore changes the rows of its
    // neighbours too.
    static const PanelLines p{5, 2, {
        U"╔══════════════════════════════════╗",
        U"║  Box Character Selection:        ║",
        U"║                                  ║",
        U"║               ┌───┐              ║",
        U"║  a. single    │╔═══╗             ║",
        U"║  b. double    └║╒═══╕            ║",
        U"║  c. sing/doub  ╚│╓───╖           ║",
        U"║  d. doub/sing   ╘║+---+          ║",
        U"║  e. ascii        ╙|░░░░░         ║",
        U"║  f. half1         +░▒▒▒▒▒        ║",
        U"║  g. half2           ▒▓▓▓▓▓       ║",
        U"║  h. half3            ▓█████      ║",
        U"║  i. solid             █████      ║",
        U"║                                  ║",
        U"║  Selection (a-i)?                ║",
        U"║                                  ║",
        U"╚══════════════════════════════════╝",
    }};
    return p;
}

// The special-character panel around its code table: rows 1-4, then the ten
// rows of codes (5-14), then rows 15-16.
inline const PanelLines& specchar_head()
{
    // In the heading row, digit d is at index 4 + 2d, so on screen at column 9 + 2d: 0 at column
    // 9, F at column 39, just inside the frame.
    static const PanelLines p{5, 1, {
        U"╔══════════════════════════════════╗",
        U"║  Special Character Selection:    ║",
        U"║     (use ctrl-L to deposit)      ║",
        U"║   0 1 2 3 4 5 6 7 8 9 A B C D E F║",
    }};
    return p;
}

inline const PanelLines& specchar_tail()
{
    // Top is 15 because the head takes rows 1 to 4 and the codes the ten rows after it. A change
    // in the number of rows above must move this too.
    static const PanelLines p{5, 15, {
        U"║  Selection (xx) ?                ║",
        U"╚══════════════════════════════════╝",
    }};
    return p;
}

inline const PanelLines& color_lines()
{
    // Fourteen rows, 1 to 14. Rows 5 to 12 are blank inside the frame in this table, eight rows
    // under the sixteen digits of the heading.
    static const PanelLines p{5, 1, {
        U"╔══════════════════════════════════╗",
        U"║  Color Attribute Selection:      ║",
        U"║     (use F3 to paint with it)    ║",
        U"║   0 1 2 3 4 5 6 7 8 9 A B C D E F║",
        U"║                                  ║",
        U"║                                  ║",
        U"║                                  ║",
        U"║                                  ║",
        U"║                                  ║",
        U"║                                  ║",
        U"║                                  ║",
        U"║                                  ║",
        U"║  Selection (xx) ?                ║",
        U"╚══════════════════════════════════╝",
    }};
    return p;
}

// The help panel, and its prompt below the frame on row 24.
inline const PanelLines& help_lines()
{
    // The frame takes the first 23 entries, so the prompt, entry 23 counted from 0, lands on row
    // 24. The prompt starts at column 5 like the frame but is shorter, so a comparison has to use
    // each row's own length.
    static const PanelLines p{5, 1, {
        U"╔═════════════════════════════════════════════════════════════════════╗",
        U"║    Cursor Movement:         F1 -   show this help screen            ║",
        U"║                             F2 -   view/select special character    ║",
        U"║           ^e                F3 -   color a rectangular region       ║",
        U"║                             F4 -   UNDO                             ║",
        U"║            ^                F5 -   set working colors (for F3)      ║",
        U"║            |                F6 -   select box draw character set    ║",
        U"║            |                F7/F8, ^b/^u - make/unmake a box        ║",
        U"║    ^s <----o----> ^d        F9/F10 - horizontal/vertical line draw  ║",
        U"║            |                Home - go to top left hand corner       ║",
        U"║            |                PgUp, ^r - go to top line               ║",
        U"║ or use     v                PgDn, ^c - go to bottom line            ║",
        U"║ cursor                      End, ^w - save changes, exit            ║",
        U"║ keys...   ^x                Ins, ^v - toggle insert mode            ║",
        U"║                             Del, ^g - delete one character          ║",
        U"║                             Tab, ^i - go to next tab position       ║",
        U"║    NOTE: ^ = hold Ctrl      ^y - delete a line                      ║",
        U"║                             ^z - blank the entire screen            ║",
        U"║                             ^t - delete word right                  ║",
        U"║ ^l - deposit speciaL char   ^a/^f - advance one word left/right     ║",
        U"║ ^k - toggle color synch     ^qs/^qd - go to beginning/end of line   ║",
        U"║ (to make color follow txt)  ^n - insert line after this character   ║",
        U"╚═════════════════════════════════════════════════════════════════════╝",
        U"Press any key to continue editing...",
    }};
    return p;
}

}  // namespace tap::test
