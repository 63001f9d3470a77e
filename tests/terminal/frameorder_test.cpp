// Run ordering on xterm-256color, with runs whose bytes are their cells (one
// byte each, the colours unchanged): the order that costs the fewest bytes
// to the cursor's place, a run kept after the one it goes over, a detour
// where saving and restoring the cursor is shorter, and top to bottom for
// many runs.
#include "terminal/frameorder.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/terminal/framewriter_support.h"

namespace tap::test {
namespace {

TEST(RunOrder, TheRunsGoInTheOrderThatCostsFewestBytes)
{
    struct Case {
        const char* name;
        std::vector<tap::Run> runs;
        Pos cursor, target;
        bool detours;
        std::vector<Step> steps;
    };
    const std::vector<Case> cases = {
        {"the run that ends at the cursor last", {{0, 10, 12}, {0, 2, 4}}, {0, 0}, {0, 12}, false, {{1}, {0}}},
        {"left to right where that ends there", {{0, 2, 4}, {0, 10, 12}}, {0, 0}, {0, 12}, false, {{0}, {1}}},
        {"a run over an erase after it",
         {{0, 10, 12, 0, 0, 1}, {0, 10, 10, 6, 0x0F}}, {0, 0}, {0, 12}, false, {{1}, {0}}},
        {"far from the cursor: on a detour", {{23, 10, 13}}, {0, 5}, {0, 5}, true, {{-1}, {0}}},
        {"without detours: there and back", {{23, 10, 13}}, {0, 5}, {0, 5}, false, {{0}}},
        {"many runs: top to bottom, the one ending at the cursor last",
         {{0, 0, 1}, {1, 0, 1}, {2, 0, 1}, {3, 0, 1}, {4, 0, 1}, {5, 0, 1}, {6, 0, 1}}, {0, 0}, {3, 1}, true,
         {{0}, {1}, {2}, {4}, {5}, {6}, {3}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FrameCost cost(xterm_codes(), ColorDepth::colors256, utf8_glyphs());
        cost.resize(page_rows, page_cols);
        const RunOrder::Trial trial = [&](int run, int pen) {
            const tap::Run& r = c.runs[static_cast<size_t>(run)];
            if (r.erase > 0)
                return Written{pen, 4, {r.row, r.begin}};
            return Written{pen, r.end - r.begin, {r.row, r.end}};
        };
        RunOrder order;
        EXPECT_EQ(order.order(cost, c.runs, c.cursor, 0x0F, c.target, c.detours, page_cols, trial), c.steps);
    }
}

}  // namespace
}  // namespace tap::test
