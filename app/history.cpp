/*
 * Keeps undo and redo steps as differences between the document and a private copy of it. A commit
 * compares the two, stores the old side as a step and brings the copy up to date; undo and redo
 * exchange a step's bytes with the document's, so one step serves both directions. The copy must
 * match the document whenever undo or redo is called, so each change has to be committed first.
 * Steps run from oldest to newest, and the last undone_ of them are the ones redo can reach.
 */
#include "app/history.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace tap {

namespace {

int row_count(const std::vector<char>& plane, int stride) { return static_cast<int>(plane.size()) / stride; }

bool same_row(const std::vector<char>& a, int ra, const std::vector<char>& b, int rb, int stride)
{
    return std::memcmp(a.data() + static_cast<std::size_t>(ra) * stride, b.data() + static_cast<std::size_t>(rb) * stride,
                       static_cast<std::size_t>(stride)) == 0;
}

std::size_t row_offset(int row, int stride) { return static_cast<std::size_t>(row) * static_cast<std::size_t>(stride); }

// Differing bytes with at most this many equal ones between them are one run:
// a run of its own costs at least two bytes of counts.
constexpr std::size_t run_join = 2;

// Seven bits a byte, lowest first, with the high bit set while more follow: 300 becomes 0xAC 0x02.
void put_count(std::vector<char>& out, std::size_t n)
{
    while (n >= 0x80) {
        out.push_back(static_cast<char>((n & 0x7F) | 0x80));
        n >>= 7;
    }
    out.push_back(static_cast<char>(n));
}

// Leaves p just past the count. 0xAC 0x02 gives 44 + (2 << 7) = 300.
std::size_t get_count(const char*& p)
{
    std::size_t n = 0;
    for (int shift = 0;; shift += 7) {
        const auto b = static_cast<unsigned char>(*p++);
        n |= static_cast<std::size_t>(b & 0x7F) << shift;
        if ((b & 0x80) == 0)
            return n;
    }
}

// The runs where now differs from was over [from, to), holding was's bytes.
std::vector<char> runs_between(const char* was, const char* now, std::size_t from, std::size_t to)
{
    std::vector<char> out;
    std::size_t end = from;  // the last run's end
    std::size_t i = from;
    while (i < to) {
        if (was[i] == now[i]) {
            ++i;
            continue;
        }
        std::size_t last = i;  // the run's last differing byte
        // last moves on as differences turn up, so the reach is measured from the newest one.
        // Differences at 5 and 8 have two equal bytes between them and make one run of four; at 5
        // and 9 they make two runs.
        for (std::size_t j = i + 1; j < to && j - last <= run_join + 1; ++j)
            if (was[j] != now[j])
                last = j;
        const std::size_t j = last + 1;
        // The gap is counted from the end of the previous run, not from the start of the grid,
        // which keeps the counts small.
        put_count(out, i - end);
        put_count(out, j - i);
        out.insert(out.end(), was + i, was + j);
        end = j;
        i = j;
    }
    return out;
}

// Calls f(position, index of its bytes in runs, length) for each run, the
// positions counted from start.
template <typename F>
void each_run(const std::vector<char>& runs, std::size_t start, F f)
{
    const char* const begin = runs.data();
    const char* p = begin;
    const char* const end = p + runs.size();
    std::size_t at = start;
    while (p < end) {
        at += get_count(p);
        const std::size_t n = get_count(p);
        // f may overwrite the run's bytes, as swap does, but not the counts around them, which the
        // walk still has to read.
        f(at, static_cast<std::size_t>(p - begin), n);
        p += n;
        at += n;
    }
}

}  // namespace

History::History(std::size_t byte_bound) : bound_(byte_bound) {}

// Makes the document as it stands the new starting point: it is copied whole, and no earlier step
// can be undone or redone.
void History::reset(const HistoryState& doc)
{
    steps_.clear();
    undone_ = 0;
    bytes_ = 0;
    dropped_ = 0;
    text_ = *doc.text;
    attrs_ = *doc.attrs;
    other_ = doc.other ? *doc.other : std::string();
}

// With equal row counts only the differing bytes are kept, as a patch. Otherwise the old rows are
// kept whole, while count says how many rows now stand in their place: a row inserted at 4 gives
// at 4, count 1 and no bytes.
History::Splice History::between(const std::vector<char>& was, const std::vector<char>& now, int stride, int at,
                                 int was_count, int now_count)
{
    Splice s;
    s.at = at;
    s.count = now_count;
    const std::size_t from = row_offset(at, stride);
    if (was_count == now_count) {
        s.patch = true;
        s.bytes = runs_between(was.data(), now.data(), from, from + row_offset(was_count, stride));
    } else {
        s.bytes.assign(was.begin() + static_cast<std::ptrdiff_t>(from),
                       was.begin() + static_cast<std::ptrdiff_t>(from + row_offset(was_count, stride)));
    }
    return s;
}

// Narrows the change to the rows between the alike ones at the top and at the bottom. If 25 rows
// become 26 by a new, different row 3, head is 3 and tail 22, which leaves 0 old rows and 1 new
// one.
History::Splice History::diff(const std::vector<char>& was, const std::vector<char>& now, int stride)
{
    const int a = row_count(was, stride), b = row_count(now, stride);
    const int shorter = std::min(a, b);
    int head = 0;
    while (head < shorter && same_row(was, head, now, head, stride))
        ++head;
    if (head == a && head == b)
        return {};
    int tail = 0;
    // The bound keeps tail from counting rows already in head. When two equal rows become three,
    // head is 2 and tail must stay 0, or the old count would go negative.
    while (tail < shorter - head && same_row(was, a - 1 - tail, now, b - 1 - tail, stride))
        ++tail;
    return between(was, now, stride, head, a - tail - head, b - tail - head);
}

// Both grids must have the same size. Only first..last is looked at, clipped to the grid, so a
// change outside that range goes unnoticed and the copy falls out of step with the document.
History::Splice History::diff_rows(const std::vector<char>& was, const std::vector<char>& now, int stride, int first,
                                   int last)
{
    int lo = std::max(first, 0), hi = std::min(last, row_count(now, stride) - 1);
    while (lo <= hi && same_row(was, lo, now, lo, stride))
        ++lo;
    while (hi >= lo && same_row(was, hi, now, hi, stride))
        --hi;
    if (lo > hi)
        return {};
    return between(was, now, stride, lo, hi - lo + 1, hi - lo + 1);
}

// Exchanges the splice's bytes with the plane's, so that a second call turns the first one back.
void History::swap(Splice& s, std::vector<char>& plane, int stride)
{
    if (s.empty())
        return;
    const std::size_t from = row_offset(s.at, stride);
    if (s.patch) {
        // Both sides have their bytes at the same places.
        each_run(s.bytes, from, [&](std::size_t at, std::size_t k, std::size_t n) {
            std::swap_ranges(plane.data() + at, plane.data() + at + n, s.bytes.data() + k);
        });
        return;
    }
    const auto first = plane.begin() + static_cast<std::ptrdiff_t>(from);
    const auto last = first + static_cast<std::ptrdiff_t>(row_offset(s.count, stride));
    // Taken out before the plane is overwritten, as these rows become the splice's new contents.
    std::vector<char> taken(first, last);
    const int put = s.rows_held(stride);
    if (put == s.count)
        std::copy(s.bytes.begin(), s.bytes.end(), first);
    else
        plane.insert(plane.erase(first, last), s.bytes.begin(), s.bytes.end());
    s.bytes = std::move(taken);
    s.count = put;
}

// The copy takes the plane's side of the change: the runs' bytes, or rows
// [at, at + s.count) of the plane in the place of its old_count rows.
void History::follow(std::vector<char>& copy, const std::vector<char>& plane, int stride, const Splice& s,
                     int old_count)
{
    if (s.empty())
        return;
    const std::size_t from = row_offset(s.at, stride);
    if (s.patch) {
        // Only the positions and lengths of the runs matter here; the bytes come from the plane.
        each_run(s.bytes, from, [&](std::size_t at, std::size_t, std::size_t n) {
            std::memcpy(copy.data() + at, plane.data() + at, n);
        });
        return;
    }
    const auto src = plane.begin() + static_cast<std::ptrdiff_t>(from);
    const auto first = copy.begin() + static_cast<std::ptrdiff_t>(from);
    const auto last = first + static_cast<std::ptrdiff_t>(row_offset(old_count, stride));
    const auto n = static_cast<std::ptrdiff_t>(row_offset(s.count, stride));
    if (old_count == s.count)
        std::copy(src, src + n, first);
    else
        copy.insert(copy.erase(first, last), src, src + n);
}

bool History::commit(const HistoryState& doc, HistoryCursor before, HistoryCursor after)
{
    Step step;
    step.text = diff(text_, *doc.text, doc.stride);
    step.attrs = diff(attrs_, *doc.attrs, doc.stride);
    // The other state is optional, and its old value is stored whole only when it changed.
    if (doc.other && *doc.other != other_) {
        step.has_other = true;
        step.other = other_;
    }
    step.before = before;
    step.after = after;
    return push(std::move(step), doc);
}

bool History::commit_rows(const HistoryState& doc, int first, int last, HistoryCursor before, HistoryCursor after)
{
    // After a change of size, row numbers no longer line up between copy and document, so the
    // whole grids are compared instead.
    if (doc.text->size() != text_.size() || doc.attrs->size() != attrs_.size())
        return commit(doc, before, after);
    Step step;
    step.text = diff_rows(text_, *doc.text, doc.stride, first, last);
    step.attrs = diff_rows(attrs_, *doc.attrs, doc.stride, first, last);
    step.before = before;
    step.after = after;
    return push(std::move(step), doc);
}

bool History::push(Step step, const HistoryState& doc)
{
    // With nothing changed no step is made, and the undone steps stay open to redo.
    if (step.text.empty() && step.attrs.empty() && !step.has_other)
        return false;
    // Undone steps fit only the state they were undone from, so a new change discards them.
    while (undone_ > 0) {
        bytes_ -= steps_.back().size();
        steps_.pop_back();
        --undone_;
    }
    // The copy follows the document over the changed rows only.
    follow(text_, *doc.text, doc.stride, step.text, step.text.rows_held(doc.stride));
    // A new splice holds the old rows, so rows_held gives the number of rows the copy still has
    // there.
    follow(attrs_, *doc.attrs, doc.stride, step.attrs, step.attrs.rows_held(doc.stride));
    if (step.has_other)
        other_ = *doc.other;
    // The size is added before the step is moved from, while it can still be measured.
    bytes_ += step.size();
    steps_.push_back(std::move(step));
    trim();
    return true;
}

void History::trim()
{
    // The newest step always stays, however large.
    while (bytes_ > bound_ && steps_.size() - undone_ > 1) {
        // With a bound of 100 and steps of 60, 30 and 40 bytes, the first goes and 70 bytes
        // remain.
        bytes_ -= steps_.front().size();
        steps_.pop_front();
        ++dropped_;
    }
}

// The row counts are saved first because swap overwrites them, and follow needs to know how many
// rows the copy still has at that place.
void History::apply(Step& step, const HistoryState& doc)
{
    // The document and the copy are alike before; both take the other side.
    const int text_rows = step.text.count, attr_rows = step.attrs.count;
    const std::size_t was = step.size();
    swap(step.text, *doc.text, doc.stride);
    swap(step.attrs, *doc.attrs, doc.stride);
    follow(text_, *doc.text, doc.stride, step.text, text_rows);
    follow(attrs_, *doc.attrs, doc.stride, step.attrs, attr_rows);
    if (step.has_other) {
        std::swap(step.other, *doc.other);
        other_ = *doc.other;
    }
    // A step that adds or removes rows changes size when swapped. The bound isn't applied here, so
    // the total may pass it until the next push.
    bytes_ = bytes_ - was + step.size();
}

bool History::undo(const HistoryState& doc, HistoryCursor& cursor)
{
    if (steps() == 0)
        return false;
    // The newest step not yet undone: with 5 steps and 2 undone, index 2.
    Step& step = steps_[steps_.size() - undone_ - 1];
    apply(step, doc);
    cursor = step.before;
    ++undone_;
    return true;
}

bool History::redo(const HistoryState& doc, HistoryCursor& cursor)
{
    if (undone_ == 0)
        return false;
    // The step undone last: with 5 steps and 2 undone, index 3. Redo thus goes back through the
    // undos in reverse order.
    Step& step = steps_[steps_.size() - undone_];
    apply(step, doc);
    cursor = step.after;
    --undone_;
    return true;
}

}  // namespace tap
