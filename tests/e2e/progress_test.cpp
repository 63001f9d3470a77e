// A load that takes more than half a second says how far it got on row 25
// ("Loading NAME ... 45 %"), over the screen, in both modes; once loaded,
// the screen is the one a quick load of the same picture gives (a blank's
// foreground, which nothing shows, aside).
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <unistd.h>

#include "tests/e2e/support/editing.h"
#include "tests/e2e/support/screen_image.h"
#include "tests/e2e/support/session.h"
#include "tests/e2e/support/temp_dir.h"

namespace tap::e2e {
namespace {

namespace fs = std::filesystem;

constexpr auto kLongLoad = std::chrono::seconds(120);  // a hang guard for a slow build

// The picture's first row, then zeros up to size bytes, sparse: a NUL hides
// the rest of its line, so the picture is that row whatever the size.
void write_sparse(const fs::path& path, const std::string& first, off_t size)
{
    std::ofstream(path, std::ios::binary) << first;
    ASSERT_EQ(truncate(path.c_str(), size), 0);
}

// The picture's first row, then CR bytes up to size bytes: both loaders drop
// them, so the picture is that row whatever the size, and the load takes as
// long as reading them.
void write_slow(const fs::path& path, const std::string& first, size_t size)
{
    std::ofstream out(path, std::ios::binary);
    out << first;
    const std::string block(size_t{1} << 20, '\r');
    for (size_t left = size - first.size(); left > 0;) {
        const size_t n = std::min(left, block.size());
        out.write(block.data(), static_cast<std::streamsize>(n));
        left -= n;
    }
}

std::vector<std::string> loaded_screen(const fs::path& dir, const std::vector<std::string>& args)
{
    Session s(Launch{TAP_BINARY, args, dir});
    s.wait_for([&] { return s.shows(24, 1, "Row:") && shows_key_row(s); }, "the editing screen",
               std::chrono::duration_cast<std::chrono::milliseconds>(kLongLoad));
    s.settle(std::chrono::milliseconds(100));
    return screen_image(s, Session::kRows, true);
}

TEST(LoadProgress, ALongLoadSaysHowFarItGotAndLeavesTheScreenAsAQuickOne)
{
    const std::regex progress(R"(Loading big\.ans \.\.\. (100|[1-9]?[0-9]) %)");
    for (const bool canvas : {false, true}) {
        SCOPED_TRACE(canvas ? "canvas mode" : "default mode");
        TempDir dir;
        std::vector<std::string> args;
        if (canvas)
            args.push_back("--canvas");
        args.push_back("big.ans");

        write_slow(dir.path() / "big.ans", "first row\r\n", 11);
        const std::vector<std::string> quick = loaded_screen(dir.path(), args);

        write_slow(dir.path() / "big.ans", "first row\r\n", size_t{512} << 20);
        Session s(Launch{TAP_BINARY, args, dir.path()});
        std::string line;
        s.wait_for(
            [&] {
                line = s.row_text(25);
                return std::regex_search(line, progress);
            },
            "the progress line");
        EXPECT_EQ(line.substr(0, 8), "Loading ") << "at the start of row 25";
        s.wait_for([&] { return s.shows(24, 1, "Row:") && shows_key_row(s); }, "the editing screen",
                   std::chrono::duration_cast<std::chrono::milliseconds>(kLongLoad));
        s.settle(std::chrono::milliseconds(100));
        EXPECT_EQ(screen_image(s, Session::kRows, true), quick);
        s.key(VTERM_KEY_END);
        s.wait_for_text(25, 1, "Output file [.ANS]? ");
        s.ctrl('y');
        EXPECT_EQ(s.wait_exit(), 0);
    }
}

// A 64 GB file (sparse) shows the line and the percentage it has reached,
// and a stop ends the load as before.
TEST(LoadProgress, AFileTooLargeToLoadSoonStillSaysSo)
{
    TempDir dir;
    write_sparse(dir.path() / "huge.ans", "first row\r\n", off_t{1} << 36);
    for (const bool canvas : {false, true}) {
        SCOPED_TRACE(canvas ? "canvas mode" : "default mode");
        std::vector<std::string> args;
        if (canvas)
            args.push_back("--canvas");
        args.push_back("huge.ans");
        Session s(Launch{TAP_BINARY, args, dir.path()});
        s.wait_for_text(25, 1, "Loading huge.ans ... 0 %");
        kill(s.pid(), SIGTERM);
        EXPECT_EQ(s.wait_exit(), 1);
        EXPECT_EQ(s.restore_problems(), "");
    }
}

}  // namespace
}  // namespace tap::e2e
