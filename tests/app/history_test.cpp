// The undo history: steps that store what changed, undone and redone exactly.
#include "app/history.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace tap {
namespace {

constexpr int stride = 9;  // 8 cells and the row's end byte

struct Doc {
    std::vector<char> text, attrs;
    std::string other;
    HistoryState state() { return {stride, &text, &attrs, &other}; }
    bool operator==(const Doc&) const = default;
};

Doc rows(int n, char fill = ' ')
{
    Doc d;
    d.text.assign(static_cast<std::size_t>(n) * stride, fill);
    d.attrs.assign(static_cast<std::size_t>(n) * stride, 7);
    return d;
}

// One random edit of the kinds the editor makes: cells of a row, a row
// deleted or inserted (in one plane, as without colour synch, or both), a
// block of rows repainted, the other state changed.
void edit(Doc& d, std::mt19937& rng)
{
    auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); };
    const int n = static_cast<int>(d.text.size()) / stride;
    auto& plane = pick(2) ? d.text : d.attrs;
    switch (pick(6)) {
    case 0:
    case 1: plane[static_cast<std::size_t>(pick(n) * stride + pick(8))] = static_cast<char>('a' + pick(26)); break;
    case 2:
        if (n > 1)
            for (auto* p : {&d.text, &d.attrs}) {
                const int r = pick(n);
                p->erase(p->begin() + r * stride, p->begin() + (r + 1) * stride);
            }
        break;
    case 3: {
        const int r = pick(n + 1);
        plane.insert(plane.begin() + r * stride, stride, static_cast<char>('A' + pick(26)));
        auto& other = &plane == &d.text ? d.attrs : d.text;
        other.insert(other.end(), stride, 7);  // the other plane keeps the height
        break;
    }
    case 4: {
        const int a = pick(n), b = pick(n);
        for (int r = std::min(a, b); r <= std::max(a, b); ++r)
            plane[static_cast<std::size_t>(r * stride + pick(8))] = static_cast<char>(pick(16));
        break;
    }
    default: d.other += static_cast<char>('0' + pick(10)); break;
    }
}

TEST(History, UndoesAndRedoesEveryStepExactly)
{
    for (unsigned seed = 1; seed <= 40; ++seed) {
        std::mt19937 rng(seed);
        Doc d = rows(12);
        History h;
        h.reset(d.state());
        std::vector<Doc> states{d};
        for (int i = 0; i < 60; ++i) {
            edit(d, rng);
            if (h.commit(d.state(), {i, 0}, {i + 1, 0}))
                states.push_back(d);
            else
                EXPECT_EQ(d, states.back()) << "a step was refused although something changed";
        }
        HistoryCursor c;
        for (std::size_t i = states.size() - 1; i > 0; --i) {
            ASSERT_TRUE(h.undo(d.state(), c));
            ASSERT_EQ(d, states[i - 1]) << "seed " << seed << " undo to state " << i - 1;
        }
        EXPECT_FALSE(h.undo(d.state(), c));
        for (std::size_t i = 1; i < states.size(); ++i) {
            ASSERT_TRUE(h.redo(d.state(), c));
            ASSERT_EQ(d, states[i]) << "seed " << seed << " redo to state " << i;
        }
        EXPECT_FALSE(h.redo(d.state(), c));
    }
}

TEST(History, ANewChangeAfterUndoDropsTheRedoSteps)
{
    Doc d = rows(3);
    History h;
    h.reset(d.state());
    d.text[0] = 'a';
    h.commit(d.state(), {0, 0}, {1, 0});
    d.text[1] = 'b';
    h.commit(d.state(), {1, 0}, {2, 0});
    HistoryCursor c;
    h.undo(d.state(), c);
    EXPECT_EQ(c.x, 1);
    d.text[5] = 'z';
    EXPECT_TRUE(h.commit(d.state(), {5, 0}, {6, 0}));
    EXPECT_FALSE(h.redo(d.state(), c));
    h.undo(d.state(), c);
    h.undo(d.state(), c);
    EXPECT_EQ(d, rows(3));
}

TEST(History, ADeletedRowCostsOneRowNotTheRowsBelowIt)
{
    Doc d = rows(1000);
    for (int r = 0; r < 1000; ++r)
        d.text[static_cast<std::size_t>(r * stride)] = static_cast<char>(r);
    History h;
    h.reset(d.state());
    for (auto* p : {&d.text, &d.attrs})
        p->erase(p->begin() + 10 * stride, p->begin() + 11 * stride);
    h.commit(d.state(), {}, {});
    EXPECT_LT(h.bytes(), 2 * stride + 200u);
}

TEST(History, TheBoundDropsTheOldestStepsAndSaysSo)
{
    Doc d = rows(100);
    History h(20 * 100 * stride);  // room for about ten whole repaints
    h.reset(d.state());
    for (int i = 0; i < 30; ++i) {
        for (char& c : d.attrs)
            c = static_cast<char>(i);
        h.commit(d.state(), {}, {});
        EXPECT_LE(h.bytes(), 20u * 100 * stride);
    }
    EXPECT_TRUE(h.dropped());
    EXPECT_LT(h.steps(), 30u);
    HistoryCursor c;
    while (h.undo(d.state(), c)) {
    }
    EXPECT_EQ(d.attrs[0], static_cast<char>(29 - static_cast<int>(h.undone())));
}

TEST(History, OnlyTheNamedRowsAreComparedWhenTheHeightStays)
{
    Doc d = rows(50);
    History h;
    h.reset(d.state());
    d.text[20 * stride + 3] = 'x';
    EXPECT_TRUE(h.commit_rows(d.state(), 20, 20, {3, 20}, {4, 20}));
    HistoryCursor c;
    ASSERT_TRUE(h.undo(d.state(), c));
    EXPECT_EQ(d, rows(50));
    EXPECT_EQ(c.x, 3);
    EXPECT_EQ(c.y, 20);
    // Nothing changed in the named rows: no step.
    EXPECT_FALSE(h.commit_rows(d.state(), 0, 49, {}, {}));
}

// A cell changed in every row (a vertical line, in glyph and colour) costs a
// few bytes a cell, not the rows; undone, the rows are back byte for byte.
TEST(History, ACellInEveryRowCostsAFewBytesACell)
{
    constexpr int n = 9999;
    Doc d = rows(n);
    for (int r = 0; r < n; ++r)
        d.text[static_cast<std::size_t>(r * stride + r % 8)] = static_cast<char>('a' + r % 26);
    const Doc was = d;
    History h;
    h.reset(d.state());
    for (int r = 0; r < n; ++r) {
        d.text[static_cast<std::size_t>(r * stride + 3)] = static_cast<char>(0xB3);
        d.attrs[static_cast<std::size_t>(r * stride + 3)] = 0x4E;
    }
    const Doc now = d;
    ASSERT_TRUE(h.commit(d.state(), {3, 0}, {3, 0}));
    EXPECT_LT(h.bytes(), 2u * 3 * n + 200);
    HistoryCursor c;
    ASSERT_TRUE(h.undo(d.state(), c));
    EXPECT_EQ(d, was);
    ASSERT_TRUE(h.redo(d.state(), c));
    EXPECT_EQ(d, now);
}

// Runs that touch, lie a byte apart or span the rows' end bytes come back
// exactly, in a row compared alone too.
TEST(History, RunsOfEveryShapeComeBackExactly)
{
    const std::vector<std::vector<int>> cases = {
        {0}, {0, 1}, {0, 2}, {0, 3}, {0, 4}, {8, 9}, {7, 8, 9, 10}, {1, 3, 5, 7}, {0, 1, 2, 3, 4, 5, 6, 7, 8}, {26},
    };
    for (const auto& at : cases) {
        Doc d = rows(3, 'x');
        History h;
        h.reset(d.state());
        for (const int i : at)
            d.text[static_cast<std::size_t>(i)] = static_cast<char>('0' + i);
        const Doc now = d;
        const int last_row = at.back() / stride;
        ASSERT_TRUE(h.commit_rows(d.state(), 0, last_row, {}, {}));
        HistoryCursor c;
        ASSERT_TRUE(h.undo(d.state(), c));
        EXPECT_EQ(d, rows(3, 'x')) << "first changed byte " << at.front();
        ASSERT_TRUE(h.redo(d.state(), c));
        EXPECT_EQ(d, now) << "first changed byte " << at.front();
        // The copy followed: a change back to the start is one more step.
        d = rows(3, 'x');
        EXPECT_TRUE(h.commit(d.state(), {}, {}));
        EXPECT_FALSE(h.commit(d.state(), {}, {}));
    }
}

}  // namespace
}  // namespace tap
