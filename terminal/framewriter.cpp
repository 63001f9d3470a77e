#include "terminal/framewriter.h"

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>

namespace tap {

FrameWriter::FrameWriter(TermCodes codes, ColorDepth depth, Glyphs glyphs)
    : cost_(std::move(codes), depth, std::move(glyphs))
{
    // DEC's save and restore take the colours along; other forms may not.
    dec_save_ = cost_.codes().sc == "\0337" && cost_.codes().rc == "\0338";
    detours_ = dec_save_;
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
        out += cost_.codes().civis;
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
        Cell* wanted = picture_.wanted(r);
        for (int x = 0; x < cols_shown; ++x) {
            const int attr = bytes[2 * x + 1];
            wanted[x] = cost_.cell_of(bytes[2 * x], FrameCost::look_of(attr, bright_));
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
            row_runs_.plan(cost_, picture_, r, width[static_cast<size_t>(r)], pen_, runs_);
    }
    emit(out, {std::clamp(next.cursor_y, 1, rows_) - 1, std::clamp(next.cursor_x, 1, cols_) - 1}, all);
    if (next.cursor_visible && visible_ != 1) {
        out += cost_.codes().cnorm;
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
    const Cell edge = cost_.cell_of(' ', 256 + (border_ & 15));
    picture_.want.assign(static_cast<size_t>(rows_ * cols_), edge);
    picture_.shown.assign(picture_.want.size(), unknown_cell);
    cursor_ = {};
    const std::string& clear = cost_.codes().clear;
    if (clear.empty())
        return;
    if (cost_.erasable(FrameCost::face_of(edge))) {
        cost_.sgr(pen_, FrameCost::face_of(edge), out);
        pen_ = FrameCost::face_of(edge);
        picture_.shown.assign(picture_.want.size(), edge);
    }
    out += clear;
    cursor_ = {0, 0};
}

void FrameWriter::too_small(Geometry terminal, std::string& out)
{
    if (message_ && terminal.rows == rows_ && terminal.cols == cols_)
        return;
    resize(terminal.rows, terminal.cols);
    valid_ = false;
    message_ = true;
    const int plain = cost_.same_look(0x07);
    cost_.sgr(pen_, plain, out);
    pen_ = plain;
    out += cost_.codes().clear;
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
            if (cost_.codes().last_cell_scrolls && y == rows_ - 1 && piece.size() == width)
                piece.remove_suffix(1);
            out += cost_.cup(y++, 0);
            out += piece;
        }
    }
    out += cost_.cup(0, 0);
    cursor_ = {0, 0};
}

void FrameWriter::resize(int rows, int cols)
{
    if (rows == rows_ && cols == cols_)
        return;
    rows_ = rows;
    cols_ = cols;
    valid_ = false;
    picture_.rows = rows;
    picture_.cols = cols;
    cost_.resize(rows, cols);
}

// A block of rows moved on the terminal where that saves more cells than
// its bytes.
void FrameWriter::scroll(const std::vector<int>& changed, std::vector<int>& moved, std::string& out)
{
    const std::optional<Scroll> s = scroll_planner_.plan(cost_, picture_, page_rows_shown(), changed, pen_);
    if (!s)
        return;
    if (s->look >= 0) {
        cost_.sgr(pen_, s->look, out);
        pen_ = s->look;
    }
    send_scroll(cost_, *s, rows_, out);
    cursor_ = {};  // setting the region may move the cursor anywhere
    apply_scroll(cost_, *s, picture_);
    for (int r = s->top; r <= s->bottom; ++r)
        moved.push_back(r);
}

void FrameWriter::emit(std::string& out, Pos target, bool repainted)
{
    bool away = false;
    int saved = -1;
    const auto trial = [&](int run, int pen) {
        trial_.clear();
        Written w{pen, 0, {}};
        w.cursor = write_run(cost_, picture_, runs_[static_cast<size_t>(run)], w.pen, trial_);
        w.bytes = static_cast<int>(trial_.size());
        return w;
    };
    for (const Step& step : run_order_.order(cost_, runs_, cursor_, pen_, target, detours_, cols_, trial)) {
        if (step.run < 0) {
            FrameCost::send(cost_.way(cursor_, target), out);
            out += cost_.codes().sc;
            cursor_ = target;
            saved = pen_;
            away = true;
            continue;
        }
        const Run& run = runs_[static_cast<size_t>(step.run)];
        FrameCost::send(cost_.way(cursor_, {run.row, run.begin}), out);
        cursor_ = write_run(cost_, picture_, run, pen_, out);
    }
    if (away) {
        out += cost_.codes().rc;
        pen_ = saved;
    } else {
        FrameCost::send(cost_.way(cursor_, target), out);
    }
    cursor_ = target;
    // After a repaint, the colours of the cell under the cursor: the next key
    // most likely writes there.
    if (repainted && target.row >= 0 && target.row < page_rows_shown() && target.col < page_.cols()) {
        const int attr = page_[static_cast<size_t>(page_.offset(target.col + 1, target.row + 1) + 1)];
        const int under = cost_.same_look(FrameCost::look_of(attr, bright_));
        cost_.sgr(pen_, under, out);
        pen_ = under;
    }
}

}  // namespace tap
