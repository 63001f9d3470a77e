#pragma once
// Whole files read and written as bytes, for what the program loads and saves.
#include <filesystem>
#include <string>
#include <string_view>

namespace tap::e2e {

std::string read_file(const std::filesystem::path& path);  // empty when it cannot be read
void write_file(const std::filesystem::path& path, std::string_view bytes);

}  // namespace tap::e2e
