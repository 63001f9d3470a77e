/*
 * Moves whole files between disk and memory without translating any byte, and lists a directory by
 * name.
 */
#include "tests/e2e/support/files.h"

#include <algorithm>
#include <fstream>
#include <iterator>

namespace tap::e2e {

std::string read_file(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void write_file(const std::filesystem::path& path, std::string_view bytes)
{
    // An existing file is truncated, and the temporary stream closes at the end of this statement.
    std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::vector<std::string> files_in(const std::filesystem::path& dir)
{
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir))
        names.push_back(e.path().filename().string());
    // Directory iteration has no specified order; sorting lets tests compare whole lists.
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace tap::e2e
