// The progress line of a long load: its text, and when it is shown.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "ansifile/loadprogress.h"
#include "platform/textpage.h"
#include "tests/support/page.h"
#include "tests/support/scripted_host.h"

namespace tap {
namespace {

using namespace std::chrono_literals;

// Checks the text of the progress line against a table of inputs, then its timing against a clock
// set by hand. The second test hands fake_clock to LoadProgress, moves now_at between calls of
// at(), and reads the outcome from the present count and page that ScriptedHost records.
TEST(ProgressLine, SaysTheNameAndThePercentage)
{
    // Percentages round down: 999 of 1000 is 99.9 % and reads 99. A total of 0 reads 100. The long
    // path loses its front so that the line fills its 32 columns exactly.
    const struct {
        const char* name;
        std::size_t done, total, columns;
        const char* line;
    } cases[] = {
        {"pic.ans", 45, 100, 79, "Loading pic.ans ... 45 %"},
        {"pic.ans", 0, 1000, 79, "Loading pic.ans ... 0 %"},
        {"pic.ans", 999, 1000, 79, "Loading pic.ans ... 99 %"},  // not done until it is
        {"pic.ans", 1000, 1000, 79, "Loading pic.ans ... 100 %"},
        {"empty.ans", 0, 0, 79, "Loading empty.ans ... 100 %"},
        {"a/very/long/path/to/art.ans", 1, 2, 32, "Loading ...h/to/art.ans ... 50 %"},
        {"tab\there.ans", 1, 4, 79, "Loading tab\\x09here.ans ... 25 %"},  // a control byte escaped
    };
    for (const auto& c : cases)
        EXPECT_EQ(progress_line(c.name, c.done, c.total, c.columns), c.line) << c.name;
    EXPECT_LE(progress_line(std::string(200, 'n'), 1, 2, 79).size(), 79u);
}

std::chrono::steady_clock::time_point now_at;
std::chrono::steady_clock::time_point fake_clock() { return now_at; }

// Shown from half a second on, each time the percentage changes, on row 25.
TEST(LoadProgressLine, ComesAfterHalfASecondAndOnlyWhenItChanges)
{
    test::ScriptedHost host;
    test::clear_page();
    now_at = {};
    LoadProgress p("pic.ans", 1000, fake_clock);
    p.at(100);
    // 499 ms is still silent and the next 1 ms reaches exactly 500, so the limit itself counts as
    // long enough.
    now_at += 499ms;
    p.at(200);
    EXPECT_EQ(host.presents, 0) << "a load under half a second says nothing";
    now_at += 1ms;
    p.at(300);
    EXPECT_EQ(host.presents, 1);
    EXPECT_TRUE(videopage() == vscreen{}) << "the page itself is not written";
    std::string row;
    for (int x = 1; x <= 24; ++x)
        row.push_back(static_cast<char>(host.presented_page[static_cast<size_t>(cell_offset(x, 25))]));
    EXPECT_EQ(row, "Loading pic.ans ... 30 %");
    // 305 of 1000 is still 30 %, while 310 is 31 %. The clock stands still here, so only the
    // percentage decides.
    p.at(305);
    EXPECT_EQ(host.presents, 1) << "the same percentage is not shown again";
    p.at(310);
    EXPECT_EQ(host.presents, 2);
}

}  // namespace
}  // namespace tap
