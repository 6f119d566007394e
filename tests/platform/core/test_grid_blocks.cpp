#include <gtest/gtest.h>

#include <cstdint>

#include "platform/GridBlocks.h"

using namespace corvane::flexgrid;

namespace {

constexpr size_t kPer = kBlockBytes / sizeof(std::int64_t);

std::int64_t valueAt(size_t i) { return std::int64_t(i) * 7 - 3; }

void expectValues(const BlockVector<std::int64_t>& v, size_t n, const char* what)
{
    ASSERT_EQ(v.size(), n) << what;
    for (size_t i = 0; i < n; ++i) ASSERT_EQ(v[i], valueAt(i)) << what << " at " << i;
}

}  // namespace

// The sizes about the blocks' ends are where an index finds the wrong block.
TEST(GridBlocks, ValuesStayWhereTheyWereWrittenAcrossBlocks)
{
    for (const size_t n : {size_t(0), size_t(1), kPer - 1, kPer, kPer + 1, 3 * kPer + 5}) {
        BlockVector<std::int64_t> v;
        for (size_t i = 0; i < n; ++i) v.push_back(valueAt(i));
        expectValues(v, n, "filled");

        const std::int64_t* const first = n ? &v[0] : nullptr;
        v.push_back(valueAt(n));
        if (n) {
            EXPECT_EQ(&v[0], first) << "a growing vector moved its cells, at " << n;
        }

        // Shrunk and grown again: the new cells hold the value given, the old keep theirs.
        v.resize(n / 2);
        v.resize(n + 2, -1);
        for (size_t i = 0; i < n / 2; ++i) ASSERT_EQ(v[i], valueAt(i)) << n;
        for (size_t i = n / 2; i < n + 2; ++i) ASSERT_EQ(v[i], -1) << n;

        v.assign(n, 0);
        for (size_t i = 0; i < n; ++i) v[i] = valueAt(i);
        BlockVector<std::int64_t> moved(std::move(v));
        expectValues(moved, n, "moved");
        EXPECT_TRUE(v.empty());  // NOLINT(bugprone-use-after-move): a moved-from vector is empty

        BlockVector<std::int64_t> other(5, 9);
        other.swap(moved);
        expectValues(other, n, "swapped");
        ASSERT_EQ(moved.size(), 5u);
        EXPECT_EQ(moved[4], 9);

        other.clear();
        EXPECT_TRUE(other.empty());
        other.push_back(valueAt(0));
        expectValues(other, 1, "refilled after clear");
    }
}

// A long list's memory goes back to the system when its grid lets it go, and
// a short list takes none of the large-page regions.
TEST(GridBlocks, RegionsGoBackWhenTheirLastBlockIsGiven)
{
    const size_t before = mappedRegions();
    {
        BlockVector<std::int64_t> shortList(kPer, 1);
        EXPECT_EQ(mappedRegions(), before);

        // A region holds 32 blocks; the first block is the heap's.
        BlockVector<std::int64_t> longList(34 * kPer, 2);
        EXPECT_EQ(mappedRegions(), before + 2);
        // The second region has room for another list's blocks.
        BlockVector<std::int64_t> another(3 * kPer, 3);
        EXPECT_EQ(mappedRegions(), before + 2);

        longList = BlockVector<std::int64_t>();
        EXPECT_EQ(mappedRegions(), before + 1);
        EXPECT_EQ(another[3 * kPer - 1], 3);
    }
    EXPECT_EQ(mappedRegions(), before);

    // Blocks given back in any order are taken again before a new region.
    void* const a = takeBlock(false);
    void* const b = takeBlock(false);
    giveBlock(a, false);
    EXPECT_EQ(takeBlock(false), a);
    giveBlock(b, false);
    giveBlock(a, false);
    EXPECT_EQ(mappedRegions(), before);
}
