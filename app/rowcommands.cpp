// Row commands, colour synch, deposit and undo: arms of the editing loop that
// act on whole rows or on the whole workspace.
#include <algorithm>
#include <cctype>

#include "app/editor.h"
#include "iolib/directvideo.h"
#include "iolib/screenrows.h"
#include "iolib/sound.h"
#include "iolib/textutil.h"
#include "platform/console.h"

namespace tap {

namespace {

// A text row moves with its NUL; an attribute row moves with the byte behind it.
void copytext(char* to, const char* from, int room)
{
    for (int i = 0; i < room; ++i)
        if ((to[i] = from[i]) == '\0')
            return;
}
void movetext(Editor& e, int to, int from) { copytext(e.rowptr(to), e.rowptr(from), e.wid() + 1); }
void moveattrs(Editor& e, int to, int from) { std::copy_n(e.attrrow(from), e.wid() + 1, e.attrrow(to)); }

}  // namespace

void undo(Editor& e) { e.policy.undo(e); }

// The field editor has already blanked row y and put the cursor in column 1.
void deleterow(Editor& e)
{
    snapshot(e);
    const int last = e.lines() - 1;
    for (int i = e.y; i < last; ++i)
        movetext(e, i, i + 1);
    if (colorsynch)
        for (int i = e.y; i < last; ++i)
            moveattrs(e, i, i + 1);
    // A document that may lose a row loses its last; one that keeps its
    // height (the workspace, a canvas of one screen or less) keeps it blank.
    if (!e.policy.may_drop_row(e.doc) || !resize(e, e.lines() - 1)) {
        copytext(e.rowptr(last), e.blank.c_str(), e.wid() + 1);
        if (colorsynch)
            std::fill_n(e.attrrow(last), e.wid(), static_cast<char>(15));
    }
    repaint(e);
}

// A document that may grow takes in the row that the split pushes below its
// end, and one that grows but is full refuses the split; the workspace loses
// that row.
void splitrow(Editor& e)
{
    if (e.policy.split_grows() && !e.policy.may_resize(e.lines() + 1)) {
        beep();
        return;
    }
    snapshot(e);
    resize(e, e.lines() + 1);
    for (int i = e.lines() - 1; i > e.y; --i)
        movetext(e, i, i - 1);
    e.rowptr(e.y)[e.x] = '\0';
    if (e.y < e.lines() - 1) {
        strdel(e.rowptr(e.y + 1), 0, e.x);
        pad(e.rowptr(e.y), e.wid());
        ++e.y;
        e.x = 0;
    }
    if (colorsynch)
        for (int i = e.lines() - 1; i > e.y; --i)
            moveattrs(e, i, i - 1);
    // The view takes in the new row before the one repaint, so that the loop
    // does not paint it again to follow the cursor.
    placeview(e);
    repaint(e);
}

void zap(Editor& e)
{
    con::gotoxy(1, statusrow());
    con::clreol();
    con::cprintf("Zap entire screen -- you sure (Y/N)?");
    const Key key = con::getkey();
    if (!key.typed() || std::toupper(key.ch) != 'Y') {  // an extended key cancels too
        con::gotoxy(1, statusrow());
        con::clreol();
        return;
    }
    snapshot(e);
    for (int i = 0; i < e.lines(); ++i)
        copytext(e.rowptr(i), e.blank.c_str(), e.wid() + 1);
    if (colorsynch) {
        std::fill(e.doc.attrs.begin(), e.doc.attrs.end(), static_cast<char>(15));
        for (int i = 0; i < e.lines(); ++i)
            e.attrrow(i)[e.wid()] = 0;
    }
    e.y = std::min(1, e.lines() - 1);  // row 2, or the only row of a one-row canvas
    e.x = 0;
    e.top = 0;
    repaint(e);
}

void togglesynch() { colorsynch = colorsynch ? 0 : 1; }

void depositchar(Editor& e, char ch)
{
    changing(e, e.y, e.y);
    e.rowptr(e.y)[e.x] = ch;
    if (e.colourtyping) {
        e.attrrow(e.y)[e.x] = static_cast<char>(e.workingattr());
        cputchxy(e.screencol(e.x), e.screenrow(e.y), ch, e.workingattr());
    } else {
        sputchxy(e.screencol(e.x), e.screenrow(e.y), ch);
    }
    if (e.x < e.wid() - 1)
        ++e.x;
}

// A 0 would end the row and cut off its text, so there is nothing to deposit.
void deposit(Editor& e)
{
    const char ch = static_cast<char>(e.special & 0xFF);
    if (ch == '\0') {
        beep();
        return;
    }
    depositchar(e, ch);
}

}  // namespace tap
