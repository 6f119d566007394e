#pragma once
// Storage for the long columns of a grid: blocks that never move, so a fill
// writes each cell once where a growing array copies all it holds at every
// growth and touches twice the memory. A container's first block comes from
// the ordinary heap, so a short list costs only the pages it touches; the
// blocks after it are carved from 2 MB regions that ask the system for large
// pages, so the first fill of a long list in a program just started pays a
// page fault per 2 MB rather than one per 4 KB of fresh memory.

#include <cstddef>
#include <type_traits>
#include <utility>
#include <vector>

namespace corvane::flexgrid {

constexpr size_t kBlockBytes = size_t(1) << 16;

// A block of kBlockBytes, its contents undefined; `first` as the container
// that takes it will give it back.
void* takeBlock(bool first);
void giveBlock(void* block, bool first) noexcept;

// The large-page regions mapped now, for tests: a region is returned to the
// system when its last block is given back.
size_t mappedRegions();

// A vector of plain values in blocks: elements keep their addresses while it
// grows, and clear() keeps the blocks for the next fill.
template <class T>
class BlockVector {
    static_assert(std::is_trivially_copyable_v<T>);
    static constexpr size_t kPer = kBlockBytes / sizeof(T);
    static_assert(kPer * sizeof(T) == kBlockBytes && (kPer & (kPer - 1)) == 0);

public:
    BlockVector() = default;
    BlockVector(size_t n, const T& v) { resize(n, v); }
    BlockVector(BlockVector&& other) noexcept
        : m_blocks(std::exchange(other.m_blocks, {})), m_size(std::exchange(other.m_size, 0))
    {
    }
    BlockVector& operator=(BlockVector&& other) noexcept
    {
        BlockVector(std::move(other)).swap(*this);
        return *this;
    }
    ~BlockVector()
    {
        for (size_t i = 0; i < m_blocks.size(); ++i) giveBlock(m_blocks[i], i == 0);
    }

    T& operator[](size_t i) { return m_blocks[i / kPer][i % kPer]; }
    const T& operator[](size_t i) const { return m_blocks[i / kPer][i % kPer]; }
    size_t size() const { return m_size; }
    bool empty() const { return m_size == 0; }

    void push_back(const T& v)
    {
        if (m_size == m_blocks.size() * kPer) addBlock();
        (*this)[m_size++] = v;
    }
    // Room in the table of blocks; the blocks themselves come as they fill.
    void reserve(size_t n) { m_blocks.reserve((n + kPer - 1) / kPer); }
    void resize(size_t n, const T& v = T{})
    {
        while (m_size < n) push_back(v);
        m_size = n;
    }
    void assign(size_t n, const T& v)
    {
        m_size = 0;
        resize(n, v);
    }
    void clear() { m_size = 0; }
    void swap(BlockVector& other) noexcept
    {
        m_blocks.swap(other.m_blocks);
        std::swap(m_size, other.m_size);
    }

private:
    void addBlock()
    {
        m_blocks.reserve(m_blocks.size() + 1);
        m_blocks.push_back(static_cast<T*>(takeBlock(m_blocks.empty())));
    }

    std::vector<T*> m_blocks;
    size_t m_size = 0;
};

}  // namespace corvane::flexgrid
