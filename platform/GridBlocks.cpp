#include "platform/GridBlocks.h"

#include <sys/mman.h>

#include <bit>
#include <cstdint>
#include <mutex>
#include <new>

namespace corvane::flexgrid {

namespace {

constexpr size_t kRegionBytes = size_t(2) << 20;
constexpr int kPerRegion = int(kRegionBytes / kBlockBytes);
static_assert(kPerRegion == 32, "a region's free blocks are the bits of a 32-bit mask");
constexpr std::uint32_t kAllFree = ~std::uint32_t(0);

// A 2 MB region on a 2 MB boundary, as the system's large pages lie.
char* mapRegion()
{
    void* p = mmap(nullptr, 2 * kRegionBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (p == MAP_FAILED) throw std::bad_alloc();
    char* const start = static_cast<char*>(p);
    char* const base =
        reinterpret_cast<char*>((reinterpret_cast<std::uintptr_t>(start) + kRegionBytes - 1) & ~(kRegionBytes - 1));
    if (base > start) munmap(start, size_t(base - start));
    char* const end = start + 2 * kRegionBytes;
    if (end > base + kRegionBytes) munmap(base + kRegionBytes, size_t(end - (base + kRegionBytes)));
#ifdef MADV_HUGEPAGE
    // Only a wish: where the system gives no large pages the region is
    // ordinary memory.
    madvise(base, kRegionBytes, MADV_HUGEPAGE);
#endif
    return base;
}

class RegionPool {
public:
    void* take()
    {
        const std::lock_guard lock(m_mutex);
        for (Region& r : m_regions) {
            if (r.free == 0) continue;
            const int i = std::countr_zero(r.free);
            r.free &= ~(std::uint32_t(1) << i);
            return r.base + size_t(i) * kBlockBytes;
        }
        char* const base = mapRegion();
        m_regions.reserve(m_regions.size() + 1);
        m_regions.push_back({base, kAllFree & ~std::uint32_t(1)});
        return base;
    }

    void give(void* block) noexcept
    {
        const std::lock_guard lock(m_mutex);
        const auto at = reinterpret_cast<std::uintptr_t>(block);
        char* const base = reinterpret_cast<char*>(at & ~(kRegionBytes - 1));
        for (size_t k = 0; k < m_regions.size(); ++k) {
            Region& r = m_regions[k];
            if (r.base != base) continue;
            r.free |= std::uint32_t(1) << ((at - reinterpret_cast<std::uintptr_t>(base)) / kBlockBytes);
            if (r.free == kAllFree) {
                munmap(r.base, kRegionBytes);
                m_regions.erase(m_regions.begin() + std::ptrdiff_t(k));
            }
            return;
        }
    }

    size_t regions()
    {
        const std::lock_guard lock(m_mutex);
        return m_regions.size();
    }

private:
    struct Region {
        char* base;
        std::uint32_t free;  // bit i: block i is free
    };
    std::mutex m_mutex;
    std::vector<Region> m_regions;
};

RegionPool& pool()
{
    // Never destroyed: grids of windows still open at exit give their blocks
    // back after static objects are gone.
    static RegionPool* const p = new RegionPool;
    return *p;
}

}  // namespace

void* takeBlock(bool first)
{
    if (first) return ::operator new(kBlockBytes);
    return pool().take();
}

void giveBlock(void* block, bool first) noexcept
{
    // The unsized form: clang before 19 declares the sized one only under
    // -fsized-deallocation, and the size adds nothing here.
    if (first) ::operator delete(block);
    else pool().give(block);
}

size_t mappedRegions() { return pool().regions(); }

}  // namespace corvane::flexgrid
