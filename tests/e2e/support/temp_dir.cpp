/*
 * Creates a uniquely named scratch directory on construction and removes it with everything inside
 * on destruction.
 */
#include "tests/e2e/support/temp_dir.h"

#include <cerrno>
#include <cstdlib>
#include <string>
#include <system_error>

namespace tap::e2e {

TempDir::TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "tap-e2e-XXXXXX").string();
    // mkdtemp overwrites the six X's in pattern, hence the mutable copy.
    if (mkdtemp(pattern.data()) == nullptr)
        throw std::system_error(errno, std::generic_category(), "mkdtemp " + pattern);
    path_ = pattern;
}

TempDir::~TempDir() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

}  // namespace tap::e2e
