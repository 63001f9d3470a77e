#include "terminal/framewriter.h"

#include <algorithm>
#include <climits>
#include <string>
#include <string_view>

namespace tap {

namespace {

constexpr int impossible = INT_MAX / 4;
// Up to this many runs every order is tried; more (a repaint) go top to
// bottom, which is close to the best when the runs are many and long.
constexpr int search_limit = 6;
// Blanks of one background that make erasing a row first worth a try.
constexpr int erase_worth = 4;
const std::string none;

// CSI, parameters of digits and ';' only, then 'm'.
bool plain_sgr(std::string_view s)
{
    return s.size() >= 3 && s.starts_with("\033[") && s.back() == 'm'
           && std::all_of(s.begin() + 2, s.end() - 1, [](char c) { return (c >= '0' && c <= '9') || c == ';'; });
}

// Appends an attribute sequence, merged into the one that out ends with
// (from `from` on) when both are plain: "\e[1m" then "\e[34m" go as "\e[1;34m".
void append_sgr(std::string& out, size_t from, std::string_view piece)
{
    const size_t last = out.rfind("\033[");
    if (last != std::string::npos && last >= from && plain_sgr(std::string_view(out).substr(last))
        && plain_sgr(piece)) {
        out.pop_back();
        if (out.size() == last + 2)
            out += '0';
        out += ';';
        const std::string_view params = piece.substr(2, piece.size() - 3);
        out += params.empty() ? "0" : params;
        out += 'm';
        return;
    }
    out += piece;
}

// What a blank shows of a style: its background, and under reverse video the
// foreground, which is then the background.
CellStyle blank_face(const CellStyle& s)
{
    if (s.reverse)
        return {s.fg, s.bg, false, false, true};
    return {-1, s.bg, false, false, false};
}

}  // namespace

FrameWriter::FrameWriter(TermCodes codes, ColorDepth depth, Glyphs glyphs)
    : codes_(std::move(codes)), glyphs_(std::move(glyphs))
{
    for (int a = 0; a < 256; ++a)
        styles_[a] = attr_style(static_cast<unsigned char>(a), depth);
    for (int b = 0; b < 16; ++b)
        styles_[256 + b] = border_style(b, depth);
    for (int a = 0x80; a < 256; ++a)
        styles_[bright_looks + a - 0x80] = bright_background_style(static_cast<unsigned char>(a), depth);
    for (int l = 0; l < looks; ++l) {
        const auto first = [&](auto same) {
            return static_cast<int>(std::find_if(styles_.begin(), styles_.end(), same) - styles_.begin());
        };
        look_class_[l] = first([&](const CellStyle& s) { return s == styles_[l]; });
        blank_class_[l] = first([&](const CellStyle& s) { return blank_face(s) == blank_face(styles_[l]); });
        const CellStyle& s = styles_[l];
        if (look_class_[l] != l) {
            setaf_[l] = setaf_[look_class_[l]];
            setab_[l] = setab_[look_class_[l]];
            continue;
        }
        if (s.fg >= 0 && codes_.setaf)
            setaf_[l] = codes_.setaf(s.fg);
        if (s.bg >= 0 && codes_.setab)
            setab_[l] = codes_.setab(s.bg);
    }
    for (int b = 0; b < 256; ++b)
        glyph_class_[b] = static_cast<int>(std::find(glyphs_.begin(), glyphs_.begin() + b, glyphs_[b]) - glyphs_.begin());
    blank_glyph_[glyph_class_[' ']] = true;  // NUL among them
    blank_glyph_[glyph_class_[0xFF]] = true;
    // DEC's save and restore take the colours along; other forms may not.
    dec_save_ = codes_.sc == "\0337" && codes_.rc == "\0338";
    detours_ = dec_save_;
    sgr_costs_.assign(static_cast<size_t>((looks + 1) * looks), -1);
}

void FrameWriter::forget()
{
    valid_ = false;
    message_ = false;
    cursor_ = {};
    pen_ = -1;
    visible_ = -1;
}

void FrameWriter::write(const Frame& next, Geometry terminal, std::string& out)
{
    if (terminal.rows < page_rows || terminal.cols < page_cols) {
        too_small(terminal, out);
        return;
    }
    const bool all = !valid_ || terminal != Geometry{rows_, cols_} || next.border != border_
                     || next.page.geometry() != page_.geometry();
    if (all)
        repaint(next, terminal, out);
    if (!next.cursor_visible && visible_ != 0) {
        out += codes_.civis;
        visible_ = 0;
    }
    // The cells to compare in each row: the page's, where it changed; the
    // whole row after a repaint or where rows were moved. A page larger than
    // the terminal (made for its size before a resize) shows as much as fits.
    std::vector<int> width(static_cast<size_t>(rows_), all ? cols_ : 0);
    std::vector<int> changed;
    const int row_bytes = next.page.cols() * 2;
    const int rows_shown = std::min(next.page.rows(), rows_);
    const int cols_shown = std::min(next.page.cols(), cols_);
    const bool same_looks = next.bright_backgrounds == bright_;
    bright_ = next.bright_backgrounds;
    for (int r = 0; r < rows_shown; ++r) {
        const auto* bytes = next.page.row(r + 1);
        if (!all && same_looks && std::equal(bytes, bytes + row_bytes, page_.row(r + 1)))
            continue;  // as the terminal shows it already
        for (int x = 0; x < cols_shown; ++x) {
            const int attr = bytes[2 * x + 1];
            want(r, x) = cell_of(bytes[2 * x], bright_ && attr >= 0x80 ? bright_looks + attr - 0x80 : attr);
        }
        changed.push_back(r);
        width[static_cast<size_t>(r)] = std::max(width[static_cast<size_t>(r)], cols_shown);
    }
    page_ = next.page;
    runs_.clear();
    if (!all && changed.size() >= 3) {
        std::vector<int> moved;
        scroll(changed, moved, out);
        for (const int r : moved)
            width[static_cast<size_t>(r)] = cols_;
    }
    for (int r = 0; r < rows_; ++r) {
        if (width[static_cast<size_t>(r)] > 0)
            plan_row(r, width[static_cast<size_t>(r)]);
    }
    emit(out, {std::clamp(next.cursor_y, 1, rows_) - 1, std::clamp(next.cursor_x, 1, cols_) - 1}, all);
    if (next.cursor_visible && visible_ != 1) {
        out += codes_.cnorm;
        visible_ = 1;
    }
}

// Everything again: the screen cleared (in the border colour where erasing
// takes the background), then every cell that differs from that.
void FrameWriter::repaint(const Frame& next, Geometry terminal, std::string& out)
{
    resize(terminal.rows, terminal.cols);
    border_ = next.border;
    valid_ = true;
    message_ = false;
    const Cell edge = cell_of(' ', 256 + (border_ & 15));
    want_.assign(static_cast<size_t>(rows_ * cols_), edge);
    shown_.assign(want_.size(), unknown);
    cursor_ = {};
    if (codes_.clear.empty())
        return;
    if (erasable(face_of(edge))) {
        sgr(pen_, face_of(edge), out);
        pen_ = face_of(edge);
        shown_.assign(want_.size(), edge);
    }
    out += codes_.clear;
    cursor_ = {0, 0};
}

void FrameWriter::too_small(Geometry terminal, std::string& out)
{
    if (message_ && terminal.rows == rows_ && terminal.cols == cols_)
        return;
    resize(terminal.rows, terminal.cols);
    valid_ = false;
    message_ = true;
    const int plain = look_class_[0x07];
    sgr(pen_, plain, out);
    pen_ = plain;
    out += codes_.clear;
    const std::string lines[] = {
        "Tapestrium needs a terminal of at least " + std::to_string(page_cols) + " x " + std::to_string(page_rows) + ".",
        "This one is " + std::to_string(cols_) + " x " + std::to_string(rows_) + ".",
        "Make it larger to go on.",
    };
    int y = 0;
    const auto width = static_cast<size_t>(cols_);
    for (const std::string& text : lines) {
        // Wrapped by hand: a narrow terminal still shows every word.
        for (size_t at = 0; at < text.size() && y < rows_; at += width) {
            std::string_view piece = std::string_view(text).substr(at, width);
            if (codes_.last_cell_scrolls && y == rows_ - 1 && piece.size() == width)
                piece.remove_suffix(1);
            out += cup(y++, 0);
            out += piece;
        }
    }
    out += cup(0, 0);
    cursor_ = {0, 0};
}

void FrameWriter::resize(int rows, int cols)
{
    if (rows == rows_ && cols == cols_)
        return;
    rows_ = rows;
    cols_ = cols;
    valid_ = false;
    cup_.assign(static_cast<size_t>(rows * cols), std::nullopt);
    for (auto* cache : {&hpa_, &cuf_, &ech_, &rep_})
        cache->assign(static_cast<size_t>(cols + 1), std::nullopt);
}

FrameWriter::Cell FrameWriter::cell_of(unsigned char glyph, int look) const
{
    const int g = glyph_class_[glyph];
    return static_cast<Cell>(g | (blank_glyph_[g] ? blank_class_[look] : look_class_[look]) << 8);
}

// --- rows that moved --------------------------------------------------------

// Cells of row `row` as wanted that differ from row `shown_row` as shown.
int FrameWriter::differing(int row, int shown_row) const
{
    const auto* w = want_.data() + row * cols_;
    const auto* s = shown_.data() + shown_row * cols_;
    int n = 0;
    for (int c = 0; c < cols_; ++c)
        n += w[c] != s[c] ? 1 : 0;
    return n;
}

int FrameWriter::differing_from(int row, Cell cell) const
{
    if (cell == unknown)
        return cols_;
    const auto* w = want_.data() + row * cols_;
    return static_cast<int>(std::count_if(w, w + cols_, [&](Cell c) { return c != cell; }));
}

// A block of page rows that shows, as wanted, what the terminal shows n rows
// lower (or higher) is moved there on the terminal: the scroll region set to
// the block and the rows it leaves, lines deleted at its top or scrolled off
// at its bottom (inserted, or scrolled back), and the region set back to the
// whole screen. Taken where it saves more cells than its bytes; the rows it
// moved go into `moved`, to be compared again whole.
void FrameWriter::scroll(const std::vector<int>& changed, std::vector<int>& moved, std::string& out)
{
    if (!codes_.csr)
        return;
    const bool can_up = codes_.dl || !codes_.dl1.empty() || !codes_.ind.empty();
    const bool can_down = codes_.il || !codes_.il1.empty() || !codes_.ri.empty();
    const int area = page_rows_shown();  // rows below the page never move
    std::vector<int>& diff = row_diff_;
    diff.assign(static_cast<size_t>(area), 0);
    for (const int r : changed)
        diff[static_cast<size_t>(r)] = differing(r, r);

    // The look the rows that come in are erased in, -1 where erasing does not
    // say: a blank in the first incoming cell's background when that is cheap.
    auto incoming_look = [&](int row) {
        const Cell first = want(row, 0);
        if (blank(first) && erasable(pen_for(pen_, first)))
            return pen_for(pen_, first);
        return pen_ >= 0 && erasable(pen_) ? pen_ : -1;
    };
    auto blank_in = [&](int look) { return look < 0 ? unknown : cell_of(' ', look); };
    // The bytes that move rows [top, bottom] up (or down) by n, the cheapest way.
    auto moving = [&](int top, int bottom, int n, bool up, std::string& s) {
        std::string best_way;
        auto consider = [&](int row, const std::string& op, int times) {
            if (op.empty())
                return;
            std::string w = cup(row, 0);
            for (int i = 0; i < times; ++i)
                w += op;
            if (best_way.empty() || w.size() < best_way.size())
                best_way = w;
        };
        if (up) {
            consider(top, codes_.dl ? codes_.dl(n) : std::string(), 1);
            consider(top, codes_.dl1, n);
            consider(bottom, codes_.ind, n);
        } else {
            consider(top, codes_.il ? codes_.il(n) : std::string(), 1);
            consider(top, codes_.il1, n);
            consider(top, codes_.ri, n);
        }
        s += codes_.csr(top, bottom);
        s += best_way;
        s += codes_.csr(0, rows_ - 1);
    };

    struct Choice {
        int gain = 0, top = 0, bottom = 0, n = 0, look = -1;
        bool up = true;
    } best;
    for (int n = 1; n < area; ++n) {
        for (const bool up : {true, false}) {
            if (up ? !can_up : !can_down)
                continue;
            const int d = up ? n : -n;
            auto follows = [&](int r) { return r + d >= 0 && r + d < area && differing(r, r + d) == 0; };
            for (int a = 0; a < area;) {
                if (!follows(a)) {
                    ++a;
                    continue;
                }
                int b = a;
                while (b + 1 < area && follows(b + 1))
                    ++b;
                Choice c{0, up ? a : a - n, up ? b + n : b, n, -1, up};
                const int in_first = up ? b + 1 : a - n;
                c.look = incoming_look(in_first);
                for (int r = a; r <= b; ++r)
                    c.gain += diff[static_cast<size_t>(r)];
                for (int r = in_first; r < in_first + n; ++r)
                    c.gain -= differing_from(r, blank_in(c.look)) - diff[static_cast<size_t>(r)];
                if (c.gain > best.gain) {
                    std::string bytes;
                    moving(c.top, c.bottom, n, up, bytes);
                    c.gain -= static_cast<int>(bytes.size()) + (c.look >= 0 ? sgr_cost(pen_, c.look) : 0);
                    if (c.gain > best.gain)
                        best = c;
                }
                a = b + 1;
            }
        }
    }
    if (best.gain <= 0)
        return;

    if (best.look >= 0) {
        sgr(pen_, best.look, out);
        pen_ = best.look;
    }
    moving(best.top, best.bottom, best.n, best.up, out);
    cursor_ = {};  // setting the region may move the cursor anywhere

    const auto row_at = [&](int r) { return shown_.begin() + r * cols_; };
    const Cell fill = blank_in(best.look);
    if (best.up) {
        std::copy(row_at(best.top + best.n), row_at(best.bottom + 1), row_at(best.top));
        std::fill(row_at(best.bottom + 1 - best.n), row_at(best.bottom + 1), fill);
    } else {
        std::copy_backward(row_at(best.top), row_at(best.bottom + 1 - best.n), row_at(best.bottom + 1));
        std::fill(row_at(best.top), row_at(best.top + best.n), fill);
    }
    for (int r = best.top; r <= best.bottom; ++r)
        moved.push_back(r);
}

// --- runs -------------------------------------------------------------------

// The runs that bring a row from what it shows to what it should, cells
// [0, end): the changed cells written, or, where cheaper, the changed part
// erased in one blank colour first and only the cells that differ from that
// written (a row of scattered glyphs on one background). The row is then
// marked as shown.
void FrameWriter::plan_row(int row, int end)
{
    Cell* shown = shown_.data() + row * cols_;
    const Cell* wanted = want_.data() + row * cols_;
    // Writing the bottom right cell would scroll the screen: it is left alone.
    if (codes_.last_cell_scrolls && row == rows_ - 1 && end == cols_)
        shown[end - 1] = wanted[end - 1];
    trial_runs_.clear();
    int direct = find_runs(row, end, shown, trial_runs_, pen_);
    if (trial_runs_.empty())
        return;
    direct += move_cost({}, {row, trial_runs_.front().begin});
    const int first = trial_runs_.front().begin;
    const int last = trial_runs_.back().end;

    // The commonest blank colour among the changed cells, if erasable.
    int face = -1;
    const std::string& erase = codes_.ech && last - first > erase_worth ? cached(ech_, last - first, codes_.ech) : none;
    if (!erase.empty()) {
        std::array<int, looks> count{};
        for (int c = first; c < last; ++c) {
            if ((wanted[c] & 0xFF) != static_cast<Cell>(glyph_class_[' ']))
                continue;
            const int f = face_of(wanted[c]);
            if (++count[f] >= erase_worth && (face < 0 || count[f] > count[face]))
                face = f;
        }
    }
    if (face >= 0 && erasable(face)) {
        erased_row_.assign(shown, shown + end);
        std::fill(erased_row_.begin() + first, erased_row_.begin() + last, cell_of(' ', face));
        std::vector<Run> over;
        const int look = erasable(pen_for(pen_, cell_of(' ', face))) ? pen_for(pen_, cell_of(' ', face)) : face;
        int cost = move_cost({}, {row, first}) + sgr_cost(pen_, look) + static_cast<int>(erase.size());
        cost += find_runs(row, end, erased_row_.data(), over, look);
        if (!over.empty())
            cost += move_cost({row, first}, {row, over.front().begin});
        if (cost < direct) {
            const int erase_run = static_cast<int>(runs_.size());
            runs_.push_back({row, first, first, last - first, face, -1});
            for (Run r : over) {
                r.after = erase_run;
                runs_.push_back(r);
            }
            std::copy(wanted, wanted + end, shown);
            return;
        }
    }
    runs_.insert(runs_.end(), trial_runs_.begin(), trial_runs_.end());
    std::copy(wanted, wanted + end, shown);
}

// The changed cells of a row against `shown`, as runs: a gap of unchanged
// cells between two changes is written over when that costs fewer bytes than
// jumping it. Returns what the runs cost from pen, about: their cells and
// colours, and the moves between them.
int FrameWriter::find_runs(int row, int end, const Cell* shown, std::vector<Run>& runs, int pen)
{
    const Cell* wanted = want_.data() + row * cols_;
    auto changed_from = [&](int col) {
        return static_cast<int>(std::mismatch(shown + col, shown + end, wanted + col).first - shown);
    };
    auto same_from = [&](int col) {
        while (col < end && shown[col] != wanted[col])
            ++col;
        return col;
    };
    int cost = 0;
    for (int col = changed_from(0); col < end;) {
        const int begin = col;
        if (!runs.empty())
            cost += move_cost({row, runs.back().end}, {row, begin});
        int stop = same_from(col);
        cost += run_cost(row, begin, stop, pen);
        while (stop < end) {
            const int next = changed_from(stop);
            if (next == end)
                break;
            const int jump = move_cost({row, stop}, {row, next});
            if (next - stop > jump)
                break;
            // Written over: the gap's cells, and the colours at the change
            // from where the gap leaves them instead of from the run's.
            int over = pen;
            const int bridge = run_cost(row, stop, next, over) + sgr_cost(over, pen_for(over, wanted[next]))
                               - sgr_cost(pen, pen_for(pen, wanted[next]));
            if (bridge > jump)
                break;
            const int further = same_from(next);
            cost += run_cost(row, stop, further, pen);
            stop = further;
        }
        runs.push_back({row, begin, stop});
        col = changed_from(stop);
    }
    return cost;
}

// Bytes to write cells [from, to) of a row from pen, which ends as the pen
// they leave; stretches of blanks counted as written.
int FrameWriter::run_cost(int row, int from, int to, int& pen)
{
    int cost = 0;
    for (int c = from; c < to; ++c) {
        const Cell cell = want(row, c);
        const int next = pen_for(pen, cell);
        cost += sgr_cost(pen, next) + glyph_size(cell);
        pen = next;
    }
    return cost;
}

// A run written from pen, the cursor at its first cell: its bytes, and the
// pen and cursor it leaves. A stretch of blanks is erased when shorter.
FrameWriter::Pos FrameWriter::write_run(const Run& run, int& pen, std::string& out)
{
    if (run.erase > 0) {
        const int look = pen_for(pen, cell_of(' ', run.erase_look));
        sgr(pen, erasable(look) ? look : run.erase_look, out);
        pen = erasable(look) ? look : run.erase_look;
        out += cached(ech_, run.erase, codes_.ech);
        return {run.row, run.begin};  // erasing leaves the cursor where it was
    }
    Pos after{run.end == cols_ ? -1 : run.row, run.end};
    const auto space = static_cast<Cell>(glyph_class_[' ']);
    int line_drawing = 0;  // the line-drawing set is off between runs
    for (int col = run.begin; col < run.end;) {
        const Cell c = want(run.row, col);
        const int next = pen_for(pen, c);
        const size_t colours_at = out.size();
        sgr(pen, next, out);
        pen = next;
        // A colour change may reset the character set too (xterm's sgr0 does).
        if (line_drawing == 1 && out.size() != colours_at)
            line_drawing = -1;
        if ((c & 0xFF) == space && codes_.ech && erasable(pen)) {
            int stretch = col + 1;
            while (stretch < run.end && (want(run.row, stretch) & 0xFF) == space && shows(pen, want(run.row, stretch)))
                ++stretch;
            const std::string& erase = stretch - col > 2 ? cached(ech_, stretch - col, codes_.ech) : none;
            const Way skip = stretch == run.end ? Way{} : across(run.row, col, stretch);
            if (stretch - col > 2 && !erase.empty() && static_cast<int>(erase.size()) + skip.cost < stretch - col) {
                out += erase;
                send(skip, out);
                if (stretch == run.end)
                    after = {run.row, col};
                col = stretch;
                continue;
            }
        }
        glyph(c, line_drawing, out);
        ++col;
        // The same glyph on: repeated, where that is shorter. Only a glyph
        // of one printable ASCII byte outside the line-drawing set: terminals
        // and multiplexers differ about repeating anything else (some drop
        // the repeat after a UTF-8 glyph). Not up to the last two columns,
        // where terminals differ about the margin (libvterm takes a repeat
        // that ends next to it as reaching it).
        int same = col;
        while (same < std::min(run.end, cols_ - 2) && (want(run.row, same) & 0xFF) == (c & 0xFF) && shows(pen, want(run.row, same)))
            ++same;
        if (same - col > 1 && codes_.rep && repeatable(c)) {
            const std::string& again = cached(rep_, same - col, codes_.rep);
            if (!again.empty() && static_cast<int>(again.size()) < glyph_size(c) * (same - col)) {
                out += again;
                col = same;
            }
        }
    }
    if (line_drawing != 0)
        out += codes_.rmacs;
    return after;
}

// Whether a terminal's repeat may follow the glyph: one printable ASCII
// byte, sent outside the line-drawing set.
bool FrameWriter::repeatable(Cell c) const
{
    const Glyph& g = glyphs_[c & 0xFF];
    return g.bytes.size() == 1 && g.bytes[0] >= 0x20 && g.bytes[0] <= 0x7E && !g.line_drawing;
}

// A cell's glyph, switching into or out of the line-drawing set first where
// it needs that (line_drawing: 1 in it, 0 out, -1 not known).
void FrameWriter::glyph(Cell c, int& line_drawing, std::string& out)
{
    const Glyph& g = glyphs_[c & 0xFF];
    const int wanted = g.line_drawing ? 1 : 0;
    if (line_drawing != wanted) {
        out += wanted ? codes_.smacs : codes_.rmacs;
        line_drawing = wanted;
    }
    out += g.bytes;
}

// --- order --------------------------------------------------------------------

FrameWriter::Written FrameWriter::written(int run, int pen)
{
    auto& memo = written_[static_cast<size_t>(run)];
    for (const auto& [p, w] : memo) {
        if (p == pen)
            return w;
    }
    trial_.clear();
    Written w{pen, 0, {}};
    w.cursor = write_run(runs_[static_cast<size_t>(run)], w.pen, trial_);
    w.bytes = static_cast<int>(trial_.size());
    memo.emplace_back(pen, w);
    return w;
}

// The order of the runs that costs the fewest bytes, every cursor move and
// colour change between them counted, ending with the cursor at target. Some
// runs may go on a detour (step -1): the cursor at target and its colours
// saved, those runs written, both restored in one sequence, which also leaves
// the colours the next frame most likely wants.
std::vector<FrameWriter::Step> FrameWriter::order(Pos target)
{
    const int n = static_cast<int>(runs_.size());
    written_.assign(static_cast<size_t>(n), {});
    std::vector<Step> steps;
    if (n > search_limit) {
        // Top to bottom, but the run that leaves the cursor at target goes
        // last when nothing has to come after it.
        int last = -1;
        for (int i = 0; i < n; ++i) {
            const Run& r = runs_[static_cast<size_t>(i)];
            const Pos after = r.erase > 0 ? Pos{r.row, r.begin} : Pos{r.end == cols_ ? -1 : r.row, r.end};
            if (after == target && r.erase == 0)
                last = i;
        }
        for (int i = 0; i < n; ++i) {
            if (i != last)
                steps.push_back({i});
        }
        if (last >= 0)
            steps.push_back({last});
        return steps;
    }
    const unsigned everything = (1u << n) - 1;
    std::vector<Step> path;
    int best = impossible;
    const int save = static_cast<int>(codes_.sc.size());
    const int restore = static_cast<int>(codes_.rc.size());
    auto search = [&](auto& self, Pos at, int pen, int cost, unsigned done, bool away) -> void {
        if (cost >= best)
            return;
        if (done == everything) {
            cost += away ? restore : move_cost(at, target);
            if (cost < best) {
                best = cost;
                steps = path;
            }
            return;
        }
        if (detours_ && !away) {
            path.push_back({-1});
            self(self, target, pen, cost + move_cost(at, target) + save, done, true);
            path.pop_back();
        }
        for (int i = 0; i < n; ++i) {
            const Run& r = runs_[static_cast<size_t>(i)];
            if ((done & (1u << i)) != 0 || (r.after >= 0 && (done & (1u << r.after)) == 0))
                continue;
            const Written w = written(i, pen);
            path.push_back({i});
            self(self, w.cursor, w.pen, cost + move_cost(at, {r.row, r.begin}) + w.bytes, done | (1u << i), away);
            path.pop_back();
        }
    };
    search(search, cursor_, pen_, 0, 0, false);
    return steps;
}

void FrameWriter::emit(std::string& out, Pos target, bool repainted)
{
    bool away = false;
    int saved = -1;
    for (const Step& step : order(target)) {
        if (step.run < 0) {
            send(way(cursor_, target), out);
            out += codes_.sc;
            cursor_ = target;
            saved = pen_;
            away = true;
            continue;
        }
        const Run& run = runs_[static_cast<size_t>(step.run)];
        send(way(cursor_, {run.row, run.begin}), out);
        cursor_ = write_run(run, pen_, out);
    }
    if (away) {
        out += codes_.rc;
        pen_ = saved;
    } else {
        send(way(cursor_, target), out);
    }
    cursor_ = target;
    // After a repaint, the colours of the cell under the cursor: the next key
    // most likely writes there.
    if (repainted && target.row >= 0 && target.row < page_rows_shown() && target.col < page_.cols()) {
        const int attr = page_[static_cast<size_t>(page_.offset(target.col + 1, target.row + 1) + 1)];
        const int under = look_class_[bright_ && attr >= 0x80 ? bright_looks + attr - 0x80 : attr];
        sgr(pen_, under, out);
        pen_ = under;
    }
}

// --- colours ----------------------------------------------------------------

// Whether the terminal, writing in pen, shows cell c's colours.
bool FrameWriter::shows(int pen, Cell c) const
{
    return pen >= 0 && (blank(c) ? blank_class_[pen] : look_class_[pen]) == face_of(c);
}

// The pen to write cell c in after pen: pen itself where it shows c; for a
// blank in another background the pen with that background (foreground and
// blink kept, which no blank shows) where that is cheaper to get to.
int FrameWriter::pen_for(int pen, Cell c)
{
    if (shows(pen, c))
        return pen;
    const int face = face_of(c);
    if (!blank(c) || pen < 0 || pen >= 256 || face >= 256)
        return face;
    const int mixed = look_class_[(pen & 0x8F) | (face & 0x70)];
    return blank_class_[mixed] == face && sgr_cost(pen, mixed) < sgr_cost(pen, face) ? mixed : face;
}

// From the colours of look `from` (-1: not known) to those of `to`. Turning
// an attribute off takes a reset, after which everything is set again.
void FrameWriter::sgr(int from, int to, std::string& out)
{
    static const CellStyle plain{};
    const CellStyle& t = styles_[to];
    const CellStyle* f = from >= 0 ? &styles_[from] : nullptr;
    if (f != nullptr && *f == t)
        return;
    const size_t start = out.size();
    if (f == nullptr || (f->bold && !t.bold) || (f->blink && !t.blink) || (f->reverse && !t.reverse)
        || (t.fg < 0 && f->fg >= 0) || (t.bg < 0 && f->bg >= 0)) {
        out += codes_.sgr0;
        f = &plain;
    }
    if (t.bold && !f->bold)
        append_sgr(out, start, codes_.bold);
    if (t.blink && !f->blink)
        append_sgr(out, start, codes_.blink);
    if (t.reverse && !f->reverse)
        append_sgr(out, start, codes_.rev);
    if (t.fg >= 0 && t.fg != f->fg)
        append_sgr(out, start, setaf_[to]);
    if (t.bg >= 0 && t.bg != f->bg)
        append_sgr(out, start, setab_[to]);
}

int FrameWriter::sgr_cost(int from, int to)
{
    short& cost = sgr_costs_[static_cast<size_t>((from + 1) * looks + to)];
    if (cost < 0) {
        scratch_.clear();
        sgr(from, to, scratch_);
        cost = static_cast<short>(scratch_.size());
    }
    return cost;
}

// Erased cells take the current background (and, on some terminals, only
// that): a look with attributes is written out.
bool FrameWriter::erasable(int look) const
{
    const CellStyle& s = styles_[look];
    return codes_.bce && !s.bold && !s.blink && !s.reverse;
}

// --- cursor movement ------------------------------------------------------

void FrameWriter::take(Way& best, const Way& candidate)
{
    if (candidate.cost < best.cost)
        best = candidate;
}

void FrameWriter::send(const Way& w, std::string& out)
{
    for (const Piece& p : w.pieces) {
        for (int i = 0; i < p.times; ++i)
            out += *p.text;
    }
}

// The shortest way from one place to another. From an unknown place only an
// absolute move will do; downwards, line feeds never scroll, since the
// target is on the screen.
FrameWriter::Way FrameWriter::way(Pos from, Pos to)
{
    if (from == to)
        return {};
    const std::string& absolute = cup(to.row, to.col);
    Way best{{Piece{&absolute, 1}}, absolute.empty() ? impossible : static_cast<int>(absolute.size())};
    if (to == Pos{0, 0} && !codes_.home.empty())
        take(best, {{Piece{&codes_.home, 1}}, static_cast<int>(codes_.home.size())});
    if (from.row < 0)
        return best;
    if (from.row == to.row) {
        take(best, across(to.row, from.col, to.col));
        return best;
    }
    const int down = to.row - from.row;
    if (down > 0 && down <= 2 && !codes_.cud1.empty()) {
        Way w = across(to.row, from.col, to.col);
        if (w.pieces[2].text == nullptr) {
            Piece& feed = w.pieces[w.pieces[0].text == nullptr ? 0 : w.pieces[1].text == nullptr ? 1 : 2];
            feed = {&codes_.cud1, down};
            w.cost += feed.size();
            take(best, w);
        }
    }
    return best;
}

// Along a row, from one column to another.
FrameWriter::Way FrameWriter::across(int row, int from, int to)
{
    if (from == to)
        return {};
    const std::string& absolute = cup(row, to);
    Way best{{Piece{&absolute, 1}}, absolute.empty() ? impossible : static_cast<int>(absolute.size())};
    auto consider = [&](const std::string& s, int times) {
        if (!s.empty())
            take(best, {{Piece{&s, times}}, static_cast<int>(s.size()) * times});
    };
    if (codes_.hpa)
        consider(cached(hpa_, to, codes_.hpa), 1);
    const int n = std::abs(to - from);
    if (to > from) {
        if (n <= 4)
            consider(codes_.cuf1, n);
        if (codes_.cuf)
            consider(cached(cuf_, n, codes_.cuf), 1);
    } else {
        if (n <= 4)
            consider(codes_.cub1, n);
        if (!codes_.cr.empty()) {
            Way w = across(row, 0, to);
            if (w.pieces[2].text == nullptr) {
                std::rotate(w.pieces.rbegin(), w.pieces.rbegin() + 1, w.pieces.rend());
                w.pieces[0] = {&codes_.cr, 1};
                w.cost += w.pieces[0].size();
                take(best, w);
            }
        }
    }
    return best;
}

const std::string& FrameWriter::cup(int row, int col)
{
    auto& slot = cup_[static_cast<size_t>(row * cols_ + col)];
    if (!slot)
        slot = codes_.cup(row, col);
    return *slot;
}

const std::string& FrameWriter::cached(std::vector<std::optional<std::string>>& cache, int n,
                                       const std::function<std::string(int)>& make)
{
    auto& slot = cache[static_cast<size_t>(n)];
    if (!slot)
        slot = make ? make(n) : std::string();
    return *slot;
}

}  // namespace tap
