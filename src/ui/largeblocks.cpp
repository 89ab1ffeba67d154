// The program's operator new and delete: large blocks (a big document's text and style buffers in
// Scintilla, its line index, the file reader's pieces) come straight from the system with
// transparent huge pages asked for; everything else goes to malloc as usual.
//
// Why: the first touch of every memory page costs a page fault, and a 50 MB document touches
// twice its size at once when it opens. With 4 KB pages that is 25 000 faults (a third of a
// second on a virtual machine); with 2 MB pages, 50.
//
// A large block starts 64 bytes after a 2 MB boundary, behind a header that names it; a block
// from malloc can only sit at such an address inside malloc's heap, where the 64 bytes before it
// are readable, and its header would not match.

#include "largeblocks.h"

#include <sys/mman.h>

#include <cstdint>
#include <cstdlib>
#include <new>

namespace {

constexpr std::size_t huge_page = std::size_t(2) << 20;
constexpr std::size_t large_block = std::size_t(4) << 20;
constexpr std::size_t header_size = 64;
constexpr std::uint64_t magic = 0x7e55a70b10c4a11cULL;

struct Header
{
    std::uint64_t magic;
    std::size_t mapped;
    void *base;
    std::uint64_t check;
};

std::uint64_t check_of(const Header &h)
{
    return h.magic ^ h.mapped ^ reinterpret_cast<std::uintptr_t>(h.base) ^ 0x5bd1e995u;
}

void *allocate_large(std::size_t size)
{
    const std::size_t mapped = size + header_size + huge_page;
    void *base =
        ::mmap(nullptr, mapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (base == MAP_FAILED)
        return nullptr;
    const auto start = (reinterpret_cast<std::uintptr_t>(base) + huge_page - 1) & ~(huge_page - 1);
    const std::size_t used = mapped - (start - reinterpret_cast<std::uintptr_t>(base));
    ::madvise(reinterpret_cast<void *>(start), used - used % huge_page, MADV_HUGEPAGE);
    auto *header = reinterpret_cast<Header *>(start);
    header->magic = magic;
    header->mapped = mapped;
    header->base = base;
    header->check = check_of(*header);
    return reinterpret_cast<void *>(start + header_size);
}

const Header *large_header(void *block)
{
    const auto address = reinterpret_cast<std::uintptr_t>(block);
    if ((address & (huge_page - 1)) != header_size)
        return nullptr;
    const auto *header = reinterpret_cast<const Header *>(address - header_size);
    return header->magic == magic && header->check == check_of(*header) ? header : nullptr;
}

void *allocate(std::size_t size, bool nothrow)
{
    void *block = size >= large_block ? allocate_large(size) : std::malloc(size ? size : 1);
    if (!block && !nothrow)
        throw std::bad_alloc();
    return block;
}

void release(void *block) noexcept
{
    if (!block)
        return;
    if (const Header *header = large_header(block))
        ::munmap(header->base, header->mapped);
    else
        std::free(block);
}

} // namespace

namespace tessavo::ui {

bool is_large_block(void *block)
{
    return large_header(block) != nullptr;
}

} // namespace tessavo::ui

// Sanitizers bring their own operator new, which must stay in charge.
#if !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)

void *operator new(std::size_t size)
{
    return allocate(size, false);
}
void *operator new[](std::size_t size)
{
    return allocate(size, false);
}
void *operator new(std::size_t size, const std::nothrow_t &) noexcept
{
    return allocate(size, true);
}
void *operator new[](std::size_t size, const std::nothrow_t &) noexcept
{
    return allocate(size, true);
}
void operator delete(void *block) noexcept
{
    release(block);
}
void operator delete[](void *block) noexcept
{
    release(block);
}
void operator delete(void *block, std::size_t) noexcept
{
    release(block);
}
void operator delete[](void *block, std::size_t) noexcept
{
    release(block);
}
void operator delete(void *block, const std::nothrow_t &) noexcept
{
    release(block);
}
void operator delete[](void *block, const std::nothrow_t &) noexcept
{
    release(block);
}

#endif
