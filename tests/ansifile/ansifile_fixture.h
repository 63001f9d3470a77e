#pragma once
// Shared pieces of the ANSI screen file tests: workspace set-up, a scratch
// directory that is also the working directory, file helpers.
#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "ansifile/workspace.h"

namespace tap::test {

// The workspace as start-up leaves it: empty rows, every attribute 15.
inline void clear_workspace()
{
    screen.fill('\0');
    colormap.fill(15);
    infname.clear();
}

// Where the loader tests start: the video page chosen and cleared, the
// workspace empty, the console in yellow on black.
void start_loading();

// Row r holds text, every character in attr; the row ends after it.
inline void set_row(int r, std::string_view text, int attr)
{
    for (size_t j = 0; j < text.size(); ++j) {
        screen[r * ws_stride + j] = text[j];
        colormap[r * ws_stride + j] = static_cast<char>(attr);
    }
    screen[r * ws_stride + text.size()] = '\0';
}

// Characters from..from+n-1 of row r take attr.
inline void set_attrs(int r, int from, int n, int attr)
{
    for (int j = from; j < from + n; ++j)
        colormap[r * ws_stride + j] = static_cast<char>(attr);
}

inline std::string row_text(int r, int from = 0, int n = 80)
{
    return std::string(screen.data() + r * ws_stride + from, static_cast<size_t>(n));
}

inline unsigned char attr_of(int r, int c) { return static_cast<unsigned char>(colormap[r * ws_stride + c]); }

std::string read_file(const std::filesystem::path& path);
void write_file(const std::filesystem::path& path, std::string_view bytes);
std::filesystem::path fixture(const std::string& name);  // tests/fixtures/ansi/<name>
std::vector<std::string> files_in(const std::filesystem::path& dir);  // the names in dir, sorted

// A character 1-255 but the bytes a console does not show as glyphs (CR, LF,
// Ctrl-Z, Esc), for randomized pictures.
char random_char(std::mt19937& rng);

// A fresh directory that is the working directory while the object lives.
class ScratchDir {
public:
    ScratchDir();
    ~ScratchDir();
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;
    const std::filesystem::path& path() const { return dir; }

private:
    std::filesystem::path dir;
    std::filesystem::path previous;
};

}  // namespace tap::test
