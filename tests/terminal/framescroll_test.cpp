// Scroll planning on xterm-256color: which block of rows moves (after a row
// deleted or inserted), none where no rows moved or the terminal has no
// scroll region, the bytes of a move, and that the terminal then shows the
// moved rows as wanted.
#include "terminal/framescroll.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "tests/terminal/framewriter_support.h"

namespace tap::test {
namespace {

// A picture whose terminal shows 40 of letter r ('A' + r) on rows 0-19 and
// blanks below, all
// in 0x0F; the wanted rows made by `want` from the shown ones (row numbers
// of what to show on each row, -1 for a blank row).
struct ScrollRig {
    explicit ScrollRig(TermCodes codes = xterm_codes()) : cost(std::move(codes), ColorDepth::colors256, utf8_glyphs())
    {
        cost.resize(page_rows, page_cols);
        picture.rows = page_rows;
        picture.cols = page_cols;
        picture.shown.resize(static_cast<size_t>(page_rows * page_cols));
        picture.want.resize(picture.shown.size());
        for (int r = 0; r < page_rows; ++r)
            text_row(picture.showing(r), r < 20 ? r : -1);
    }
    void text_row(Cell* cells, int n)
    {
        const std::string text = n < 0 ? std::string() : std::string(40, static_cast<char>('A' + n));
        for (int c = 0; c < page_cols; ++c) {
            const bool in_text = c < static_cast<int>(text.size());
            cells[c] = cost.cell_of(in_text ? static_cast<unsigned char>(text[static_cast<size_t>(c)]) : ' ', 0x0F);
        }
    }
    void want(const std::function<int(int)>& shows)
    {
        for (int r = 0; r < page_rows; ++r)
            text_row(picture.wanted(r), shows(r));
    }
    // Rows [0, n), which may all have changed.
    static std::vector<int> rows_to(int n)
    {
        std::vector<int> rows(static_cast<size_t>(n));
        for (int r = 0; r < n; ++r)
            rows[static_cast<size_t>(r)] = r;
        return rows;
    }

    FrameCost cost;
    Picture picture;
};

int text_or_blank(int n) { return n >= 0 && n < 20 ? n : -1; }

TEST(ScrollPlanner, TheBlockOfRowsThatMovedIsMoved)
{
    struct Case {
        const char* name;
        std::function<int(int)> shows;  // row r shows what row shows(r) showed
        std::optional<Scroll> scroll;
    };
    const std::vector<Case> cases = {
        {"row 4 deleted: the rows below up one, to the bottom", [](int r) { return text_or_blank(r < 4 ? r : r + 1); },
         Scroll{4, 24, 1, true, 0x0F}},
        {"two rows deleted", [](int r) { return text_or_blank(r < 4 ? r : r + 2); }, Scroll{4, 24, 2, true, 0x0F}},
        {"a row inserted at 4: down one", [](int r) { return r == 4 ? -1 : text_or_blank(r < 4 ? r : r - 1); },
         Scroll{4, 24, 1, false, 0x0F}},
        {"rows changed in place, none to what another showed", [](int r) { return r < 20 ? r + 20 : -1; }, std::nullopt},
        {"nothing changed", [](int r) { return text_or_blank(r); }, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScrollRig rig;
        rig.want(c.shows);
        ScrollPlanner planner;
        EXPECT_EQ(planner.plan(rig.cost, rig.picture, page_rows, ScrollRig::rows_to(page_rows), 0x0F), c.scroll);
    }
}

TEST(ScrollPlanner, NoScrollRegionNoMove)
{
    TermCodes codes = xterm_codes();
    codes.csr = nullptr;
    ScrollRig rig(codes);
    rig.want([](int r) { return text_or_blank(r < 4 ? r : r + 1); });
    ScrollPlanner planner;
    EXPECT_EQ(planner.plan(rig.cost, rig.picture, page_rows, ScrollRig::rows_to(page_rows), 0x0F), std::nullopt);
}

// Rows below the area (the terminal's below a smaller page) never move.
TEST(ScrollPlanner, OnlyRowsInTheAreaMove)
{
    ScrollRig rig;
    rig.want([](int r) { return text_or_blank(r < 4 ? r : r + 1); });
    ScrollPlanner planner;
    EXPECT_EQ(planner.plan(rig.cost, rig.picture, 22, ScrollRig::rows_to(22), 0x0F), (Scroll{4, 21, 1, true, 0x0F}));
}

TEST(ScrollPlanner, AMoveSendsItsCheapestWayAndLeavesTheRowsAsWanted)
{
    struct Case {
        const char* name;
        Scroll scroll;
        std::string bytes;
    };
    const std::vector<Case> cases = {
        // The region is the block and the rows it leaves, set back after.
        {"up one: a line feed at the bottom", {4, 24, 1, true, 0x0F}, csi("25;1H") + "\n"},
        {"up three: lines deleted at the top", {4, 24, 3, true, 0x0F}, csi("5;1H") + csi("3M")},
        {"down one: scrolled back at the top", {4, 24, 1, false, 0x0F}, csi("5;1H") + "\033M"},
        {"down three: lines inserted", {4, 24, 3, false, 0x0F}, csi("5;1H") + csi("3L")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScrollRig rig;
        std::string out;
        send_scroll(rig.cost, c.scroll, page_rows, out);
        EXPECT_EQ(out, csi("5;25r") + c.bytes + csi("1;25r"));
    }
    // The terminal's rows after a move are the wanted ones.
    ScrollRig rig;
    rig.want([](int r) { return text_or_blank(r < 4 ? r : r + 2); });
    apply_scroll(rig.cost, {4, 24, 2, true, 0x0F}, rig.picture);
    EXPECT_EQ(rig.picture.shown, rig.picture.want);
}

}  // namespace
}  // namespace tap::test
