// Broadphase: a spatial hash of axis-aligned boxes that keeps its cells between steps.
//
// Each box is listed in every cell it covers, one node per cell in a list per cell; the cells
// live in an open-addressed table. A box that moves within the cells it covers only has its
// box replaced; one that crosses into other cells leaves the old ones and joins the new, so a
// step costs what moved, not what exists. A pair (or a query hit) is taken only in the first
// cell the two share, so each is found once without a set. Boxes that cover many cells (a
// wide trigger) are kept apart and tested against everything instead. The cell size is
// chosen from the boxes' sizes at a Build, and again once the count has doubled or halved.
#pragma once

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/physics/shape.h"

namespace engine {

class Broadphase {
  public:
    static constexpr uint32_t kNone = UINT32_MAX;

    // Replaces the contents: proxy i is bounds[i].
    void Build(const std::vector<Aabb>& bounds);

    // A new proxy for `box`: its handle (a removed proxy's handle is used again).
    uint32_t Add(const Aabb& box);
    void Move(uint32_t proxy, const Aabb& box);
    void Remove(uint32_t proxy);

    // Every pair (i < j) whose boxes overlap (touching counts), each once, in no fixed order.
    // `out` is cleared first.
    void CollectPairs(std::vector<std::pair<uint32_t, uint32_t>>& out) const;

    // Calls visit(i) once for each proxy whose box overlaps `box`, in no fixed order.
    template <class F>
    void Query(const Aabb& box, F&& visit) const;

    const Aabb& bounds(uint32_t proxy) const { return bounds_[proxy]; }
    size_t size() const { return live_; }
    float cellSize() const { return cell_; }

  private:
    struct Cell {
        int32_t x, y, z;
    };
    struct Range {
        Cell lo, hi;
    };
    struct Node {
        uint64_t key;  // the cell
        uint32_t proxy;
        uint32_t next, prev;  // in the cell's list
        uint32_t own;         // the proxy's next node
    };
    struct Slot {
        uint64_t key;   // kEmptyKey: never used
        uint32_t head;  // kNone: no node (the cell stays until the table is rebuilt)
    };
    enum : uint8_t { kFree = 0, kCelled = 1, kLarge = 2 };

    // Cells beyond +-kLimit are folded onto the edge: still correct, only coarser.
    static constexpr int32_t kLimit = (1 << 20) - 1;
    static constexpr uint64_t kMaxCellsPerProxy = 64;
    static constexpr uint64_t kEmptyKey = ~uint64_t(0);  // no cell has every bit set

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
    size_t SlotOf(uint64_t key) const {
        size_t i = size_t((key * 0x9E3779B97F4A7C15ull) >> 32) & mask_;
        while (table_[i].key != key && table_[i].key != kEmptyKey) i = (i + 1) & mask_;
        return i;
    }
    static uint64_t CellCount(const Range& r) {
        return uint64_t(r.hi.x - r.lo.x + 1) * uint64_t(r.hi.y - r.lo.y + 1) *
               uint64_t(r.hi.z - r.lo.z + 1);
    }
    // True when `cell` is the first cell shared by range a and range b.
    static bool FirstShared(const Range& a, const Range& b, const Cell& cell) {
        return cell.x == std::max(a.lo.x, b.lo.x) && cell.y == std::max(a.lo.y, b.lo.y) &&
               cell.z == std::max(a.lo.z, b.lo.z);
    }

    void ChooseCellSize();
    void Insert(uint32_t proxy);  // into the cells of ranges_[proxy]
    void Unlink(uint32_t proxy);  // out of its cells, or out of the kept-apart list
    void Rehash(size_t cells);    // a table for this many cells, empty cells dropped
    void Relist();                // every proxy into the cells afresh (a new cell size)

    std::vector<Aabb> bounds_;
    std::vector<Range> ranges_;
    std::vector<uint8_t> kind_;
    std::vector<uint32_t> firstNode_;
    std::vector<uint32_t> largeAt_;      // per kept-apart proxy: its index in largeList_
    std::vector<uint32_t> largeList_;    // the kept-apart proxies
    std::vector<uint32_t> freeProxies_;  // handles to hand out again
    std::vector<Node> nodes_;
    uint32_t freeNode_ = kNone;
    std::vector<Slot> table_;
    std::vector<Slot> spare_;  // the table before the last rehash, kept for its storage
    size_t mask_ = 0;
    size_t usedSlots_ = 0;
    std::vector<float> sizes_;  // scratch for choosing the cell size
    size_t live_ = 0;
    size_t chosenAt_ = 0;  // the count when the cell size was chosen
    float cell_ = 1;
    float invCell_ = 1;
    bool flatY_ = false;  // every box in one layer of cells in y
};

template <class F>
void Broadphase::Query(const Aabb& box, F&& visit) const {
    for (uint32_t i : largeList_)
        if (AabbOverlap(bounds_[i], box)) visit(i);
    if (live_ == largeList_.size()) return;

    const Range q = RangeOf(box);
    // Past a point, testing every box is cheaper than visiting every cell.
    if (CellCount(q) * 2 > live_) {
        for (uint32_t i = 0; i < uint32_t(bounds_.size()); ++i)
            if (kind_[i] == kCelled && AabbOverlap(bounds_[i], box)) visit(i);
        return;
    }
    for (int32_t x = q.lo.x; x <= q.hi.x; ++x)
        for (int32_t y = q.lo.y; y <= q.hi.y; ++y)
            for (int32_t z = q.lo.z; z <= q.hi.z; ++z) {
                const Slot& s = table_[SlotOf(Key(x, y, z))];
                if (s.key == kEmptyKey) continue;
                for (uint32_t n = s.head; n != kNone; n = nodes_[n].next) {
                    const uint32_t p = nodes_[n].proxy;
                    if (!FirstShared(ranges_[p], q, {x, y, z})) continue;
                    if (AabbOverlap(bounds_[p], box)) visit(p);
                }
            }
}

}  // namespace engine
