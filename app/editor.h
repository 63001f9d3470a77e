#pragma once
// The state of the editing loop, under the names its commands use: the
// document it edits, the policy of its mode, the view, the cursor and the
// editing state.
#include <algorithm>
#include <string>
#include <vector>

#include "ansifile/document.h"
#include "app/canvastools.h"
#include "app/history.h"
#include "app/policy.h"
#include "iolib/getstring.h"

namespace tap {

extern int colorsynch;     // non-zero: row commands move the colours with the text
extern int defaultattrib;  // the attribute that fills a new workspace

// The load's note takes the status line from this column to the synch tag's end.
inline constexpr int loadnote_x = 41;
inline constexpr int loadnote_room = 38;

struct Editor {
    Editor(Document& d, const Policy& p) : doc(d), policy(p) {}

    Document& doc;          // what is edited
    const Policy& policy;   // what the mode decides
    int sx = 1, sy = 1;     // screen column and row of the view's cell (0, 0)
    int top = 0;            // the row shown on screen row sy
    int left = 0;           // the column shown on screen column sx
    bool cutnote = false;   // the load was cut short: said on the status line
    std::string note;       // said on the status line until the next command
    long mapped = 0;        // colours the load took to VGA ones: said on the status line
    std::string loadnote;   // what the policy says of the load, from column loadnote_x until the first key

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
    // The keys the policy's tools read themselves, and those tools' state.
    KeyClaim claim;
    CanvasTools tools;

    // Canvas mode: the undo history, and the change a command is making.
    struct Change {
        bool open = false;
        bool rows = false;        // only rows first..last
        bool held = false;        // a tool's step, made one when the tool ends it (app/canvastools.h)
        int first = 0, last = 0;
        HistoryCursor before;     // where the cursor was when it began
    };
    History history;
    Change change;
    std::string otherstate;       // the history's view of the SAUCE record and iCE state
    bool colourtyping = false;    // Alt-T: typing, deposits, boxes and lines write the working colour
    int glyphset = 0;             // the set Alt-1 ... Alt-0 deposit from

    // The grids, rows of wid() + 1 bytes, and their shape.
    char* edscreen() const { return doc.text.data(); }
    char* colormap() const { return doc.attrs.data(); }
    int wid() const { return doc.width; }
    int lines() const { return policy.lines(doc); }
    int view() const { return std::min(policy.screenrows(), lines()); }  // rows in view
    // Columns in view: the document's, or as many as the page has from sx on.
    int viewcols() const { return std::min(wid(), policy.screencols() - sx + 1); }

    char* rowptr(int r) const { return doc.textrow(r); }
    char* attrrow(int r) const { return doc.attrrow(r); }
    int screenrow(int r) const { return sy + r - top; }
    int workingattr() const { return background * 16 + foreground; }
    int screencol(int c) const { return sx + c - left; }
    bool incols(int c) const { return c >= left && c < left + viewcols(); }  // column c is in view
};

// The document takes new_rows rows when the policy lets it; the view, the
// cursor and a pending first corner stay on it. Out of memory it throws std::bad_alloc with nothing
// changed. False when the policy refuses.
bool resize(Editor& e, int new_rows);
// The view and cursor kept on the document after its height changed, and a
// pending first corner past its last row dropped.
void regrid(Editor& e);

void statusline(const Editor& e);  // row 24: where the cursor is, the modes
void snapshot(Editor& e);        // the policy's undo snapshot
// A command that changes rows first..last and takes no snapshot says so
// first (the policy may make the change an undo step).
void changing(Editor& e, int first, int last);
void repaint(const Editor& e);   // redrawc over the rows in view, the screen rows below them as outside, a mark over them
bool placeview(Editor& e);       // scrolls the view to the cursor (down and across); true when it moved
void follow(Editor& e);          // the same, repainting when it or the mark moved
void pageup(Editor& e);          // cursor and view a view's height up
void pagedown(Editor& e);        // cursor and view a view's height down

// Row commands, colour synch, deposit and undo.
void undo(Editor& e);
void deleterow(Editor& e);
void splitrow(Editor& e);
void zap(Editor& e);
void togglesynch();
void deposit(Editor& e);
// ^L's deposit of ch: at the cursor, shown at once (in the working colour
// where typing takes it); the cursor moves right, but from the last column.
void depositchar(Editor& e, char ch);

// The drawing tools' two-press and one-press arms.
void paintarm(Editor& e);
void makeboxarm(Editor& e);
void unmakeboxarm(Editor& e);
void hlinearm(Editor& e);
void vlinearm(Editor& e);

}  // namespace tap
