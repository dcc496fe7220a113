// Broadphase: a spatial hash of axis-aligned boxes, rebuilt whole into reused buffers.
//
// Each box is listed in every cell it covers. The cells are hashed into a table about twice
// the size of the list, filled by counting sort, so a build is linear. A bucket may hold more
// than one cell, so every entry keeps its cell's key. A pair (or a query hit) is taken only in
// the first cell the two share, so each is found once without a set. Boxes that cover many
// cells (a wide trigger) are kept apart and tested against everything instead.
#pragma once

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/physics/shape.h"

namespace engine {

class Broadphase {
  public:
    // Replaces the contents: proxy i is bounds[i]. The cell size follows the boxes' sizes.
    void Build(const std::vector<Aabb>& bounds);

    // Every pair (i < j) whose boxes overlap (touching counts), each once, in no fixed order.
    // `out` is cleared first.
    void CollectPairs(std::vector<std::pair<uint32_t, uint32_t>>& out) const;

    // Calls visit(i) once for each proxy whose box overlaps `box`, in no fixed order.
    template <class F>
    void Query(const Aabb& box, F&& visit) const;

    size_t size() const { return bounds_.size(); }
    float cellSize() const { return cell_; }

  private:
    struct Cell {
        int32_t x, y, z;
    };
    struct Range {
        Cell lo, hi;
    };
    struct Entry {
        uint64_t key;  // the cell
        uint32_t proxy;
    };

    // Cells beyond +-kLimit are folded onto the edge: still correct, only coarser.
    static constexpr int32_t kLimit = (1 << 20) - 1;
    static constexpr uint64_t kMaxCellsPerProxy = 64;

    int32_t CoordOf(float v) const;
    Range RangeOf(const Aabb& b) const;
    static uint64_t Key(int32_t x, int32_t y, int32_t z) {
        const uint64_t bias = uint64_t(1) << 20;
        return ((uint64_t(int64_t(x)) + bias) << 42) | ((uint64_t(int64_t(y)) + bias) << 21) |
               (uint64_t(int64_t(z)) + bias);
    }
    static Cell CellOf(uint64_t key) {
        const int64_t bias = int64_t(1) << 20;
        return {int32_t(int64_t((key >> 42) & 0x1FFFFF) - bias),
                int32_t(int64_t((key >> 21) & 0x1FFFFF) - bias),
                int32_t(int64_t(key & 0x1FFFFF) - bias)};
    }
    size_t BucketOf(uint64_t key) const {
        return size_t((key * 0x9E3779B97F4A7C15ull) >> (64 - bucketBits_));
    }
    // True when `cell` is the first cell shared by range a and range b.
    static bool FirstShared(const Range& a, const Range& b, const Cell& cell) {
        return cell.x == std::max(a.lo.x, b.lo.x) && cell.y == std::max(a.lo.y, b.lo.y) &&
               cell.z == std::max(a.lo.z, b.lo.z);
    }

    std::vector<Aabb> bounds_;
    std::vector<Range> ranges_;
    std::vector<uint8_t> large_;         // per proxy: kept out of the cells
    std::vector<uint32_t> largeList_;    // the large proxies, ascending
    std::vector<Entry> entries_;         // in proxy order, before bucketing
    std::vector<Entry> buckets_;         // grouped by bucket, proxy order within each
    std::vector<uint32_t> bucketStart_;  // bucket b is buckets_[start[b], start[b + 1])
    std::vector<float> sizes_;           // scratch for choosing the cell size
    Cell occupiedLo_{0, 0, 0}, occupiedHi_{-1, -1, -1};
    float cell_ = 1;
    float invCell_ = 1;
    int bucketBits_ = 1;
    bool flatY_ = false;  // every box in one layer of cells in y
};

template <class F>
void Broadphase::Query(const Aabb& box, F&& visit) const {
    for (uint32_t i : largeList_)
        if (AabbOverlap(bounds_[i], box)) visit(i);
    if (buckets_.empty()) return;

    Range q = RangeOf(box);
    q.lo = {std::max(q.lo.x, occupiedLo_.x), std::max(q.lo.y, occupiedLo_.y),
            std::max(q.lo.z, occupiedLo_.z)};
    q.hi = {std::min(q.hi.x, occupiedHi_.x), std::min(q.hi.y, occupiedHi_.y),
            std::min(q.hi.z, occupiedHi_.z)};
    if (q.lo.x > q.hi.x || q.lo.y > q.hi.y || q.lo.z > q.hi.z) return;

    // Past a point, testing every box is cheaper than visiting every cell.
    const uint64_t cells = uint64_t(q.hi.x - q.lo.x + 1) * uint64_t(q.hi.y - q.lo.y + 1) *
                           uint64_t(q.hi.z - q.lo.z + 1);
    if (cells * 2 > bounds_.size()) {
        for (uint32_t i = 0; i < uint32_t(bounds_.size()); ++i)
            if (!large_[i] && AabbOverlap(bounds_[i], box)) visit(i);
        return;
    }
    for (int32_t x = q.lo.x; x <= q.hi.x; ++x)
        for (int32_t y = q.lo.y; y <= q.hi.y; ++y)
            for (int32_t z = q.lo.z; z <= q.hi.z; ++z) {
                const uint64_t key = Key(x, y, z);
                const size_t b = BucketOf(key);
                for (uint32_t e = bucketStart_[b]; e < bucketStart_[b + 1]; ++e) {
                    const Entry& entry = buckets_[e];
                    if (entry.key != key) continue;
                    if (!FirstShared(ranges_[entry.proxy], q, {x, y, z})) continue;
                    if (AabbOverlap(bounds_[entry.proxy], box)) visit(entry.proxy);
                }
            }
}

}  // namespace engine
