// Odd inputs at the loader: huge, binary, degenerate and non-regular files.
// Each loads (or, when it is not a regular file, is treated as a file that
// cannot be opened) without blocking, leaves the workspace consistent, keeps
// memory independent of the file's size, and leaves the loader working for
// the next file.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <condition_variable>
#include <cstdio>
#include <functional>
#include <mutex>
#include <random>
#include <thread>

#include "tests/ansifile/hostile_fixture.h"

namespace tap::test {
namespace {

// The size of the long-line file, and what a load may grow the process's
// peak memory by: a quarter of that file (and of the other big inputs here),
// so a loader that held the whole file, or grew with it, fails.
constexpr int huge_megabytes = 16;
constexpr long long memory_bound = (huge_megabytes << 20) / 4;

// A run of cells in one attribute, and the SGR sequence that sets it.
struct Segment {
    unsigned char attr;
    const char* sgr;
    std::string text;
};
using Unit = std::vector<Segment>;  // 80 cells: exactly one row

std::string unit_bytes(const Unit& u)
{
    std::string out;
    for (const auto& s : u)
        out += s.sgr + s.text;
    return out;
}

void expect_row(int r, const Unit& u)
{
    std::string text;
    std::string attrs;
    for (const auto& s : u) {
        text += s.text;
        attrs.append(s.text.size(), static_cast<char>(s.attr));
    }
    EXPECT_EQ(ws_text(r), text) << "row " << r;
    for (int c = 0; c < 80; ++c)
        EXPECT_EQ(ws_attr(r, c), static_cast<unsigned char>(attrs[c])) << "row " << r << " column " << c;
}

void expect_blank_row(int r, unsigned char attr)
{
    EXPECT_EQ(ws_text(r), std::string(80, ' ')) << "row " << r;
    for (int c = 0; c < 80; ++c)
        EXPECT_EQ(ws_attr(r, c), attr) << "row " << r << " column " << c;
}

// Two rows' worth of art, alternating, so that a lost or doubled byte
// anywhere in the file shifts what ends up on the page.
const Unit unit_a = {{0x1E, "\x1b[0;1;33;44m", "Tapestrium" + std::string(20, ' ') + std::string(10, '\xDB')},
                     {0x74, "\x1b[0;31;47m", std::string(30, '\xB0') + std::string(10, ' ')}};
const Unit unit_b = {{0x0A, "\x1b[0;1;32;40m", "0123456789012345678901234567890123456789"},
                     {0x35, "\x1b[0;35;46m", std::string(39, '\xDC') + "!"}};

// Megabytes on one line: pairs of rows, written a megabyte at a time.
std::string make_huge_line(const HostileDir& dir)
{
    const std::string pair = unit_bytes(unit_a) + unit_bytes(unit_b);
    std::string block;
    while (block.size() + pair.size() <= (1u << 20))
        block += pair;
    const std::string name = dir.path("huge.ans");
    std::ofstream out(name, std::ios::binary);
    for (int i = 0; i < huge_megabytes; ++i)
        out.write(block.data(), static_cast<std::streamsize>(block.size()));
    return name;
}

// The last unit typed is a B on page row 23; its line end scrolls twice, so
// page rows 24 and 25 are blank in the last attribute.
void expect_huge_line()
{
    for (int r = 0; r <= 22; ++r)
        expect_row(r, (22 - r) % 2 == 0 ? unit_b : unit_a);
    expect_blank_row(23, 0x35);
}

std::string make_random(const HostileDir& dir)
{
    std::mt19937 gen(20240611);
    std::string bytes(8u << 20, '\0');
    for (auto& b : bytes)
        b = static_cast<char>(gen());
    return dir.file("random.bin", bytes);
}

std::string make_nuls(const HostileDir& dir)
{
    using namespace std::string_literals;
    std::string bytes = "AB\0hidden\r\n"s;
    bytes += std::string(1u << 20, '\0');
    bytes += "\r\nCD\0\0\0x\r\nEF"s;
    return dir.file("nuls.ans", bytes);
}

void expect_nuls()
{
    const std::string blank(80, ' ');
    EXPECT_EQ(ws_text(0), "AB" + blank.substr(2));
    EXPECT_EQ(ws_text(1), blank);
    EXPECT_EQ(ws_text(2), "CD" + blank.substr(2));
    EXPECT_EQ(ws_text(3), "EF" + blank.substr(2));
    for (int r = 4; r < 24; ++r)
        expect_blank_row(r, cleared_attr);
}

// Sequences that never end: every ESC abandons the one before.
std::string make_open_sequences(const HostileDir& dir)
{
    std::mt19937 gen(7);
    std::string bytes;
    while (bytes.size() < (10u << 20)) {
        bytes += "\x1b[";
        const int digits = 1 + static_cast<int>(gen() % 300);
        for (int i = 0; i < digits; ++i)
            bytes += static_cast<char>('0' + gen() % 10);
    }
    return dir.file("opens.ans", bytes);
}

void expect_all_blank()
{
    for (int r = 0; r < 24; ++r)
        expect_blank_row(r, cleared_attr);
}

constexpr int scroll_lines = 10000 * 25;
constexpr unsigned char line_attrs[] = {0x1E, 0x74, 0x0A, 0x35};
constexpr const char* line_sgrs[] = {"\x1b[0;1;33;44m", "\x1b[0;31;47m", "\x1b[0;1;32;40m", "\x1b[0;35;46m"};

std::string line_text(int i)
{
    char text[32];
    std::snprintf(text, sizeof text, "line %06d", i);
    return text;
}

std::string make_scroller(const HostileDir& dir)
{
    std::string bytes;
    for (int i = 0; i < scroll_lines; ++i)
        bytes += line_sgrs[i % 4] + line_text(i) + "\r\n";
    return dir.file("scroller.ans", bytes);
}

// The last 24 lines; each row's blanks came in with the scroll that the
// previous line's end made, in that line's attribute.
void expect_scroller()
{
    for (int r = 0; r < 24; ++r) {
        const int i = scroll_lines - 24 + r;
        const std::string text = line_text(i);
        EXPECT_EQ(ws_text(r), text + std::string(80 - text.size(), ' ')) << "row " << r;
        for (int c = 0; c < 80; ++c) {
            const unsigned char want = c < static_cast<int>(text.size()) ? line_attrs[i % 4] : line_attrs[(i - 1) % 4];
            EXPECT_EQ(ws_attr(r, c), want) << "row " << r << " column " << c;
        }
    }
}

std::string make_directory(const HostileDir& dir)
{
    std::filesystem::create_directory(dir.path("folder.ans"));
    return dir.path("folder.ans");
}

std::string make_fifo(const HostileDir& dir)
{
    if (mkfifo(dir.path("pipe.ans").c_str(), 0600) != 0)
        throw std::runtime_error("mkfifo failed");
    return dir.path("pipe.ans");
}

std::string link_to(const HostileDir& dir, const char* name, const char* target)
{
    std::filesystem::create_symlink(target, dir.path(name));
    return dir.path(name);
}

struct OddInput {
    const char* name;
    std::function<std::string(const HostileDir&)> make;
    std::function<void()> expect;  // after a load; empty for a file that cannot be opened
};

const OddInput odd_inputs[] = {
    {"MegabytesWithoutALineFeed", make_huge_line, expect_huge_line},
    {"RandomBinary", make_random, [] {}},
    {"NulBytes", make_nuls, expect_nuls},
    {"NothingButOpenSequences", make_open_sequences, expect_all_blank},
    {"TenThousandScreens", make_scroller, expect_scroller},
    {"Directory", make_directory, nullptr},
    {"Fifo", make_fifo, nullptr},
    {"DeviceNull", [](const HostileDir& d) { return link_to(d, "null.ans", "/dev/null"); }, nullptr},
    {"DeviceZero", [](const HostileDir& d) { return link_to(d, "zero.ans", "/dev/zero"); }, nullptr},
};

// Should the loader block on a FIFO, a writer that opens and closes it ends
// the wait (after long enough that only a blocked load sees it), so that the
// test fails instead of hanging.
class FifoRelease {
public:
    explicit FifoRelease(std::string path) : path(std::move(path)), watcher([this] { watch(); }) {}
    ~FifoRelease() { finish(); }
    // The load has returned; true when it had to be released.
    bool finish()
    {
        {
            std::lock_guard lock(m);
            done = true;
        }
        cv.notify_all();
        if (watcher.joinable())
            watcher.join();
        return released;
    }

private:
    void watch()
    {
        std::unique_lock lock(m);
        if (cv.wait_for(lock, std::chrono::seconds(30), [this] { return done; }))
            return;
        const int fd = open(path.c_str(), O_WRONLY | O_NONBLOCK);
        if (fd >= 0)
            close(fd);
        released = true;
    }

    std::string path;
    std::mutex m;
    std::condition_variable cv;
    bool done = false;
    bool released = false;
    std::thread watcher;
};

void PrintTo(const OddInput& c, std::ostream* os) { *os << c.name; }

class OddInputs : public ::testing::TestWithParam<OddInput> {};

TEST_P(OddInputs, LoadWithoutBlockingInBoundedMemory)
{
    const OddInput& input = GetParam();
    const HostileDir dir;
    ScriptedHost keys;
    const std::string name = input.make(dir);
    startup_workspace();

    reset_peak_rss();
    const long long before = peak_rss();
    if (std::filesystem::is_fifo(name)) {
        FifoRelease release(name);
        load(name);
        EXPECT_FALSE(release.finish()) << "the load blocked until a writer came";
    } else {
        load(name);
    }
    EXPECT_LT(peak_rss() - before, memory_bound) << "peak memory grew with the file";

    if (input.expect) {
        EXPECT_TRUE(keys.sleeps.empty()) << "the file was not opened";
        expect_consistent();
        input.expect();
    } else {
        EXPECT_EQ(keys.sleeps, std::vector<int>{500}) << "a file that cannot be opened: New file., then a pause";
        for (int r = 0; r < 24; ++r)
            for (int c = 0; c < 80; ++c) {
                ASSERT_EQ(screen[r * ws_stride + c], '\0') << "row " << r << " column " << c;
                ASSERT_EQ(ws_attr(r, c), 15) << "row " << r << " column " << c;
            }
        EXPECT_EQ(page_row(1), std::string(80, ' ')) << "the screen is cleared again";
    }

    // The next file loads as if nothing had come before.
    load(dir.file("next.ans", "\x1b[0;1;31;44mOK\r\n"));
    EXPECT_EQ(ws_text(0).substr(0, 3), "OK ");
    EXPECT_EQ(ws_attr(0, 0), 0x1C);
    EXPECT_EQ(ws_attr(0, 2), cleared_attr);
    expect_blank_row(1, cleared_attr);
}

INSTANTIATE_TEST_SUITE_P(Loader, OddInputs, ::testing::ValuesIn(odd_inputs),
                         [](const ::testing::TestParamInfo<OddInput>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tap::test
