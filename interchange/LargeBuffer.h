// LargeBuffer.h: the memory hint for the import's two large buffers, the
// unpacked MusicXML text and the element table of its XML document.
#pragma once

#include <cstddef>
#include <cstdint>

#include <sys/mman.h>

// Asks the kernel to back the whole 2 MB blocks inside a buffer that has not
// been written yet with huge pages. A score of tens of megabytes otherwise
// takes one page fault per 4 KB as it is filled, and on a virtual machine
// those faults cost as much as reading the text. Only a hint: where huge
// pages are off or the call fails, the buffer is filled as before.
inline void AdviseHugePages(const void* data, std::size_t bytes)
{
    constexpr std::uintptr_t kHugePage = std::uintptr_t{2} << 20;
    if (!data || bytes < 2 * kHugePage)
        return;
    const std::uintptr_t start = reinterpret_cast<std::uintptr_t>(data);
    const std::uintptr_t first = (start + kHugePage - 1) & ~(kHugePage - 1);
    const std::uintptr_t last = (start + bytes) & ~(kHugePage - 1);
    if (last > first)
        (void)madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
}
