// The default mode's policy: the workspace keeps its height, every edited
// row is in view, and the undo snapshot is the whole workspace, which an F4
// right after an F4 swaps back.
#include <algorithm>
#include <cstdlib>
#include <new>
#include <vector>

#include "ansifile/encoder.h"
#include "ansifile/workspace.h"
#include "app/canvashint.h"
#include "app/editor.h"
#include "app/policy.h"
#include "ioedc/pickers.h"
#include "iolib/redraw.h"
#include "platform/console.h"

namespace tap {

namespace {

void restoresnapshot(Editor& e)
{
    std::copy(e.oldcolormap.begin(), e.oldcolormap.end(), e.colormap());
    std::copy(e.oldedscreen.begin(), e.oldedscreen.end(), e.edscreen());
    repaint(e);
}

}  // namespace

const FieldKeys& WorkspacePolicy::keys() const
{
    static const FieldKeys none;
    return none;
}

// A file the workspace cannot hold whole is said on the status line until
// the first key: canvas mode would.
void WorkspacePolicy::begin(Editor& e) const { e.loadnote = canvas_hint(source(), infname, loadnote_room); }

void WorkspacePolicy::help() const { do_help(); }

int WorkspacePolicy::pickcolor(int) const { return get_color(); }

namespace {

// The first snapshot makes the buffers, a copy of each whole grid; out of
// memory then ends the run. Later ones copy into them.
void copygrid(const std::vector<char>& grid, std::vector<char>& copy, const char* failure)
{
    if (copy.size() == grid.size()) {
        std::copy(grid.begin(), grid.end(), copy.begin());
        return;
    }
    try {
        copy = grid;
    } catch (const std::bad_alloc&) {
        con::stdout_printf("%s", failure);
        std::exit(1);
    }
}

}  // namespace

void WorkspacePolicy::snapshot(Editor& e) const
{
    e.cantakeback = false;
    copygrid(e.doc.attrs, e.oldcolormap, "Not enough memory to save color map.\n");
    copygrid(e.doc.text, e.oldedscreen, "Not enough memory to save workspace.\n");
}

// Right after an F4, nothing has changed since: this F4 and the last swap
// what they show, so no one key loses what was typed for good.
void WorkspacePolicy::undo(Editor& e) const
{
    const bool again = e.cantakeback && std::equal(e.oldedscreen.begin(), e.oldedscreen.end(), e.edscreen()) &&
                       std::equal(e.oldcolormap.begin(), e.oldcolormap.end(), e.colormap());
    if (again) {
        std::swap_ranges(e.takentext.begin(), e.takentext.end(), e.edscreen());
        std::swap_ranges(e.takenattrs.begin(), e.takenattrs.end(), e.colormap());
        repaint(e);
        return;
    }
    e.takentext = e.doc.text;
    e.takenattrs = e.doc.attrs;
    restoresnapshot(e);
    // The snapshot with its rows as the repaint padded them, so that it
    // still equals the grids when nothing changes before the next F4.
    e.oldedscreen = e.doc.text;
    e.cantakeback = true;
}

std::string WorkspacePolicy::image(const Document& d) const { return ansi_image(d, saved_rows, false); }

}  // namespace tap
