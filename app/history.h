#pragma once
// Canvas mode's undo history: every change is a step, undone and redone one
// at a time. A step stores only what changed: for the text and the colours
// each, the rows between the unchanged rows at the start and at the end; when
// the height stayed, only the bytes that differ there, as runs (so a vertical
// line down 9,999 rows costs a few bytes a cell, not 9,999 rows), and when it
// changed, those rows whole (so a deleted or inserted row costs one row, not
// the rows it moved); plus the document's other state when that changed, and
// where the cursor was.
//
// The history keeps a copy of the document as of the last step to find what
// changed. Its steps are bounded in bytes: past the bound the oldest go.
#include <cstddef>
#include <deque>
#include <string>
#include <vector>

namespace tap {

// What the history sees of a document: rows of `stride` bytes of text and of
// colours, and the rest of its state as opaque bytes (the SAUCE record, the
// iCE switch, ...) that it compares and gives back whole.
struct HistoryState {
    int stride = 0;
    std::vector<char>* text = nullptr;
    std::vector<char>* attrs = nullptr;
    std::string* other = nullptr;
};

struct HistoryCursor {
    int x = 0, y = 0;
};

class History {
public:
    explicit History(std::size_t byte_bound = std::size_t{48} << 20);

    // Starts again from the document as it is: nothing to undo or redo.
    void reset(const HistoryState& doc);
    // Ends a change: what differs from the last step becomes a step (dropping
    // the steps that were undone). `before` is where the cursor was when the
    // change began. False when nothing changed.
    bool commit(const HistoryState& doc, HistoryCursor before, HistoryCursor after);
    // The same when only rows [first, last] can have changed and the height
    // did not: only those rows are compared.
    bool commit_rows(const HistoryState& doc, int first, int last, HistoryCursor before, HistoryCursor after);

    // Puts back the state before the last step / after the next undone one;
    // the cursor goes where it was. False when there is none.
    bool undo(const HistoryState& doc, HistoryCursor& cursor);
    bool redo(const HistoryState& doc, HistoryCursor& cursor);

    std::size_t steps() const { return steps_.size() - undone_; }
    std::size_t undone() const { return undone_; }
    std::size_t bytes() const { return bytes_; }
    // The bound made the history drop its oldest steps since the last reset.
    bool dropped() const { return dropped_ > 0; }
    std::size_t dropped_steps() const { return dropped_; }

private:
    // Rows [at, at + count) of one plane are the change. It holds the other
    // side of it (before the step while it is done, after it while undone):
    // rows whole when the height changed, else the bytes that differ, as runs
    // (a gap from the last run's end, a length, that many bytes; both counts
    // as 7-bit groups) from the start of row at.
    struct Splice {
        int at = 0, count = 0;
        bool patch = false;  // runs, not rows
        std::vector<char> bytes;
        bool empty() const { return !patch && count == 0 && bytes.empty(); }
        int rows_held(int stride) const { return patch ? count : static_cast<int>(bytes.size()) / stride; }
    };
    struct Step {
        Splice text, attrs;
        bool has_other = false;
        std::string other;  // the other side's state, as for rows
        HistoryCursor before, after;
        std::size_t size() const { return text.bytes.size() + attrs.bytes.size() + other.size() + sizeof(Step); }
    };

    static Splice diff(const std::vector<char>& was, const std::vector<char>& now, int stride);
    static Splice diff_rows(const std::vector<char>& was, const std::vector<char>& now, int stride, int first, int last);
    static Splice between(const std::vector<char>& was, const std::vector<char>& now, int stride, int at,
                          int was_count, int now_count);
    static void swap(Splice& s, std::vector<char>& plane, int stride);
    static void follow(std::vector<char>& copy, const std::vector<char>& plane, int stride, const Splice& s,
                       int old_count);
    bool push(Step step, const HistoryState& doc);
    void apply(Step& step, const HistoryState& doc);
    void trim();

    std::size_t bound_;
    std::deque<Step> steps_;
    std::size_t undone_ = 0;  // steps at the end that are undone
    std::size_t bytes_ = 0;
    std::size_t dropped_ = 0;
    std::vector<char> text_, attrs_;  // the document as of the last step
    std::string other_;
};

}  // namespace tap
