// The default mode's note on a load that canvas mode would hold whole.
#include "app/canvashint.h"

#include <gtest/gtest.h>

namespace tap {
namespace {

// Sets known, which the "no file" case leaves at its default; fields not set here keep their
// defaults too.
LoadedFile file(long rows, bool sauce)
{
    LoadedFile f;
    f.known = true;
    f.rows = rows;
    f.sauce = sauce;
    return f;
}

TEST(CanvasHint, SaysWhatTheWorkspaceCannotHold)
{
    // An empty want means no note is expected: 22 rows without a SAUCE record give none, 23 rows
    // do, and a record alone is enough at 10 rows.
    const struct {
        const char* what;
        LoadedFile f;
        const char* name;
        const char* want;
    } cases[] = {
        {"no file", LoadedFile{}, "", ""},
        {"a screen", file(22, false), "pic.ans", ""},
        {"one row more", file(23, false), "a.ans", "a.ans: 23 rows, 22 shown; --canvas edits all"},
        {"taller", file(59, false), "p.ans", "p.ans: 59 rows, 22 shown; --canvas edits all"},
        {"a long name goes", file(59, false), "picture.ans", "59 rows, 22 shown; --canvas edits all"},
        {"a SAUCE record", file(10, true), "pic.ans", "pic.ans: a SAUCE record; --canvas keeps it"},
        {"both", file(999, true), "pic.ans", "pic.ans: 999 rows, SAUCE; --canvas edits all"},
        {"a control in the name, escaped", file(40, false), "\x1b", "\\x1b: 40 rows, 22 shown; --canvas edits all"},
    };
    // The room of 44 columns is an exact fit for "p.ans: " (7) plus the 37-character note;
    // "picture.ans: " would make 50, so the name is dropped whole.
    for (const auto& c : cases)
        EXPECT_EQ(canvas_hint(c.f, c.name, 44), c.want) << c.what;
    // Cut to the room there is, never longer.
    EXPECT_EQ(canvas_hint(file(59, false), "pic.ans", 38), "59 rows, 22 shown; --canvas edits all");
    // With no name left to drop, this note is still 39 characters, so the text itself has to be
    // cut to 20.
    EXPECT_EQ(canvas_hint(file(9999, false), "", 20).size(), 20u);
}

}  // namespace
}  // namespace tap
