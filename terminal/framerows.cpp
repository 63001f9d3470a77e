#include "terminal/framerows.h"

#include <algorithm>
#include <array>

namespace tap {

namespace {

// Blanks of one background that make erasing a row first worth a try.
constexpr int erase_worth = 4;

// The changed cells of a row against `shown`, as runs: a gap of unchanged
// cells between two changes is written over when that costs fewer bytes than
// jumping it. Returns what the runs cost from pen, about: their cells and
// colours (stretches of blanks counted as written), and the moves between
// them.
int find_runs(FrameCost& cost, const Cell* wanted, int row, int end, const Cell* shown, std::vector<Run>& runs,
              int pen)
{
    auto changed_from = [&](int col) {
        return static_cast<int>(std::mismatch(shown + col, shown + end, wanted + col).first - shown);
    };
    auto same_from = [&](int col) {
        while (col < end && shown[col] != wanted[col])
            ++col;
        return col;
    };
    int bytes = 0;
    for (int col = changed_from(0); col < end;) {
        const int begin = col;
        if (!runs.empty())
            bytes += cost.move({row, runs.back().end}, {row, begin});
        int stop = same_from(col);
        bytes += cost.cells(wanted, begin, stop, pen);
        while (stop < end) {
            const int next = changed_from(stop);
            if (next == end)
                break;
            const int jump = cost.move({row, stop}, {row, next});
            if (next - stop > jump)
                break;
            // Written over: the gap's cells, and the colours at the change
            // from where the gap leaves them instead of from the run's.
            int over = pen;
            const int bridge = cost.cells(wanted, stop, next, over)
                               + cost.colours(over, cost.pen_for(over, wanted[next]))
                               - cost.colours(pen, cost.pen_for(pen, wanted[next]));
            if (bridge > jump)
                break;
            const int further = same_from(next);
            bytes += cost.cells(wanted, stop, further, pen);
            stop = further;
        }
        runs.push_back({row, begin, stop});
        col = changed_from(stop);
    }
    return bytes;
}

}  // namespace

// The changed cells written, or, where cheaper, the changed part erased in
// one blank colour first and only the cells that differ from that written.
void RowRuns::plan(FrameCost& cost, Picture& picture, int row, int end, int pen, std::vector<Run>& runs)
{
    Cell* shown = picture.showing(row);
    const Cell* wanted = picture.wanted(row);
    // Writing the bottom right cell would scroll the screen: it is left alone.
    if (cost.codes().last_cell_scrolls && row == picture.rows - 1 && end == picture.cols)
        shown[end - 1] = wanted[end - 1];
    trial_.clear();
    int direct = find_runs(cost, wanted, row, end, shown, trial_, pen);
    if (trial_.empty())
        return;
    direct += cost.move({}, {row, trial_.front().begin});
    const int first = trial_.front().begin;
    const int last = trial_.back().end;

    // The commonest blank colour among the changed cells, if erasable.
    int face = -1;
    const bool erasing = last - first > erase_worth && !cost.erase(last - first).empty();
    if (erasing) {
        std::array<int, FrameCost::looks> count{};
        for (int c = first; c < last; ++c) {
            if (!cost.space(wanted[c]))
                continue;
            const int f = FrameCost::face_of(wanted[c]);
            if (++count[f] >= erase_worth && (face < 0 || count[f] > count[face]))
                face = f;
        }
    }
    if (erasing && face >= 0 && cost.erasable(face)) {
        const Cell erased = cost.cell_of(' ', face);
        erased_.assign(shown, shown + end);
        std::fill(erased_.begin() + first, erased_.begin() + last, erased);
        over_.clear();
        const int look = cost.erasable(cost.pen_for(pen, erased)) ? cost.pen_for(pen, erased) : face;
        int bytes = cost.move({}, {row, first}) + cost.colours(pen, look)
                    + static_cast<int>(cost.erase(last - first).size());
        bytes += find_runs(cost, wanted, row, end, erased_.data(), over_, look);
        if (!over_.empty())
            bytes += cost.move({row, first}, {row, over_.front().begin});
        if (bytes < direct) {
            const int erase_run = static_cast<int>(runs.size());
            runs.push_back({row, first, first, last - first, face, -1});
            for (Run r : over_) {
                r.after = erase_run;
                runs.push_back(r);
            }
            std::copy(wanted, wanted + end, shown);
            return;
        }
    }
    runs.insert(runs.end(), trial_.begin(), trial_.end());
    std::copy(wanted, wanted + end, shown);
}

Pos write_run(FrameCost& cost, const Picture& picture, const Run& run, int& pen, std::string& out)
{
    const TermCodes& codes = cost.codes();
    if (run.erase > 0) {
        const int look = cost.pen_for(pen, cost.cell_of(' ', run.erase_look));
        const int to = cost.erasable(look) ? look : run.erase_look;
        cost.sgr(pen, to, out);
        pen = to;
        out += cost.erase(run.erase);
        return {run.row, run.begin};  // erasing leaves the cursor where it was
    }
    const Cell* wanted = picture.wanted(run.row);
    const int cols = picture.cols;
    Pos after{run.end == cols ? -1 : run.row, run.end};
    int line_drawing = 0;  // the line-drawing set is off between runs
    for (int col = run.begin; col < run.end;) {
        const Cell c = wanted[col];
        const int next = cost.pen_for(pen, c);
        const size_t colours_at = out.size();
        cost.sgr(pen, next, out);
        pen = next;
        // A colour change may reset the character set too (xterm's sgr0 does).
        if (line_drawing == 1 && out.size() != colours_at)
            line_drawing = -1;
        if (cost.space(c) && codes.ech && cost.erasable(pen)) {
            int stretch = col + 1;
            while (stretch < run.end && cost.space(wanted[stretch]) && cost.shows(pen, wanted[stretch]))
                ++stretch;
            const FrameCost::Way skip = stretch == run.end ? FrameCost::Way{} : cost.across(run.row, col, stretch);
            if (stretch - col > 2 && !cost.erase(stretch - col).empty()
                && static_cast<int>(cost.erase(stretch - col).size()) + skip.cost < stretch - col) {
                out += cost.erase(stretch - col);
                FrameCost::send(skip, out);
                if (stretch == run.end)
                    after = {run.row, col};
                col = stretch;
                continue;
            }
        }
        cost.glyph(c, line_drawing, out);
        ++col;
        // The same glyph on: repeated, where that is shorter. Only a glyph
        // of one printable ASCII byte outside the line-drawing set: terminals
        // and multiplexers differ about repeating anything else (some drop
        // the repeat after a UTF-8 glyph). Not up to the last two columns,
        // where terminals differ about the margin (libvterm takes a repeat
        // that ends next to it as reaching it).
        int same = col;
        const int repeat_end = std::min(run.end, cols - 2);
        while (same < repeat_end && (wanted[same] & 0xFF) == (c & 0xFF) && cost.shows(pen, wanted[same]))
            ++same;
        if (same - col > 1 && codes.rep && cost.repeatable(c)) {
            const std::string& again = cost.repeat(same - col);
            if (!again.empty() && static_cast<int>(again.size()) < cost.glyph_size(c) * (same - col)) {
                out += again;
                col = same;
            }
        }
    }
    if (line_drawing != 0)
        out += codes.rmacs;
    return after;
}

}  // namespace tap
