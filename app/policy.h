#pragma once
// What differs between the default mode and canvas mode, chosen once at
// start-up: the loop, the tools and the row commands ask the document and
// the policy, and none of them tests the mode.
//
// The default mode (WorkspacePolicy) edits the first rows of the workspace,
// which keeps its height; canvas mode (CanvasPolicy) edits every row of a
// canvas that grows and shrinks within its bounds, shown a view at a time.
#include <string>

#include "ansifile/document.h"
#include "ansifile/loadedfile.h"
#include "iolib/getstring.h"

namespace tap {

struct Editor;

class Policy {
public:
    // source: what the load found of the file (its notes are said on the
    // status line until the first key).
    explicit Policy(const LoadedFile& source) : source_(source) {}
    virtual ~Policy() = default;
    const LoadedFile& source() const { return source_; }

    // Rows the loop edits, from row 0.
    virtual int lines(const Document& d) const = 0;
    // Screen rows the view takes from row sy; a document with fewer rows
    // leaves the rest shown as outside it.
    virtual int screenrows() const = 0;
    // Screen columns there are for the view; a document with fewer leaves
    // the rest shown as outside it, one with more scrolls sideways.
    virtual int screencols() const = 0;
    // Whether the document may take rows rows (a row added below the last,
    // the height an undo gives back).
    virtual bool may_resize(int rows) const = 0;
    // Whether ^Y drops the last row; when not, that row is left blank.
    virtual bool may_drop_row(const Document& d) const = 0;
    // Whether ^N adds a row for the one it pushes below the last (refused
    // when the document is full); when not, that row is lost.
    virtual bool split_grows() const = 0;
    // The keys that end the field beyond the field editor's own.
    virtual const FieldKeys& keys() const = 0;
    // Keys the mode's tools read themselves, asked before the field editor
    // sees each key (KeyClaim): whether they take k now, and what they do
    // with it.
    virtual bool claims(const Editor& e, const Key& k) const = 0;
    virtual void claimed(Editor& e, const Key& k) const = 0;
    // Whether the mouse's reports are asked for while the loop reads keys.
    virtual bool mouse() const = 0;
    // What the field editor does with the cursor row beyond its text (its
    // colours, and who hears of each key that changed it).
    virtual FieldEdits edits(Editor& e) const = 0;

    // Before the loop's set-up, and once it is done.
    virtual void begin(Editor& e) const = 0;
    virtual void started(Editor& e) const = 0;
    // Before each key: where the screen took a new size, the page takes it
    // and everything is shown again, the cursor in view. True when it did.
    virtual bool refit(Editor& e) const = 0;
    // The status line's own part, after the mode tag.
    virtual void status(const Editor& e) const = 0;
    // F1.
    virtual void help() const = 0;
    // F5: the working attribute chosen, working being the one in use.
    virtual int pickcolor(int working) const = 0;

    // The undo snapshot: taken before a command changes more than the row;
    // F4 gives it back.
    virtual void snapshot(Editor& e) const = 0;
    virtual void undo(Editor& e) const = 0;
    // Before a command changes rows first..last only and takes no snapshot
    // (^L, a glyph), and after every command: where each change is an undo
    // step, these make it one.
    virtual void changing(Editor& e, int first, int last) const = 0;
    virtual void endchange(Editor& e) const = 0;

    // The bytes a save would write: whether the work changed since the loop began.
    virtual std::string image(const Document& d) const = 0;

private:
    LoadedFile source_;
};

// The default mode: lines rows of the workspace, all in view.
class WorkspacePolicy final : public Policy {
public:
    explicit WorkspacePolicy(const LoadedFile& source = {}, int lines = 22) : Policy(source), lines_(lines) {}

    int lines(const Document&) const override { return lines_; }
    int screenrows() const override { return lines_; }
    int screencols() const override { return page_cols; }
    bool may_resize(int) const override { return false; }
    bool may_drop_row(const Document&) const override { return false; }
    bool split_grows() const override { return false; }
    const FieldKeys& keys() const override;
    bool claims(const Editor&, const Key&) const override { return false; }
    void claimed(Editor&, const Key&) const override {}
    bool mouse() const override { return false; }
    FieldEdits edits(Editor&) const override { return {}; }
    void begin(Editor& e) const override;
    void started(Editor&) const override {}
    bool refit(Editor&) const override { return false; }
    void status(const Editor&) const override {}
    void help() const override;
    int pickcolor(int working) const override;
    void snapshot(Editor& e) const override;
    void undo(Editor& e) const override;
    void changing(Editor&, int, int) const override {}
    void endchange(Editor&) const override {}
    std::string image(const Document& d) const override;

private:
    int lines_;
};

// Canvas mode: every row of the canvas, as many in view as the screen holds
// (22 on 25 rows), as many columns as it has; the keys only it binds
// (Alt-I, Alt-S, Alt-W, the glyph sets, Alt-T, Alt-P, redo; ^Q R and ^Q C
// to the first and last row) and those its block, mouse and brush tools
// read (app/canvaskeys.h); typing in the working colour; an undo history
// where every change is a step; rows past the limit of a load said until
// the first key.
class CanvasPolicy final : public Policy {
public:
    explicit CanvasPolicy(const LoadedFile& source = {}) : Policy(source) {}

    int lines(const Document& d) const override { return d.rows; }
    int screenrows() const override;
    int screencols() const override;
    bool may_resize(int rows) const override;
    bool may_drop_row(const Document& d) const override;
    bool split_grows() const override { return true; }
    const FieldKeys& keys() const override;
    bool claims(const Editor& e, const Key& k) const override;
    void claimed(Editor& e, const Key& k) const override;
    bool mouse() const override { return true; }
    FieldEdits edits(Editor& e) const override;
    void begin(Editor& e) const override;
    void started(Editor& e) const override;
    bool refit(Editor& e) const override;
    void status(const Editor& e) const override;
    void help() const override;
    int pickcolor(int working) const override;
    void snapshot(Editor& e) const override;
    void undo(Editor& e) const override;
    void changing(Editor& e, int first, int last) const override;
    void endchange(Editor& e) const override;
    std::string image(const Document& d) const override;
};

}  // namespace tap
