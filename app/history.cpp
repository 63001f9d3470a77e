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

std::vector<char>::iterator row_at(std::vector<char>& plane, int row, int stride)
{
    return plane.begin() + static_cast<std::ptrdiff_t>(row) * stride;
}

// Rows [at, at + old_count) of the copy become rows [at, at + new_count) of the plane.
void follow(std::vector<char>& copy, const std::vector<char>& plane, int stride, int at, int old_count, int new_count)
{
    const auto from = plane.begin() + static_cast<std::ptrdiff_t>(at) * stride;
    const auto first = row_at(copy, at, stride);
    const auto last = first + static_cast<std::ptrdiff_t>(old_count) * stride;
    const auto n = static_cast<std::ptrdiff_t>(new_count) * stride;
    if (old_count == new_count)
        std::copy(from, from + n, first);
    else
        copy.insert(copy.erase(first, last), from, from + n);
}

}  // namespace

History::History(std::size_t byte_bound) : bound_(byte_bound) {}

void History::reset(const HistoryState& doc)
{
    steps_.clear();
    undone_ = 0;
    bytes_ = 0;
    dropped_ = false;
    text_ = *doc.text;
    attrs_ = *doc.attrs;
    other_ = doc.other ? *doc.other : std::string();
}

History::Splice History::diff(const std::vector<char>& was, const std::vector<char>& now, int stride)
{
    const int a = row_count(was, stride), b = row_count(now, stride);
    const int shorter = std::min(a, b);
    int head = 0;
    while (head < shorter && same_row(was, head, now, head, stride))
        ++head;
    int tail = 0;
    while (tail < shorter - head && same_row(was, a - 1 - tail, now, b - 1 - tail, stride))
        ++tail;
    Splice s;
    if (head == a && head == b)
        return s;
    s.at = head;
    s.count = b - tail - head;
    s.rows.assign(was.begin() + static_cast<std::ptrdiff_t>(head) * stride,
                  was.begin() + static_cast<std::ptrdiff_t>(a - tail) * stride);
    return s;
}

History::Splice History::diff_rows(const std::vector<char>& was, const std::vector<char>& now, int stride, int first,
                                   int last)
{
    int lo = std::max(first, 0), hi = std::min(last, row_count(now, stride) - 1);
    while (lo <= hi && same_row(was, lo, now, lo, stride))
        ++lo;
    while (hi >= lo && same_row(was, hi, now, hi, stride))
        --hi;
    Splice s;
    if (lo > hi)
        return s;
    s.at = lo;
    s.count = hi - lo + 1;
    s.rows.assign(was.begin() + static_cast<std::ptrdiff_t>(lo) * stride,
                  was.begin() + static_cast<std::ptrdiff_t>(hi + 1) * stride);
    return s;
}

void History::swap(Splice& s, std::vector<char>& plane, int stride)
{
    if (s.empty())
        return;
    const auto first = row_at(plane, s.at, stride);
    const auto last = first + static_cast<std::ptrdiff_t>(s.count) * stride;
    std::vector<char> taken(first, last);
    const int put = static_cast<int>(s.rows.size()) / stride;
    if (put == s.count)
        std::copy(s.rows.begin(), s.rows.end(), first);
    else
        plane.insert(plane.erase(first, last), s.rows.begin(), s.rows.end());
    s.rows = std::move(taken);
    s.count = put;
}

bool History::commit(const HistoryState& doc, HistoryCursor before, HistoryCursor after)
{
    Step step;
    step.text = diff(text_, *doc.text, doc.stride);
    step.attrs = diff(attrs_, *doc.attrs, doc.stride);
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
    if (step.text.empty() && step.attrs.empty() && !step.has_other)
        return false;
    while (undone_ > 0) {
        bytes_ -= steps_.back().size();
        steps_.pop_back();
        --undone_;
    }
    // The copy follows the document over the changed rows only.
    const int old_text = static_cast<int>(step.text.rows.size()) / doc.stride;
    const int old_attrs = static_cast<int>(step.attrs.rows.size()) / doc.stride;
    if (!step.text.empty())
        follow(text_, *doc.text, doc.stride, step.text.at, old_text, step.text.count);
    if (!step.attrs.empty())
        follow(attrs_, *doc.attrs, doc.stride, step.attrs.at, old_attrs, step.attrs.count);
    if (step.has_other)
        other_ = *doc.other;
    bytes_ += step.size();
    steps_.push_back(std::move(step));
    trim();
    return true;
}

void History::trim()
{
    // The newest step always stays, however large.
    while (bytes_ > bound_ && steps_.size() - undone_ > 1) {
        bytes_ -= steps_.front().size();
        steps_.pop_front();
        dropped_ = true;
    }
}

void History::apply(Step& step, const HistoryState& doc)
{
    // The document and the copy are alike before; both take the other side.
    const Splice text = {step.text.at, step.text.count, {}}, attrs = {step.attrs.at, step.attrs.count, {}};
    const std::size_t was = step.size();
    swap(step.text, *doc.text, doc.stride);
    swap(step.attrs, *doc.attrs, doc.stride);
    if (!step.text.empty())
        follow(text_, *doc.text, doc.stride, text.at, text.count, step.text.count);
    if (!step.attrs.empty())
        follow(attrs_, *doc.attrs, doc.stride, attrs.at, attrs.count, step.attrs.count);
    if (step.has_other) {
        std::swap(step.other, *doc.other);
        other_ = *doc.other;
    }
    bytes_ = bytes_ - was + step.size();
}

bool History::undo(const HistoryState& doc, HistoryCursor& cursor)
{
    if (steps() == 0)
        return false;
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
    Step& step = steps_[steps_.size() - undone_];
    apply(step, doc);
    cursor = step.after;
    --undone_;
    return true;
}

}  // namespace tap
