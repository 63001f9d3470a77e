#include "app/steps.h"

#include <algorithm>
#include <new>
#include <string>

#include "app/canvasarms.h"
#include "iolib/sound.h"

namespace tap {

namespace {

constexpr int comment_bytes = 64;

// The SAUCE record (and so the iCE state) as the history compares and gives
// it back: nothing for none, else the record and the comment lines.
std::string sauce_state(const Document& d)
{
    std::string s;
    if (!d.sauce)
        return s;
    s.assign(d.sauce->record.begin(), d.sauce->record.end());
    for (const std::string& line : d.sauce->comments)
        s += line;
    return s;
}

void set_sauce_state(Document& d, const std::string& s)
{
    if (s.empty()) {
        d.sauce.reset();
        return;
    }
    Sauce sauce;
    std::copy_n(s.begin(), sauce.record.size(), sauce.record.begin());
    for (size_t at = sauce.record.size(); at + comment_bytes <= s.size(); at += comment_bytes)
        sauce.comments.push_back(s.substr(at, comment_bytes));
    d.sauce = std::move(sauce);
}

HistoryState state(Editor& e)
{
    e.otherstate = sauce_state(e.doc);
    return {e.doc.stride(), &e.doc.text, &e.doc.attrs, &e.otherstate};
}

HistoryCursor cursor(const Editor& e) { return {std::clamp(e.x, 0, e.wid() - 1), e.y}; }

// A step undone or redone: the document takes its height and record from
// the history's bytes, and the cursor goes where the step says.
void stepped(Editor& e, HistoryCursor at)
{
    e.doc.rows = static_cast<int>(e.doc.text.size()) / e.doc.stride();
    set_sauce_state(e.doc, e.otherstate);
    showice(e.doc);
    e.x = at.x;
    e.y = at.y;
    regrid(e);
    e.x = std::clamp(e.x, 0, e.wid() - 1);
    placeview(e);
    repaint(e);
}

constexpr const char* dropped_note = "undo: oldest steps gone";

}  // namespace

void startsteps(Editor& e)
{
    e.change = {};
    e.history.reset(state(e));
}

void openchange(Editor& e)
{
    if (!e.change.open)
        e.change.before = cursor(e);
    e.change.open = true;
    e.change.rows = false;
}

void openchange(Editor& e, int first, int last)
{
    if (!e.change.open) {
        e.change = {true, true, false, first, last, cursor(e)};
    } else if (e.change.rows) {
        e.change.first = std::min(e.change.first, first);
        e.change.last = std::max(e.change.last, last);
    }
}

void closechange(Editor& e)
{
    if (!e.change.open || e.change.held)
        return;
    const Editor::Change c = e.change;
    e.change.open = false;
    const std::size_t had = e.history.dropped_steps();
    try {
        if (c.rows)
            e.history.commit_rows(state(e), c.first, c.last, c.before, cursor(e));
        else
            e.history.commit(state(e), c.before, cursor(e));
    } catch (const std::bad_alloc&) {
        // The history may no longer match the document: it starts again.
        e.history = History();
        startsteps(e);
        throw;
    }
    if (e.history.dropped_steps() != had)
        e.note = dropped_note;
}

void fieldstep(Editor& e, int before, int after)
{
    const bool open = e.change.open;
    openchange(e, e.y, e.y);
    if (!open)
        e.change.before = {before, e.y};
    const int x = e.x;
    e.x = after;
    const std::string note = e.note;
    closechange(e);
    e.x = x;
    // The next command would take the note away before the status line shows it.
    if (e.note != note)
        shownote(e);
}

// What is under way becomes a step first: the history's copy of the
// document is then the document, as undo and redo need it.
void endanychange(Editor& e)
{
    e.change.held = false;
    closechange(e);
}

void undostep(Editor& e)
{
    endanychange(e);
    HistoryCursor at = cursor(e);
    if (!e.history.undo(state(e), at)) {
        beep();
        return;
    }
    stepped(e, at);
}

void redostep(Editor& e)
{
    endanychange(e);
    HistoryCursor at = cursor(e);
    if (!e.history.redo(state(e), at)) {
        beep();
        return;
    }
    stepped(e, at);
}

}  // namespace tap
