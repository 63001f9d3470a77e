#include "platform/framewriter.h"

#include <algorithm>
#include <climits>
#include <numeric>
#include <string_view>


namespace tap {

namespace {

constexpr int impossible = INT_MAX / 4;
constexpr int search_limit = 6;  // runs ordered by trying every order; more go top to bottom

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
    for (int l = 0; l < looks; ++l)
        look_class_[l] = static_cast<int>(std::find(styles_.begin(), styles_.end(), styles_[l]) - styles_.begin());
    for (int b = 0; b < 256; ++b)
        glyph_class_[b] = static_cast<int>(std::find(glyphs_.begin(), glyphs_.begin() + b, glyphs_[b]) - glyphs_.begin());
    for (const CellStyle& s : styles_) {
        if (s.fg >= 0 && setaf_[s.fg].empty() && codes_.setaf)
            setaf_[s.fg] = codes_.setaf(s.fg);
        if (s.bg >= 0 && setab_[s.bg].empty() && codes_.setab)
            setab_[s.bg] = codes_.setab(s.bg);
    }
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

void FrameWriter::write(const Frame& next, std::string& out)
{
    if (next.rows < page_rows || next.cols < page_cols) {
        too_small(next, out);
        return;
    }
    const bool all = !valid_ || next.rows != rows_ || next.cols != cols_ || next.border != border_;
    if (all)
        repaint(next, out);
    if (!next.cursor_visible && visible_ != 0) {
        out += codes_.civis;
        visible_ = 0;
    }
    runs_.clear();
    body_.clear();
    constexpr int row_bytes = page_cols * 2;
    const bool same_looks = next.bright_backgrounds == bright_;
    bright_ = next.bright_backgrounds;
    for (int r = 0; r < (all ? rows_ : page_rows); ++r) {
        if (r < page_rows) {
            const auto* bytes = next.page.data() + r * row_bytes;
            if (!all && same_looks && std::equal(bytes, bytes + row_bytes, page_.data() + r * row_bytes))
                continue;  // as the terminal shows it already
            for (int x = 0; x < page_cols; ++x) {
                const int attr = bytes[2 * x + 1];
                const int look = bright_ && attr >= 0x80 ? bright_looks + attr - 0x80 : attr;
                want(r, x) = static_cast<Cell>(glyph_class_[bytes[2 * x]] | look_class_[look] << 8);
            }
        }
        find_runs(r, all ? cols_ : page_cols);
    }
    page_ = next.page;
    emit(out, {std::clamp(next.cursor_y, 1, rows_) - 1, std::clamp(next.cursor_x, 1, cols_) - 1});
    if (next.cursor_visible && visible_ != 1) {
        out += codes_.cnorm;
        visible_ = 1;
    }
}

// Everything again: the screen cleared (in the border colour where erasing
// takes the background), then every cell that differs from that.
void FrameWriter::repaint(const Frame& next, std::string& out)
{
    resize(next.rows, next.cols);
    border_ = next.border;
    valid_ = true;
    message_ = false;
    const Cell edge = static_cast<Cell>(glyph_class_[' '] | look_class_[256 + (border_ & 15)] << 8);
    want_.assign(static_cast<size_t>(rows_ * cols_), edge);
    shown_.assign(want_.size(), unknown);
    cursor_ = {};
    if (codes_.clear.empty())
        return;
    if (erasable(look_of(edge))) {
        sgr(pen_, look_of(edge), out);
        pen_ = look_of(edge);
        shown_.assign(want_.size(), edge);
    }
    out += codes_.clear;
    cursor_ = {0, 0};
}

void FrameWriter::too_small(const Frame& next, std::string& out)
{
    if (message_ && next.rows == rows_ && next.cols == cols_)
        return;
    resize(next.rows, next.cols);
    valid_ = false;
    message_ = true;
    const int plain = look_class_[0x07];
    sgr(pen_, plain, out);
    pen_ = plain;
    out += codes_.clear;
    const std::string lines[] = {
        "Tapestrium needs a terminal of at least 80 x 25.",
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
    for (auto* cache : {&hpa_, &cuf_, &ech_})
        cache->assign(static_cast<size_t>(cols + 1), std::nullopt);
}

// The changed cells among cells [0, end) of a row, as runs; the row is then
// marked as shown.
void FrameWriter::find_runs(int row, int end)
{
    const auto first = static_cast<size_t>(row * cols_);
    Cell* shown = shown_.data() + first;
    const Cell* wanted = want_.data() + first;
    // Writing the bottom right cell would scroll the screen: it is left alone.
    if (codes_.last_cell_scrolls && row == rows_ - 1 && end == cols_)
        shown[end - 1] = wanted[end - 1];
    auto changed_from = [&](int col) {
        return static_cast<int>(std::mismatch(shown + col, shown + end, wanted + col).first - shown);
    };
    auto same_from = [&](int col) {
        while (col < end && shown[col] != wanted[col])
            ++col;
        return col;
    };
    for (int col = changed_from(0); col < end;) {
        const int begin = col;
        int stop = same_from(col);
        while (stop < end) {
            const int next = changed_from(stop);
            if (next == end)
                break;
            const int jump = move_cost({row, stop}, {row, next});
            if (next - stop > jump || bridge_cost(row, stop, next) > jump)
                break;
            stop = same_from(next);
        }
        add_run(row, begin, stop);
        col = changed_from(stop);
    }
    std::copy(wanted, wanted + end, shown);
}

// Bytes to write the unchanged cells [from, to) of a row again, so that the
// run before them goes on to the change at `to`.
int FrameWriter::bridge_cost(int row, int from, int to)
{
    const int before = look_of(want(row, from - 1));
    int cost = -sgr_cost(before, look_of(want(row, to)));
    int prev = before;
    for (int c = from; c <= to; ++c) {
        const int look = look_of(want(row, c));
        cost += sgr_cost(prev, look);
        prev = look;
        if (c < to)
            cost += glyph_size(want(row, c));
    }
    return cost;
}

// The bytes of cells [begin, end) of a row, written from the first cell's
// colours on. A stretch of blanks is erased when that is shorter.
void FrameWriter::add_run(int row, int begin, int end)
{
    Run run{row, begin, end, body_.size(), 0, look_of(want(row, begin)), look_of(want(row, end - 1)),
            {end == cols_ ? -1 : row, end}};
    const auto blank = static_cast<Cell>(glyph_class_[' ']);
    int prev = run.first;
    int line_drawing = 0;  // the line-drawing set is off between runs
    for (int col = begin; col < end;) {
        const Cell c = want(row, col);
        const size_t colours_at = body_.size();
        sgr(prev, look_of(c), body_);
        prev = look_of(c);
        // A colour change may reset the character set too (xterm's sgr0 does).
        if (line_drawing == 1 && body_.size() != colours_at)
            line_drawing = -1;
        int stretch = col + 1;
        while (stretch < end && want(row, stretch) == c)
            ++stretch;
        if ((c & 0xFF) == blank && stretch - col > 2 && codes_.ech && erasable(prev)) {
            const std::string& erase = cached(ech_, stretch - col, codes_.ech);
            const Way skip = stretch == end ? Way{} : across(row, col, stretch);
            if (!erase.empty() && static_cast<int>(erase.size()) + skip.cost < stretch - col) {
                body_ += erase;
                send(skip, body_);
                if (stretch == end)
                    run.after = {row, col};  // erasing leaves the cursor where it was
                col = stretch;
                continue;
            }
        }
        glyph(c, line_drawing, body_);
        ++col;
    }
    if (line_drawing != 0)
        body_ += codes_.rmacs;
    run.body_len = body_.size() - run.body_at;
    runs_.push_back(run);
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

// The order of the runs that costs the fewest bytes, cursor moves and colour
// changes between them included, ending with the cursor at target.
std::vector<int> FrameWriter::order(Pos target)
{
    const int n = static_cast<int>(runs_.size());
    std::vector<int> seq(static_cast<size_t>(n));
    std::iota(seq.begin(), seq.end(), 0);
    if (n <= 1)
        return seq;
    if (n > search_limit) {
        // Top to bottom, but the run that leaves the cursor at target goes last.
        const auto last = std::find_if(seq.rbegin(), seq.rend(), [&](int i) { return runs_[i].after == target; });
        if (last != seq.rend())
            std::rotate(std::next(last).base(), last.base(), seq.end());
        return seq;
    }
    std::array<int, search_limit> enter{}, leave{};
    std::array<std::array<int, search_limit>, search_limit> between{};
    for (int i = 0; i < n; ++i) {
        const Run& a = runs_[i];
        enter[i] = move_cost(cursor_, {a.row, a.begin}) + sgr_cost(pen_, a.first);
        leave[i] = move_cost(a.after, target);
        for (int j = 0; j < n; ++j)
            between[i][j] = move_cost(a.after, {runs_[j].row, runs_[j].begin}) + sgr_cost(a.last, runs_[j].first);
    }
    std::vector<int> best = seq;
    int best_cost = impossible;
    do {
        int cost = enter[seq[0]] + leave[seq[n - 1]];
        for (int k = 1; k < n; ++k)
            cost += between[seq[k - 1]][seq[k]];
        if (cost < best_cost) {
            best_cost = cost;
            best = seq;
        }
    } while (std::next_permutation(seq.begin(), seq.end()));
    return best;
}

void FrameWriter::emit(std::string& out, Pos target)
{
    for (const int i : order(target)) {
        const Run& run = runs_[i];
        send(way(cursor_, {run.row, run.begin}), out);
        sgr(pen_, run.first, out);
        out.append(body_, run.body_at, run.body_len);
        cursor_ = run.after;
        pen_ = run.last;
    }
    send(way(cursor_, target), out);
    cursor_ = target;
}

// --- colours --------------------------------------------------------------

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
        append_sgr(out, start, setaf_[t.fg]);
    if (t.bg >= 0 && t.bg != f->bg)
        append_sgr(out, start, setab_[t.bg]);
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
