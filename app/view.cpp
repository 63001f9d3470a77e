// The view over the document: which rows show on screen rows sy on, how it
// follows the cursor and pages, and how it stays on the document when the
// document's height changes.
#include <algorithm>
#include <string_view>

#include "app/blocks.h"
#include "app/editor.h"
#include "iolib/directvideo.h"
#include "iolib/redraw.h"

namespace tap {

namespace {

constexpr unsigned char outside_glyph = 0xB0;  // light shade
constexpr int outside_attr = 0x08;             // dark grey on black
constexpr std::string_view outside_label = " end of canvas ";

// The screen rows of the view below a document shorter than it, and the
// columns right of one narrower: shaded, the first row labelled, so that
// they are not taken for cells of it.
void paintoutside(const Editor& e)
{
    const int rows = e.policy.screenrows();
    const int cols = e.policy.screencols() - e.sx + 1;
    for (int row = e.sy; row < e.sy + rows; ++row)
        for (int col = row < e.sy + e.view() ? e.viewcols() : 0; col < cols; ++col)
            cputchxy(e.sx + col, row, static_cast<char>(outside_glyph), outside_attr);
    if (e.view() == rows)
        return;
    const int at = e.sx + (e.viewcols() - static_cast<int>(outside_label.size())) / 2;
    for (size_t i = 0; i < outside_label.size(); ++i)
        cputchxy(at + static_cast<int>(i), e.sy + e.view(), outside_label[i], outside_attr);
}

// A first corner on a row the document no longer has is dropped with its
// tool (the status tag goes), and the next press marks a new one: moved to
// the last row instead, the corner would make a box or a paint span cells
// nobody pointed at. A corner the document still holds stays.
void dropcorners(Editor& e)
{
    if (e.incolor && e.cb >= e.lines())
        e.incolor = 0;
    if ((e.inbox || e.inclear) && e.b >= e.lines()) {
        e.inbox = 0;
        e.inclear = 0;
    }
}

}  // namespace

void regrid(Editor& e)
{
    e.top = std::clamp(e.top, 0, e.lines() - e.view());
    e.left = std::clamp(e.left, 0, e.wid() - e.viewcols());
    e.y = std::clamp(e.y, 0, e.lines() - 1);
    dropcorners(e);
}

bool resize(Editor& e, int new_rows)
{
    if (!e.policy.may_resize(new_rows))
        return false;
    snapshot(e);  // a new height is a change of its own, or part of the command's
    const int oldview = e.view();
    e.doc.resize(new_rows);
    regrid(e);
    // A document shorter than the view shows more or fewer of its rows.
    if (e.view() != oldview)
        repaint(e);
    return true;
}

void repaint(const Editor& e)
{
    if (e.viewcols() < e.wid())
        redrawc(e.rowptr(e.top), e.attrrow(e.top), e.sx, e.sy, e.wid(), e.view(), e.left, e.viewcols());
    else
        redrawc(e.rowptr(e.top), e.attrrow(e.top), e.sx, e.sy, e.wid(), e.view());
    paintoutside(e);
    showmark(e);
}

// Down and up a row at a time; across, where the cursor leaves the columns
// in view, by half a view, so that moving along a row repaints seldom.
bool placeview(Editor& e)
{
    int top = e.top;
    if (e.y < top)
        top = e.y;
    else if (e.y >= top + e.view())
        top = e.y - e.view() + 1;
    top = std::clamp(top, 0, e.lines() - e.view());
    int left = e.left;
    const int cols = e.viewcols();
    if (e.x < left || e.x >= left + cols)
        left = e.x - cols / 2;
    left = std::clamp(left, 0, e.wid() - cols);
    if (top == e.top && left == e.left)
        return false;
    e.top = top;
    e.left = left;
    return true;
}

void follow(Editor& e)
{
    if (placeview(e) || markmoved(e))
        repaint(e);
}

// Both keep the cursor's place in the view where they can; at the
// document's ends the view stops and the cursor goes on to the first or
// last row. Where the view holds every row (the workspace), they are the
// moves to the top and the bottom row.
void pageup(Editor& e)
{
    e.y = std::max(0, e.y - e.view());
    const int top = std::max(0, e.top - e.view());
    if (top != e.top) {
        e.top = top;
        repaint(e);
    }
}

void pagedown(Editor& e)
{
    e.y = std::min(e.lines() - 1, e.y + e.view());
    const int top = std::min(e.lines() - e.view(), e.top + e.view());
    if (top != e.top) {
        e.top = top;
        repaint(e);
    }
}

void snapshot(Editor& e) { e.policy.snapshot(e); }

void changing(Editor& e, int first, int last) { e.policy.changing(e, first, last); }

}  // namespace tap
