// Rows that move on the screen (^Y and ^N with colour synch on move text and
// colours together) through a real terminal, read back by libvterm: the
// screen after the command is the one a full repaint of the same page shows.
#include <csignal>
#include <cstddef>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/e2e/support/screen_image.h"
#include "tests/e2e/support/session.h"
#include "tests/e2e/support/temp_dir.h"

namespace tap::e2e {
namespace {

// 22 rows, each in colours of its own that change every 8 cells.
std::string art()
{
    std::string out;
    for (int r = 1; r <= 22; ++r) {
        std::string text = "row " + std::to_string(r) + " ";
        while (text.size() < 76)
            text.push_back(static_cast<char>('a' + (r * 5 + text.size()) % 26));
        for (size_t at = 0; at < text.size(); at += 8)
            out += "\x1b[" + std::to_string(31 + (r + at / 8) % 7) + ";" + std::to_string(40 + r % 8) + "m"
                   + text.substr(at, 8);
        out += "\x1b[0m\r\n";
    }
    return out;
}

TEST(MovedRows, WithColourSynchOnTheScreenIsTheOneAFullRepaintShows)
{
    struct Case {
        const char* name;
        char command;  // ^Y or ^N
        std::function<bool(const Session&, const std::string& row6)> moved;  // row 6's text before
    };
    const std::vector<Case> cases = {
        {"^Y in row 5: rows 6-22 move up one", 'y',
         [](const Session& s, const std::string& row6) {
             return s.row_text(5) == row6 && s.row_text(22) == std::string(80, ' ');
         }},
        {"^N in row 5 at column 1: rows 5-21 move down one", 'n',
         [](const Session& s, const std::string& row6) {
             return s.row_text(7) == row6 && s.cursor() == Cursor{6, 1};
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        std::ofstream(dir.path() / "art.ans", std::ios::binary) << art();
        Session s(Launch{TAP_BINARY, {"art.ans"}, dir.path()});
        s.wait_for([&] { return s.shows(22, 1, "row 22") && s.shows(24, 1, "Row:"); }, "the loaded picture");
        s.ctrl('k');
        s.wait_for_text(24, 68, "<synch ON >");
        for (int i = 0; i < 4; ++i)
            s.key(VTERM_KEY_DOWN);
        s.wait_for([&] { return s.cursor() == Cursor{5, 1}; }, "row 5");
        s.settle(50ms);
        const std::vector<std::string> before = screen_image(s, Session::kRows, true);
        const std::string row6 = s.row_text(6);

        s.ctrl(c.command);
        s.wait_for([&] { return c.moved(s, row6); }, "the rows moved");
        s.settle(50ms);
        const std::vector<std::string> after = screen_image(s, Session::kRows, true);
        EXPECT_NE(after, before);

        // The editor forgets what the terminal shows and paints it all again.
        const std::size_t sent = s.bytes_read();
        kill(s.pid(), SIGCONT);
        s.wait_for([&] { return s.bytes_read() > sent + 1000; }, "the full repaint");
        s.settle(50ms);
        EXPECT_EQ(screen_image(s, Session::kRows, true), after);
    }
}

}  // namespace
}  // namespace tap::e2e
