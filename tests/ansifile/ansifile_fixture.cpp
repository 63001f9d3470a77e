/*
 * Gives the ANSI file tests a known starting state and byte-exact file access. While a ScratchDir
 * lives, relative names resolve inside its directory, because it changes the working directory of
 * the whole process.
 */
#include "tests/ansifile/ansifile_fixture.h"

#include <stdlib.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <system_error>

#include "iolib/pagebuf.h"
#include "platform/console.h"
#include "tests/support/page.h"

namespace tap::test {

void start_loading()
{
    binit(2);
    clear_page();
    clear_workspace();
    con::textcolor(14);
    con::textbackground(0);
}

std::string read_file(const std::filesystem::path& path)
{
    // A file that can't be opened reads as an empty string, with no error.
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void write_file(const std::filesystem::path& path, std::string_view bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::filesystem::path fixture(const std::string& name)
{
    return std::filesystem::path(__FILE__).parent_path().parent_path() / "fixtures" / "ansi" / name;
}

std::vector<std::string> files_in(const std::filesystem::path& dir)
{
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir))
        names.push_back(e.path().filename().string());
    // directory_iterator gives names in no specified order.
    std::sort(names.begin(), names.end());
    return names;
}

char random_char(std::mt19937& rng)
{
    for (;;) {
        // The remainder 0-254 becomes 1-255, so NUL never comes out; an excluded byte is drawn
        // again.
        const int ch = static_cast<int>(rng() % 255) + 1;
        if (ch != '\r' && ch != '\n' && ch != 0x1A && ch != 0x1B)
            return static_cast<char>(ch);
    }
}

ScratchDir::ScratchDir() : previous(std::filesystem::current_path())
{
    std::string templ = (std::filesystem::temp_directory_path() / "tap-ansifile-XXXXXX").string();
    // mkdtemp replaces the X's inside templ itself, so dir is copied from it only afterwards.
    if (mkdtemp(templ.data()) == nullptr)
        throw std::filesystem::filesystem_error("mkdtemp", std::error_code(errno, std::generic_category()));
    dir = templ;
    std::filesystem::current_path(dir);
}

ScratchDir::~ScratchDir()
{
    // The error_code overloads report failures here instead of throwing out of a destructor.
    std::error_code ec;
    std::filesystem::current_path(previous, ec);
    // Deleting entries needs owner write and search permission on dir, which a test may have taken
    // away.
    std::filesystem::permissions(dir, std::filesystem::perms::owner_all, std::filesystem::perm_options::add, ec);
    std::filesystem::remove_all(dir, ec);
}

}  // namespace tap::test
