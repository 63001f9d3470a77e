#include "terminal/framecost.h"

#include <algorithm>
#include <cstdlib>
#include <string_view>

namespace tap {

namespace {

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

void take(FrameCost::Way& best, const FrameCost::Way& candidate)
{
    if (candidate.cost < best.cost)
        best = candidate;
}

}  // namespace

FrameCost::FrameCost(TermCodes codes, ColorDepth depth, Glyphs glyphs)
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
    colour_costs_.assign(static_cast<size_t>((looks + 1) * looks), -1);
}

void FrameCost::resize(int rows, int cols)
{
    cols_ = cols;
    cup_.assign(static_cast<size_t>(rows * cols), std::nullopt);
    for (auto* cache : {&hpa_, &cuf_, &ech_, &rep_})
        cache->assign(static_cast<size_t>(cols + 1), std::nullopt);
}

// --- cells ------------------------------------------------------------------

Cell FrameCost::cell_of(unsigned char glyph, int look) const
{
    const int g = glyph_class_[glyph];
    return static_cast<Cell>(g | (blank_glyph_[g] ? blank_class_[look] : look_class_[look]) << 8);
}

// Whether a terminal's repeat may follow the glyph: one printable ASCII
// byte, sent outside the line-drawing set.
bool FrameCost::repeatable(Cell c) const
{
    const Glyph& g = glyphs_[c & 0xFF];
    return g.bytes.size() == 1 && g.bytes[0] >= 0x20 && g.bytes[0] <= 0x7E && !g.line_drawing;
}

// A cell's glyph, switching into or out of the line-drawing set first where
// it needs that (line_drawing: 1 in it, 0 out, -1 not known).
void FrameCost::glyph(Cell c, int& line_drawing, std::string& out) const
{
    const Glyph& g = glyphs_[c & 0xFF];
    const int wanted = g.line_drawing ? 1 : 0;
    if (line_drawing != wanted) {
        out += wanted ? codes_.smacs : codes_.rmacs;
        line_drawing = wanted;
    }
    out += g.bytes;
}

// --- colours ----------------------------------------------------------------

// Whether the terminal, writing in pen, shows cell c's colours.
bool FrameCost::shows(int pen, Cell c) const
{
    return pen >= 0 && (blank(c) ? blank_class_[pen] : look_class_[pen]) == face_of(c);
}

// The pen to write cell c in after pen: pen itself where it shows c; for a
// blank in another background the pen with that background (foreground and
// blink kept, which no blank shows) where that is cheaper to get to.
int FrameCost::pen_for(int pen, Cell c)
{
    if (shows(pen, c))
        return pen;
    const int face = face_of(c);
    if (!blank(c) || pen < 0 || pen >= 256 || face >= 256)
        return face;
    const int mixed = look_class_[(pen & 0x8F) | (face & 0x70)];
    return blank_class_[mixed] == face && colours(pen, mixed) < colours(pen, face) ? mixed : face;
}

// From the colours of look `from` (-1: not known) to those of `to`. Turning
// an attribute off takes a reset, after which everything is set again.
void FrameCost::sgr(int from, int to, std::string& out)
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

int FrameCost::colours(int from, int to)
{
    short& cost = colour_costs_[static_cast<size_t>((from + 1) * looks + to)];
    if (cost < 0) {
        scratch_.clear();
        sgr(from, to, scratch_);
        cost = static_cast<short>(scratch_.size());
    }
    return cost;
}

int FrameCost::cells(const Cell* row, int from, int to, int& pen)
{
    int bytes = 0;
    for (int c = from; c < to; ++c) {
        const int next = pen_for(pen, row[c]);
        bytes += colours(pen, next) + glyph_size(row[c]);
        pen = next;
    }
    return bytes;
}

// Erased cells take the current background (and, on some terminals, only
// that): a look with attributes is written out.
bool FrameCost::erasable(int look) const
{
    const CellStyle& s = styles_[look];
    return codes_.bce && !s.bold && !s.blink && !s.reverse;
}

// --- cursor movement ------------------------------------------------------

void FrameCost::send(const Way& w, std::string& out)
{
    for (const Piece& p : w.pieces) {
        for (int i = 0; i < p.times; ++i)
            out += *p.text;
    }
}

// The shortest way from one place to another. From an unknown place only an
// absolute move will do; downwards, line feeds never scroll, since the
// target is on the screen.
FrameCost::Way FrameCost::way(Pos from, Pos to)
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
FrameCost::Way FrameCost::across(int row, int from, int to)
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

const std::string& FrameCost::cup(int row, int col)
{
    auto& slot = cup_[static_cast<size_t>(row * cols_ + col)];
    if (!slot)
        slot = codes_.cup(row, col);
    return *slot;
}

const std::string& FrameCost::cached(std::vector<std::optional<std::string>>& cache, int n,
                                     const std::function<std::string(int)>& make)
{
    auto& slot = cache[static_cast<size_t>(n)];
    if (!slot)
        slot = make ? make(n) : std::string();
    return *slot;
}

}  // namespace tap
