#pragma once
// Loading files that try to break the loader: a private directory for them,
// the workspace as start-up leaves it with guard bytes where the loader must
// not write, and the checks that a load left the workspace consistent.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "ansifile/loader.h"
#include "ansifile/workspace.h"
#include "platform/ansidriver.h"
#include "platform/console.h"
#include "tests/support/page.h"
#include "tests/support/scripted_host.h"

namespace tap::test {

inline constexpr unsigned char cleared_attr = 0x0E;  // yellow on black, as start-up clears
inline constexpr char guard_text = 'G';
inline constexpr char guard_attr = static_cast<char>(0xA5);

class HostileDir {
public:
    HostileDir()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "tap-hostile.XXXXXX").string();
        if (!mkdtemp(pattern.data()))
            throw std::runtime_error("mkdtemp failed");
        dir = pattern;
    }
    ~HostileDir()
    {
        std::error_code ignored;
        std::filesystem::remove_all(dir, ignored);
    }
    HostileDir(const HostileDir&) = delete;
    HostileDir& operator=(const HostileDir&) = delete;

    std::string path(std::string_view name) const { return (dir / name).string(); }
    std::string file(std::string_view name, std::string_view bytes) const
    {
        std::ofstream(path(name), std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        return path(name);
    }

private:
    std::filesystem::path dir;
};

// Start-up's workspace (empty rows, every attribute 15), with guards in row
// 24 and in column 80 of the attributes; column 80 of the text stays NUL.
inline void startup_workspace()
{
    screen.fill('\0');
    colormap.fill(15);
    for (int r = 0; r < 25; ++r)
        colormap[r * ws_stride + 80] = guard_attr;
    for (int c = 0; c < 80; ++c) {
        screen[24 * ws_stride + c] = guard_text;
        colormap[24 * ws_stride + c] = guard_attr;
    }
}

// getfile from a cleared console in yellow on black, as start-up calls it.
inline void load(const std::string& name)
{
    clear_page();
    con::state().attr = cleared_attr;
    std::string infname = name;
    getfile(infname);
}

inline std::string ws_text(int r) { return std::string(screen.data() + r * ws_stride, 80); }
inline unsigned char ws_attr(int r, int c) { return static_cast<unsigned char>(colormap[r * ws_stride + c]); }

// Rows 0-23 hold 80 characters each, the guards are intact, and the console
// cursor is on the page.
inline void expect_consistent()
{
    for (int r = 0; r < 24; ++r) {
        EXPECT_EQ(std::memchr(screen.data() + r * ws_stride, 0, 80), nullptr) << "row " << r << " is short";
        EXPECT_EQ(screen[r * ws_stride + 80], '\0') << "row " << r;
        EXPECT_EQ(colormap[r * ws_stride + 80], guard_attr) << "row " << r;
    }
    EXPECT_EQ(ws_text(24), std::string(80, guard_text));
    for (int c = 0; c <= 80; ++c)
        EXPECT_EQ(colormap[24 * ws_stride + c], guard_attr) << "column " << c;
    EXPECT_GE(con::wherex(), 1);
    EXPECT_LE(con::wherex(), 80);
    EXPECT_GE(con::wherey(), 1);
    EXPECT_LE(con::wherey(), 25);
}

// The peak resident size of this process so far, in bytes.
// The process's resident memory in bytes: "VmRSS" now, "VmHWM" its peak.
inline long long status_bytes(const char* key)
{
    std::ifstream status("/proc/self/status");
    const std::string prefix = std::string(key) + ":";
    for (std::string line; std::getline(status, line);)
        if (line.rfind(prefix, 0) == 0)
            return std::stoll(line.substr(prefix.size())) * 1024;
    return -1;
}

// Lowers the recorded peak to what is resident now, so the next peak read
// belongs to what runs after it, not to an earlier test in this process.
inline void reset_peak_rss() { std::ofstream("/proc/self/clear_refs") << "5"; }

inline long long peak_rss() { return status_bytes("VmHWM"); }

}  // namespace tap::test
