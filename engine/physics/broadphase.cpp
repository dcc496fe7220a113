// Broadphase: the cells kept between steps, moves, and finding overlapping pairs.
#include "engine/physics/broadphase.h"

#include <cmath>
#include <limits>

namespace engine {

int32_t Broadphase::CoordOf(float v) const {
    // In float: inserts and queries use this one function, so they agree on every cell.
    const float c = v * invCell_;
    if (!(c >= float(-kLimit))) return c != c ? 0 : -kLimit;  // a NaN box overlaps nothing
    if (c > float(kLimit)) return kLimit;
    // floor without a library call: truncation, one down for negative fractions.
    const int32_t i = int32_t(c);
    return float(i) > c ? i - 1 : i;
}

Broadphase::Range Broadphase::RangeOf(const Aabb& b) const {
    if (flatY_)
        return {{CoordOf(b.min.x), 0, CoordOf(b.min.z)}, {CoordOf(b.max.x), 0, CoordOf(b.max.z)}};
    return {{CoordOf(b.min.x), CoordOf(b.min.y), CoordOf(b.min.z)},
            {CoordOf(b.max.x), CoordOf(b.max.y), CoordOf(b.max.z)}};
}

void Broadphase::ChooseCellSize() {
    // Cell edge: twice the size that nine boxes in ten fit within, so most cover one or two
    // cells per axis (fewer entries beat fewer boxes per cell); bigger ones cover more or are
    // kept apart.
    sizes_.clear();
    float yLo = std::numeric_limits<float>::infinity(), yHi = -yLo;
    for (size_t i = 0; i < bounds_.size(); ++i) {
        if (kind_[i] == kFree) continue;
        const Aabb& b = bounds_[i];
        const Vec3 d = b.max - b.min;
        const float s = std::max({d.x, d.y, d.z});
        if (std::isfinite(s) && s > 0) sizes_.push_back(s);
        yLo = std::min(yLo, b.min.y);
        yHi = std::max(yHi, b.max.y);
    }
    cell_ = 1;
    if (!sizes_.empty()) {
        auto nth = sizes_.begin() + std::ptrdiff_t(sizes_.size() * 9 / 10);
        std::nth_element(sizes_.begin(), nth, sizes_.end());
        cell_ = std::clamp(*nth * 2.0f, 1e-3f, 1e6f);
    }
    invCell_ = 1.0f / cell_;
    // A flat field (everything within a few cells of height, as a playing field is): one
    // layer of cells in y, so each box takes fewer entries. Only speed depends on it.
    flatY_ = !(yHi - yLo > 4 * cell_);
    chosenAt_ = live_;
}

void Broadphase::Rehash(size_t cells) {
    size_t size = 16;
    while (size < cells * 4) size *= 2;
    // Into the spare table, so that a warm hash allocates nothing when it drops empty cells.
    spare_.swap(table_);
    table_.assign(size, {kEmptyKey, kNone});
    mask_ = size - 1;
    usedSlots_ = 0;
    for (const Slot& s : spare_) {
        if (s.key == kEmptyKey || s.head == kNone) continue;
        table_[SlotOf(s.key)] = s;
        ++usedSlots_;
    }
}

void Broadphase::Insert(uint32_t p) {
    const Range& r = ranges_[p];
    if (CellCount(r) > kMaxCellsPerProxy) {
        kind_[p] = kLarge;
        largeAt_[p] = uint32_t(largeList_.size());
        largeList_.push_back(p);
        return;
    }
    kind_[p] = kCelled;
    firstNode_[p] = kNone;
    for (int32_t x = r.lo.x; x <= r.hi.x; ++x)
        for (int32_t y = r.lo.y; y <= r.hi.y; ++y)
            for (int32_t z = r.lo.z; z <= r.hi.z; ++z) {
                const uint64_t key = Key(x, y, z);
                if ((usedSlots_ + 1) * 2 > table_.size()) Rehash(usedSlots_ + 1);
                Slot& s = table_[SlotOf(key)];
                if (s.key == kEmptyKey) {
                    s = {key, kNone};
                    ++usedSlots_;
                }
                uint32_t n = freeNode_;
                if (n != kNone) {
                    freeNode_ = nodes_[n].next;
                } else {
                    n = uint32_t(nodes_.size());
                    nodes_.push_back({});
                }
                nodes_[n] = {key, p, s.head, kNone, firstNode_[p]};
                if (s.head != kNone) nodes_[s.head].prev = n;
                s.head = n;
                firstNode_[p] = n;
            }
}

void Broadphase::Unlink(uint32_t p) {
    if (kind_[p] == kLarge) {
        const uint32_t at = largeAt_[p];
        const uint32_t last = largeList_.back();
        largeList_[at] = last;
        largeAt_[last] = at;
        largeList_.pop_back();
    } else if (kind_[p] == kCelled) {
        for (uint32_t n = firstNode_[p]; n != kNone;) {
            Node& node = nodes_[n];
            if (node.prev != kNone)
                nodes_[node.prev].next = node.next;
            else
                table_[SlotOf(node.key)].head = node.next;
            if (node.next != kNone) nodes_[node.next].prev = node.prev;
            const uint32_t own = node.own;
            node.next = freeNode_;
            freeNode_ = n;
            n = own;
        }
        firstNode_[p] = kNone;
    }
    kind_[p] = kFree;
}

void Broadphase::Relist() {
    ChooseCellSize();
    nodes_.clear();
    freeNode_ = kNone;
    largeList_.clear();
    table_.clear();
    Rehash(live_);
    for (uint32_t p = 0; p < uint32_t(bounds_.size()); ++p) {
        if (kind_[p] == kFree) continue;
        ranges_[p] = RangeOf(bounds_[p]);
        Insert(p);
    }
}

void Broadphase::Build(const std::vector<Aabb>& bounds) {
    const size_t n = bounds.size();
    bounds_.assign(bounds.begin(), bounds.end());
    ranges_.resize(n);
    kind_.assign(n, kCelled);
    firstNode_.assign(n, kNone);
    largeAt_.assign(n, 0);
    freeProxies_.clear();
    live_ = n;
    Relist();
}

uint32_t Broadphase::Add(const Aabb& box) {
    uint32_t p;
    if (!freeProxies_.empty()) {
        p = freeProxies_.back();
        freeProxies_.pop_back();
        bounds_[p] = box;
    } else {
        p = uint32_t(bounds_.size());
        bounds_.push_back(box);
        ranges_.push_back({});
        kind_.push_back(kFree);
        firstNode_.push_back(kNone);
        largeAt_.push_back(0);
    }
    ++live_;
    // The cell size follows the boxes: chosen again once their count has doubled.
    if (live_ >= 16 && live_ >= chosenAt_ * 2) {
        kind_[p] = kCelled;
        Relist();
        return p;
    }
    if (table_.empty()) Rehash(live_);
    ranges_[p] = RangeOf(box);
    Insert(p);
    return p;
}

void Broadphase::Move(uint32_t p, const Aabb& box) {
    bounds_[p] = box;
    const Range r = RangeOf(box);
    const Range& was = ranges_[p];
    if (r.lo.x == was.lo.x && r.lo.y == was.lo.y && r.lo.z == was.lo.z && r.hi.x == was.hi.x &&
        r.hi.y == was.hi.y && r.hi.z == was.hi.z)
        return;  // the same cells: only the box changed
    Unlink(p);
    ranges_[p] = r;
    Insert(p);
}

void Broadphase::Remove(uint32_t p) {
    if (p >= kind_.size() || kind_[p] == kFree) return;
    Unlink(p);
    freeProxies_.push_back(p);
    --live_;
    if (live_ >= 16 && live_ * 2 <= chosenAt_) Relist();
}

void Broadphase::CollectPairs(std::vector<std::pair<uint32_t, uint32_t>>& out) const {
    out.clear();
    // Each cell's list against itself: a proxy is listed once per cell it covers.
    for (const Slot& s : table_) {
        if (s.key == kEmptyKey || s.head == kNone) continue;
        const Cell cell = CellOf(s.key);
        for (uint32_t a = s.head; a != kNone; a = nodes_[a].next) {
            const uint32_t pa = nodes_[a].proxy;
            for (uint32_t b = nodes_[a].next; b != kNone; b = nodes_[b].next) {
                const uint32_t pb = nodes_[b].proxy;
                if (!FirstShared(ranges_[pa], ranges_[pb], cell)) continue;
                if (AabbOverlap(bounds_[pa], bounds_[pb]))
                    out.emplace_back(std::min(pa, pb), std::max(pa, pb));
            }
        }
    }
    // Kept-apart boxes against every other box; a pair of them once, from the lower index.
    for (uint32_t i : largeList_)
        for (uint32_t j = 0; j < uint32_t(bounds_.size()); ++j) {
            if (j == i || kind_[j] == kFree || (kind_[j] == kLarge && j < i)) continue;
            if (AabbOverlap(bounds_[i], bounds_[j]))
                out.emplace_back(std::min(i, j), std::max(i, j));
        }
}

}  // namespace engine
