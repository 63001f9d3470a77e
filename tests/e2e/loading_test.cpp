// Loading through a real terminal: a file that keeps growing still loads
// (no further than its size at the open), and a stop signal during a long
// load ends the editor at once, with the terminal given back and the
// message that nothing was there to save.
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include "tests/e2e/support/editing.h"
#include "tests/e2e/support/session.h"
#include "tests/e2e/support/temp_dir.h"

namespace tap::e2e {
namespace {

namespace fs = std::filesystem;

// A file of the picture's first row and then size - that many bytes of
// zeros, made sparse: it costs no disk, and a NUL hides the rest of its line
// when it is loaded, so only the first row shows.
void write_sparse(const fs::path& path, const std::string& first, off_t size)
{
    std::ofstream(path, std::ios::binary) << first;
    ASSERT_EQ(truncate(path.c_str(), size), 0);
}

// How far the program has read the file (its descriptor's offset), or -1
// while it has not opened it.
long long read_offset(pid_t pid, const fs::path& file)
{
    std::error_code ec;
    const fs::path fds = "/proc/" + std::to_string(pid) + "/fd";
    for (const auto& e : fs::directory_iterator(fds, ec)) {
        if (fs::read_symlink(e.path(), ec) != file)
            continue;
        std::ifstream info("/proc/" + std::to_string(pid) + "/fdinfo/" + e.path().filename().string());
        std::string key;
        long long pos = -1;
        while (info >> key)
            if (key == "pos:" && info >> pos)
                return pos;
    }
    return -1;
}

// Another program appends to the file the whole time it is loaded (by
// growing it, sparse, a gigabyte a millisecond): the load ends at the size
// the file had when it was opened.
TEST(Loading, AFileThatKeepsGrowingStillLoads)
{
    TempDir dir;
    const fs::path file = dir.path() / "grow.ans";
    const off_t at_open = off_t{64} << 20;
    write_sparse(file, "first row\r\n", at_open);
    Session s(Launch{TAP_BINARY, {"grow.ans"}, dir.path()});
    const auto until = std::chrono::steady_clock::now() + kDeadline;
    while (read_offset(s.pid(), file) < 0 && !s.ended() && std::chrono::steady_clock::now() < until)
        s.pump(std::chrono::milliseconds(1));
    ASSERT_GE(read_offset(s.pid(), file), 0) << "the file was never opened\n" << s.dump();

    std::atomic<bool> stop{false};
    std::thread grower([&] {
        for (off_t size = at_open; !stop && truncate(file.c_str(), size) == 0; size += off_t{1} << 30)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    });
    struct Join {
        std::atomic<bool>& stop;
        std::thread& t;
        ~Join()
        {
            stop = true;
            t.join();
        }
    } join{stop, grower};

    wait_editing(s);
    EXPECT_GT(fs::file_size(file), static_cast<std::uintmax_t>(at_open)) << "the file did not grow meanwhile";
    EXPECT_TRUE(s.shows(1, 1, "first row")) << s.dump();
    s.key(VTERM_KEY_END);
    s.wait_for_text(25, 1, "Output file [.ANS]? ");
    s.ctrl('y');
    EXPECT_EQ(s.wait_exit(), 0);
    EXPECT_EQ(s.restore_problems(), "");
}

// SIGTERM while a file of 64 GB (sparse) is loading: the load is served
// between reads, and the editor ends with the terminal restored. The time
// from the signal to the end is printed; the deadline only guards a hang.
TEST(Loading, AStopSignalDuringALongLoadEndsTheEditorAtOnce)
{
    TempDir dir;
    const fs::path file = dir.path() / "huge.ans";
    write_sparse(file, "first row\r\n", off_t{1} << 36);
    Session s(Launch{TAP_BINARY, {"huge.ans"}, dir.path()});
    const auto until = std::chrono::steady_clock::now() + kDeadline;
    while (read_offset(s.pid(), file) < (1 << 20) && std::chrono::steady_clock::now() < until)
        s.pump(std::chrono::milliseconds(5));
    ASSERT_GE(read_offset(s.pid(), file), 1 << 20) << "the load never began\n" << s.dump();

    const auto sent = std::chrono::steady_clock::now();
    kill(s.pid(), SIGTERM);
    EXPECT_EQ(s.wait_exit(), 1);
    const auto took = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - sent);
    std::printf("[ figure   ] SIGTERM during a load to the end of the program: %.1f ms\n", took.count() / 1000.0);
    EXPECT_EQ(s.restore_problems(), "");
    EXPECT_NE(row_showing(s, "Received SIGTERM; workspace not saved: the workspace is empty"), 0) << s.dump();
    EXPECT_EQ(fs::file_size(file), off_t{1} << 36) << "nothing was written";
}

}  // namespace
}  // namespace tap::e2e
