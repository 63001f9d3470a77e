/*
 * Finds the one block move that spares the most rewriting, turns it into bytes and repeats it on
 * the picture. The planner tries each distance in both directions and builds a promising
 * candidate's real bytes to price it. The sender emits no colours, so a caller must set the pen to
 * the move's look first, a change the planner has already counted. The picture must then be given
 * the same move, or later comparisons would run against rows the terminal no longer shows.
 */
#include "terminal/framescroll.h"

#include <algorithm>

namespace tap {

namespace {

// Cells of row `row` as wanted that differ from row `shown_row` as shown.
int differing(const Picture& p, int row, int shown_row)
{
    const Cell* w = p.wanted(row);
    const Cell* s = p.showing(shown_row);
    int n = 0;
    for (int c = 0; c < p.cols; ++c)
        n += w[c] != s[c] ? 1 : 0;
    return n;
}

// Cells of row `row` as wanted that differ from cell.
int differing_from(const Picture& p, int row, Cell cell)
{
    // With the fill not known, the whole row counts as still to be written.
    if (cell == unknown_cell)
        return p.cols;
    const Cell* w = p.wanted(row);
    return static_cast<int>(std::count_if(w, w + p.cols, [&](Cell c) { return c != cell; }));
}

Cell blank_in(const FrameCost& cost, int look) { return look < 0 ? unknown_cell : cost.cell_of(' ', look); }

}  // namespace

std::optional<Scroll> ScrollPlanner::plan(FrameCost& cost, const Picture& picture, int area,
                                          const std::vector<int>& changed, int pen)
{
    const TermCodes& codes = cost.codes();
    if (!codes.csr)
        return std::nullopt;
    const bool can_up = codes.dl || !codes.dl1.empty() || !codes.ind.empty();
    const bool can_down = codes.il || !codes.il1.empty() || !codes.ri.empty();
    // Rows not in `changed` stay 0: moving them gains nothing, and losing them to the fill counts
    // in full.
    diff_.assign(static_cast<size_t>(area), 0);
    for (const int r : changed)
        diff_[static_cast<size_t>(r)] = differing(picture, r, r);

    // The look the rows that come in are erased in, -1 where erasing does not
    // say: a blank in the first incoming cell's background when that is cheap.
    auto incoming_look = [&](int row) {
        const Cell first = picture.wanted(row)[0];
        if (cost.blank(first) && cost.erasable(cost.pen_for(pen, first)))
            return cost.pen_for(pen, first);
        return pen >= 0 && cost.erasable(pen) ? pen : -1;
    };

    std::optional<Scroll> best;
    int best_gain = 0;
    std::string bytes;
    for (int n = 1; n < area; ++n) {
        for (const bool up : {true, false}) {
            if (up ? !can_up : !can_down)
                continue;
            const int d = up ? n : -n;
            // The bounds come first, so that no row outside the area is read.
            auto follows = [&](int r) { return r + d >= 0 && r + d < area && differing(picture, r, r + d) == 0; };
            for (int a = 0; a < area;) {
                if (!follows(a)) {
                    ++a;
                    continue;
                }
                int b = a;
                while (b + 1 < area && follows(b + 1))
                    ++b;
                // With n = 1 up and wanted rows 5 to 9 equal to shown rows 6 to 10, a is 5 and b
                // is 9: the region is 5 to 10, and row 10 comes in.
                const Scroll s{up ? a : a - n, up ? b + n : b, n, up, incoming_look(up ? b + 1 : a - n)};
                const int in_first = up ? b + 1 : a - n;
                int gain = 0;
                for (int r = a; r <= b; ++r)
                    gain += diff_[static_cast<size_t>(r)];
                // An incoming row that differs from the fill in 3 cells, but from what it shows
                // now in 40, adds 37 to the gain.
                for (int r = in_first; r < in_first + n; ++r)
                    gain -= differing_from(picture, r, blank_in(cost, s.look)) - diff_[static_cast<size_t>(r)];
                // The bytes are built only for a candidate that leads before its own cost is taken
                // off. On a tie the earlier one stays, so a shorter distance wins, and up before
                // down.
                if (gain > best_gain) {
                    bytes.clear();
                    send_scroll(cost, s, picture.rows, bytes);
                    gain -= static_cast<int>(bytes.size()) + (s.look >= 0 ? cost.colours(pen, s.look) : 0);
                    if (gain > best_gain) {
                        best_gain = gain;
                        best = s;
                    }
                }
                a = b + 1;
            }
        }
    }
    return best;
}

void send_scroll(FrameCost& cost, const Scroll& s, int rows, std::string& out)
{
    const TermCodes& codes = cost.codes();
    std::string best_way;
    auto consider = [&](int row, const std::string& op, int times) {
        if (op.empty())
            return;
        // Setting the region may move the cursor, so each way starts by placing it on the row
        // where its operation works.
        std::string w = cost.cup(row, 0);
        for (int i = 0; i < times; ++i)
            w += op;
        if (best_way.empty() || w.size() < best_way.size())
            best_way = w;
    };
    if (s.up) {
        consider(s.top, codes.dl ? codes.dl(s.n) : std::string(), 1);
        consider(s.top, codes.dl1, s.n);
        consider(s.bottom, codes.ind, s.n);
    } else {
        consider(s.top, codes.il ? codes.il(s.n) : std::string(), 1);
        consider(s.top, codes.il1, s.n);
        consider(s.top, codes.ri, s.n);
    }
    out += codes.csr(s.top, s.bottom);
    out += best_way;
    out += codes.csr(0, rows - 1);
}

void apply_scroll(FrameCost& cost, const Scroll& s, Picture& picture)
{
    const auto row_at = [&](int r) { return picture.shown.begin() + static_cast<std::ptrdiff_t>(r) * picture.cols; };
    const Cell fill = blank_in(cost, s.look);
    if (s.up) {
        std::copy(row_at(s.top + s.n), row_at(s.bottom + 1), row_at(s.top));
        std::fill(row_at(s.bottom + 1 - s.n), row_at(s.bottom + 1), fill);
    } else {
        // Rows move towards the end here and the ranges may overlap, so copying runs from the last
        // cell back.
        std::copy_backward(row_at(s.top), row_at(s.bottom + 1 - s.n), row_at(s.bottom + 1));
        std::fill(row_at(s.top), row_at(s.top + s.n), fill);
    }
}

}  // namespace tap
