#pragma once
// Whole files read and written as bytes, for what the program loads and saves.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace tap::e2e {

std::string read_file(const std::filesystem::path& path);  // empty when it cannot be read
void write_file(const std::filesystem::path& path, std::string_view bytes);
std::vector<std::string> files_in(const std::filesystem::path& dir);  // the names in dir, sorted

}  // namespace tap::e2e
