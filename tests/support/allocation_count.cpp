/*
 * Counts allocations through the address sanitizer's malloc hook, which stays installed once set,
 * so a flag limits the count to the time f runs. Without the hook the count is always 0, so a zero
 * means something only when can_count_allocations() is true.
 */
#include "tests/support/allocation_count.h"

#include <cstddef>

#if defined(__SANITIZE_ADDRESS__)
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*malloc_hook)(const volatile void*, std::size_t),
                                                         void (*free_hook)(const volatile void*));
#endif

namespace tap::test {

namespace {

long allocations = 0;
bool counting = false;

[[maybe_unused]] void count_allocation(const volatile void*, std::size_t)
{
    if (counting)
        ++allocations;
}

[[maybe_unused]] void ignore_free(const volatile void*) {}

bool install()
{
#if defined(__SANITIZE_ADDRESS__)
    return __sanitizer_install_malloc_and_free_hooks(count_allocation, ignore_free) != 0;
#else
    return false;
#endif
}

}  // namespace

bool can_count_allocations()
{
    static const bool installed = install();
    return installed;
}

long allocations_in(const std::function<void()>& f)
{
    // Installs the hook on first use, before the count is reset.
    can_count_allocations();
    allocations = 0;
    counting = true;
    f();
    counting = false;
    return allocations;
}

}  // namespace tap::test
