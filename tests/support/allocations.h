#pragma once

#if __has_feature(address_sanitizer)

#include <gtest/gtest.h>
#include <sanitizer/allocator_interface.h>

namespace Zendra::Testing {

/// How often `work` allocates on this thread. The address sanitizer does the counting, so only its builds have this.
inline int CountAllocations(const std::function<void()>& work) {
    static thread_local int allocations = 0;
    static const int hooked = __sanitizer_install_malloc_and_free_hooks(
        [](const volatile void*, size_t) { ++allocations; }, [](const volatile void*) {});
    EXPECT_TRUE(hooked);
    const int before = allocations;
    work();
    return allocations - before;
}

} // namespace Zendra::Testing

#endif
