#pragma once
// The state of the editing loop, under the names its commands use.
#include <string>
#include <vector>

#include "ansifile/canvas.h"
#include "ansifile/workspace.h"

namespace tap {

extern int colorsynch;     // non-zero: row commands move the colours with the text
extern int defaultattrib;  // the attribute that fills a new workspace

struct Editor {
    char* edscreen = nullptr;  // the text grid, rows of wid + 1 bytes
    char* colormap = nullptr;  // the attribute grid, parallel to edscreen
    int sx = 1, sy = 1;        // screen column and row of workspace cell (0, 0)
    int wid = page_cols, lines = 22;  // characters per row, editable rows
    Canvas* canvas = nullptr;  // canvas mode: the artwork the grids belong to
    int top = 0;               // the row shown on screen row sy
    int view = 22;             // rows shown, from screen row sy
    int oldrows = 0;           // the canvas's height at the last text snapshot
    bool cutnote = false;      // the load was cut short: said on the status line
    std::string note;          // said on the status line until the next command
    long mapped = 0;           // colours the load took to VGA ones: said on the status line

    int x = 0, y = 0;           // cursor column and row
    int foreground = 15;        // working colours
    int background = 1;
    int color = 0;              // working attribute, background * 16 + foreground
    int incolor = 0, inbox = 0, inclear = 0;  // a first corner is pending
    int ca = 0, cb = 0;         // first corner of a paint
    int a = 0, b = 0;           // first corner of make box and unmake box
    int special = 0;            // the character ^L deposits
    std::string blank;          // a row of wid spaces
    std::vector<char> oldedscreen, oldcolormap;  // the undo snapshots
    // Default mode: what the last F4 took, which an F4 right after it (the
    // grids as that F4 left them, no snapshot since) puts back.
    std::vector<char> takentext, takenattrs;
    bool cantakeback = false;

    char* rowptr(int r) const { return edscreen + r * (wid + 1); }
    char* attrrow(int r) const { return colormap + r * (wid + 1); }
    int screenrow(int r) const { return sy + r - top; }
};

// Bytes of each grid that snapshots, undo and zap cover: the whole workspace
// grid, or every row of the canvas.
size_t gridsize(const Editor& e);
// Canvas mode: the canvas takes new_rows rows (within its bounds); the grids,
// lines, the view and the cursor follow it. Returns false at a bound.
bool resizecanvas(Editor& e, int new_rows);

void snapshot(Editor& e);        // both grids into the undo copies
void repaint(const Editor& e);   // redrawc over the editable rows

// Row commands, colour synch, deposit and undo.
void undo(Editor& e);
void deleterow(Editor& e);
void splitrow(Editor& e);
void zap(Editor& e);
void togglesynch();
void deposit(Editor& e);

// The drawing tools' two-press and one-press arms.
void paintarm(Editor& e);
void makeboxarm(Editor& e);
void unmakeboxarm(Editor& e);
void hlinearm(Editor& e);
void vlinearm(Editor& e);

}  // namespace tap
