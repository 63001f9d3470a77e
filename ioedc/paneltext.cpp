/*
 * Builds the texts that the pickers and help pages show, each as rows of CP437 bytes with a column
 * and a top row. to_cp437 turns each glyph into one byte, so a row's length in bytes is its width
 * on screen. Each panel is built in a static local on the first call, and later calls hand out the
 * same object. bwrite_panel in ioedc/panel.cpp puts rows[i] on screen row top + i, so adding or
 * removing a row moves whatever stands below it.
 */
#include "ioedc/paneltext.h"

#include <initializer_list>
#include <string_view>

#include "platform/cp437.h"
#include "platform/utf8.h"

namespace tap {

namespace {

// The texts below are kept as their glyphs for reading; each is turned into
// CP437 bytes once, on first use.
std::string to_cp437(std::string_view utf8)
{
    std::string out;
    for (size_t i = 0; i < utf8.size();) {
        // A glyph may take several bytes in the source: ║ is three in UTF-8 and becomes the single
        // byte 0xBA, so the loop steps by the decoded length.
        const Utf8Char c = utf8_at(utf8, i);
        out.push_back(static_cast<char>(unicode_to_cp437(c.cp)));
        // A length of 0 still moves on by one byte; without that the loop would never end on such
        // input.
        i += c.len == 0 ? 1 : c.len;
    }
    return out;
}

// A braced list picks this overload, a single text the one above. The order is kept, since a row's
// index decides its screen row.
std::vector<std::string> to_cp437(std::initializer_list<std::string_view> rows)
{
    std::vector<std::string> out;
    for (const auto row : rows)
        out.push_back(to_cp437(row));
    return out;
}

// One row of the special-character table: the group digit under the frame's
// left edge, then the sixteen codes two columns apart. Code 0 would end the
// text, so 0x01 stands in for it.
std::string specchar_row(int first)
{
    static const char digits[] = "0123456789ABCDEF";
    // Laid out to fit the heading in specchar_panel: frame, digit and two blanks put code k at
    // byte 4 + 2k, below its own hex digit. The row comes to 36 bytes, as wide as the frame.
    std::string row = to_cp437("║");
    row += digits[first / 16];
    row += "  ";
    for (int k = 0; k < 16; ++k) {
        const int code = first + k == 0 ? 0x01 : first + k;
        row += static_cast<char>(code);
        row += k < 15 ? " " : to_cp437("║");
    }
    return row;
}

}  // namespace

// Rows 0 and 1 give 0x00 and 0x10, then the table jumps: row 2 gives 0x80 and row 9 gives 0x80 + 7
// * 16 = 0xF0. Codes 0x20 to 0x7F get no row. row_index must stay within 0 to 9, since 10 would
// give 0x100, past the byte range.
int specchar_group_start(int row_index) { return row_index < 2 ? row_index * 16 : 0x80 + (row_index - 2) * 16; }

// The choices a to i stand on screen rows 6 to 14 and the question on row 16. The samples beside
// them overlap like a staircase, so one row can hold parts of several boxes.
const PanelText& boxset_panel()
{
    // Rows are padded to 36 glyphs. A shorter one would let the screen show through, because
    // bwrite writes only the characters it is given.
    static const PanelText panel{5, 2, to_cp437({
        "╔══════════════════════════════════╗",
        "║  Box Character Selection:        ║",
        "║                                  ║",
        "║               ┌───┐              ║",
        "║  a. single    │╔═══╗             ║",
        "║  b. double    └║╒═══╕            ║",
        "║  c. sing/doub  ╚│╓───╖           ║",
        "║  d. doub/sing   ╘║+---+          ║",
        "║  e. ascii        ╙|░░░░░         ║",
        "║  f. half1         +░▒▒▒▒▒        ║",
        "║  g. half2           ▒▓▓▓▓▓       ║",
        "║  h. half3            ▓█████      ║",
        "║  i. solid             █████      ║",
        "║                                  ║",
        "║  Selection (a-i)?                ║",
        "║                                  ║",
        "╚══════════════════════════════════╝",
    })};
    return panel;
}

const PanelText& specchar_panel()
{
    // The lambda lets rows be appended before the panel becomes const; it runs once, when the
    // static is initialised.
    static const PanelText panel = [] {
        PanelText p{5, 1, to_cp437({
            "╔══════════════════════════════════╗",
            "║  Special Character Selection:    ║",
            "║     (use ctrl-L to deposit)      ║",
            "║   0 1 2 3 4 5 6 7 8 9 A B C D E F║",
        })};
        // Row i is appended as rows[4 + i] and lands on screen row 5 + i, so 0xF0 comes last, on
        // row 14. The bound of 10 must match the range of specchar_group_start.
        for (int i = 0; i < 10; ++i)
            p.rows.push_back(specchar_row(specchar_group_start(i)));
        // This becomes rows[14], screen row 15. With the frame at column 5, two blanks after the
        // question mark lead up to column 26, where hexfield edits; moving one means moving the
        // other.
        p.rows.push_back(to_cp437("║  Selection (xx) ?                ║"));
        p.rows.push_back(to_cp437("╚══════════════════════════════════╝"));
        return p;
    }();
    return panel;
}

const PanelText& color_panel()
{
    static const PanelText panel = [] {
        PanelText p{5, 1, to_cp437({
            "╔══════════════════════════════════╗",
            "║  Color Attribute Selection:      ║",
            "║     (use F3 to paint with it)    ║",
            "║   0 1 2 3 4 5 6 7 8 9 A B C D E F║",
        })};
        // Blank rows keep screen rows 5 to 12 inside the frame for the grid, which is drawn
        // separately. A panel text could not colour it cell by cell, as bwrite gives a whole text
        // one attribute.
        for (int i = 0; i < 8; ++i)
            p.rows.push_back(to_cp437("║                                  ║"));
        p.rows.push_back(to_cp437("║  Selection (xx) ?                ║"));
        p.rows.push_back(to_cp437("╚══════════════════════════════════╝"));
        return p;
    }();
    return panel;
}

// A frame of 23 rows on columns 5 to 75, then the prompt on row 24. canvas_first_help_panel
// replaces four of these rows by index, so a row added or removed here affects it too.
const PanelText& help_panel()
{
    static const PanelText panel{5, 1, to_cp437({
        "╔═════════════════════════════════════════════════════════════════════╗",
        "║    Cursor Movement:         F1 -   show this help screen            ║",
        "║                             F2 -   view/select special character    ║",
        "║           ^e                F3 -   color a rectangular region       ║",
        "║                             F4 -   UNDO                             ║",
        "║            ^                F5 -   set working colors (for F3)      ║",
        "║            |                F6 -   select box draw character set    ║",
        "║            |                F7/F8, ^b/^u - make/unmake a box        ║",
        "║    ^s <----o----> ^d        F9/F10 - horizontal/vertical line draw  ║",
        "║            |                Home - go to top left hand corner       ║",
        "║            |                PgUp, ^r - go to top line               ║",
        "║ or use     v                PgDn, ^c - go to bottom line            ║",
        "║ cursor                      End, ^w - save changes, exit            ║",
        "║ keys...   ^x                Ins, ^v - toggle insert mode            ║",
        "║                             Del, ^g - delete one character          ║",
        "║                             Tab, ^i - go to next tab position       ║",
        "║    NOTE: ^ = hold Ctrl      ^y - delete a line                      ║",
        "║                             ^z - blank the entire screen            ║",
        "║                             ^t - delete word right                  ║",
        "║ ^l - deposit speciaL char   ^a/^f - advance one word left/right     ║",
        "║ ^k - toggle color synch     ^qs/^qd - go to beginning/end of line   ║",
        "║ (to make color follow txt)  ^n - insert line after this character   ║",
        "╚═════════════════════════════════════════════════════════════════════╝",
        "Press any key to continue editing...",
    })};
    return panel;
}

// The help page as canvas mode shows it first: the same page, with the rows
// whose keys mean something else on a canvas saying what they do there.
const PanelText& canvas_first_help_panel()
{
    static const PanelText panel = [] {
        // A copy, so the edits below leave the panel of help_panel() alone. The call also builds
        // that panel if it does not exist yet.
        PanelText p = help_panel();
        // Indices count from 0 at the top edge: rows[10] is the PgUp line on screen row 11,
        // rows[17] the ^z line on row 18, and rows[23] the prompt. Framed replacements keep the
        // width of 71 glyphs.
        p.rows[10] = to_cp437("║            |                PgUp, ^r - move up a view               ║");
        p.rows[11] = to_cp437("║ or use     v                PgDn, ^c - move down a view             ║");
        p.rows[17] = to_cp437("║                             ^z - blank the entire canvas            ║");
        p.rows[23] = to_cp437("Press any key for the canvas mode keys...");
        return p;
    }();
    return panel;
}

// The prompts link the canvas pages: each names what the following page is about. "The next page"
// in the F4 row means canvas_drawing_help_panel, so the order of the pages matters.
const PanelText& canvas_help_panel()
{
    // Figures such as 22 rows and 9999 are plain text here, not taken from a constant, so they
    // have to be changed by hand along with the behaviour they describe.
    static const PanelText panel{5, 1, to_cp437({
        "╔═════════════════════════════════════════════════════════════════════╗",
        "║    Canvas Mode:                                                     ║",
        "║                                                                     ║",
        "║    The view fills the terminal (22 rows on 80 x 25) and follows the ║",
        "║    cursor, sideways too. Every command acts on the whole canvas.    ║",
        "║                                                                     ║",
        "║    Up/Down, ^e/^x - at the view's edge, scroll it by one row        ║",
        "║    Down/Enter on the last row - add a blank row (up to 9999)        ║",
        "║    PgUp/PgDn, ^r/^c - move cursor and view by the view's height     ║",
        "║    Home - go to the top left hand corner of the canvas              ║",
        "║    ^qr/^qc - go to the first/last row of the canvas                 ║",
        "║    ^y - delete a canvas row (the canvas gets shorter)               ║",
        "║    ^n - insert line after this character (grows, up to 9999)        ║",
        "║    ^z - blank the entire canvas                                     ║",
        "║    F3, F7, F8 - the corners may be in different views               ║",
        "║    F9/F10 - lines run to the canvas's right/bottom edge             ║",
        "║    F4 - undo one step; Alt-R, Shift-F4 - redo (the next page)       ║",
        "║    Alt-I - toggle iCE colors (blink bit = bright background)        ║",
        "║    Alt-S - edit the SAUCE title, author and group                   ║",
        "║    Alt-W - write the canvas as a PNG beside its file (name.png)     ║",
        "║    End, ^w - ask for the output name, save the canvas and exit      ║",
        "║      at the name: Esc - back to editing, ^y - leave without saving  ║",
        "╚═════════════════════════════════════════════════════════════════════╝",
        "Press any key for the drawing keys...",
    })};
    return panel;
}

// The blank rows before the bottom edge fill the page to 24 rows, so the prompt stays on the same
// screen row as on the other pages.
const PanelText& canvas_drawing_help_panel()
{
    static const PanelText panel{5, 1, to_cp437({
        "╔═════════════════════════════════════════════════════════════════════╗",
        "║    Drawing in Colour, Glyph Sets and Undo:                          ║",
        "║                                                                     ║",
        "║    Alt-T - typing takes the working colour: on (at start) / off     ║",
        "║      on: typed letters, ^l, glyphs, F7 boxes and drawn F9/F10       ║",
        "║      lines take it (F8 and lines erased keep the cells' colours)    ║",
        "║    F5 - set it, starting from it; Esc keeps it                      ║",
        "║    Alt-1 ... Alt-0 - glyph 1-10 of the set on row 25, and move on   ║",
        "║      (Shift-F1 ... Shift-F10 too, but Shift-F4, where sent)         ║",
        "║    Alt-, / Alt-. - previous / next glyph set                        ║",
        "║    Alt-P - pick: the cell's colour and glyph become the working     ║",
        "║      colour and the ^l glyph                                        ║",
        "║    F4 - undo one step, back to the canvas as loaded                 ║",
        "║    Alt-R, Shift-F4 - redo the step undone                           ║",
        "║      Every change is a step: a typed letter or glyph, a deleted     ║",
        "║      character or word, a row command, a paint, box, line or        ║",
        "║      block, a SAUCE field, the iCE switch; the cursor goes back     ║",
        "║      to where it was made                                           ║",
        "║    Status line: ▌1F - the working colour (its foreground left,      ║",
        "║      background right), T - typing takes it, i - iCE colours on     ║",
        "║                                                                     ║",
        "║                                                                     ║",
        "╚═════════════════════════════════════════════════════════════════════╝",
        "Press any key for the block, mouse and brush keys...",
    })};
    return panel;
}

// The last page in the chain of prompts, so its own prompt leads back to editing, as the one in
// help_panel does.
const PanelText& canvas_tools_help_panel()
{
    static const PanelText panel{5, 1, to_cp437({
        "╔═════════════════════════════════════════════════════════════════════╗",
        "║    Blocks, the Mouse and the Half-Block Brush:                      ║",
        "║                                                                     ║",
        "║    Alt-B - mark a block: at one corner, then at the other           ║",
        "║    Shift+arrows - mark from the cursor;  Esc - drop the mark        ║",
        "║    Alt-C/Alt-X - copy/cut the block (cut leaves blanks in 07)       ║",
        "║    Alt-V - paste: the copy floats at the cursor                     ║",
        "║    Alt-M - move: the block is cut and floats                        ║",
        "║    Alt-H/Alt-J - flip left-right/top-bottom, glyphs mirrored        ║",
        "║    Alt-F - fill the block (G glyph, F fg, B bg, A all); with        ║",
        "║            no block, flood fill the cells like the cursor's         ║",
        "║    Alt-E - erase the block                                          ║",
        "║    While a block floats: arrows, PgUp/PgDn and the mouse move       ║",
        "║      it, Enter stamps it, Alt-V stamps a copy, Esc drops it,        ║",
        "║      Alt-H/Alt-J flip it, T - its blanks cover or show through      ║",
        "║    Alt-D - half-block brush on/off: Up/Down by half a row,          ║",
        "║            Space sets the pixel in the working foreground           ║",
        "║    Mouse: click - place the cursor; drag - draw the ^l glyph        ║",
        "║      (with the brush: pixels); right drag - mark a block;           ║",
        "║      wheel - scroll 3 rows; click row 25's glyph - take it          ║",
        "║                                                                     ║",
        "║                                                                     ║",
        "╚═════════════════════════════════════════════════════════════════════╝",
        "Press any key to continue editing...",
    })};
    return panel;
}

// The labels begin at column 13, and the longest, "Author:", ends at column 19. That leaves one
// blank before the fields at column 21, so a longer label would run into them.
const PanelText& sauce_panel()
{
    static const PanelText panel{10, 8, to_cp437({
        "╔══════════════════════════════════════════════════════════╗",
        "║  SAUCE Record:                                           ║",
        "║                                                          ║",
        "║  Title:                                                  ║",
        "║  Author:                                                 ║",
        "║  Group:                                                  ║",
        "║                                                          ║",
        "║  Enter/Down - next field  Up - previous  Esc - cancel    ║",
        "╚══════════════════════════════════════════════════════════╝",
    })};
    return panel;
}

}  // namespace tap
