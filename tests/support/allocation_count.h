#pragma once
// Counting the allocations a piece of code makes, for code that must make
// none (what a signal handler runs). Only the sanitizer build can count.
#include <functional>

namespace tap::test {

// Whether allocations can be counted here.
bool can_count_allocations();

// The number of allocations (malloc, new) made while f runs.
long allocations_in(const std::function<void()>& f);

}  // namespace tap::test
