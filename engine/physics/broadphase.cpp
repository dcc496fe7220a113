// Broadphase: building the spatial hash and finding overlapping pairs.
#include "engine/physics/broadphase.h"

#include <cmath>
#include <limits>

namespace engine {

int32_t Broadphase::CoordOf(float v) const {
    // In float: builds and queries use this one function, so they agree on every cell.
    const float c = std::floor(v * invCell_);
    if (!(c >= float(-kLimit))) return c != c ? 0 : -kLimit;  // a NaN box overlaps nothing
    if (c > float(kLimit)) return kLimit;
    return int32_t(c);
}

Broadphase::Range Broadphase::RangeOf(const Aabb& b) const {
    if (flatY_)
        return {{CoordOf(b.min.x), 0, CoordOf(b.min.z)}, {CoordOf(b.max.x), 0, CoordOf(b.max.z)}};
    return {{CoordOf(b.min.x), CoordOf(b.min.y), CoordOf(b.min.z)},
            {CoordOf(b.max.x), CoordOf(b.max.y), CoordOf(b.max.z)}};
}

void Broadphase::Build(const std::vector<Aabb>& bounds) {
    bounds_.assign(bounds.begin(), bounds.end());
    const size_t n = bounds_.size();

    // Cell edge: twice the size that nine boxes in ten fit within, so most cover one or two
    // cells per axis (fewer entries beat fewer boxes per cell); bigger ones cover more or are
    // kept apart.
    sizes_.clear();
    for (const Aabb& b : bounds_) {
        const Vec3 d = b.max - b.min;
        const float s = std::max({d.x, d.y, d.z});
        if (std::isfinite(s) && s > 0) sizes_.push_back(s);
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
    float yLo = std::numeric_limits<float>::infinity(), yHi = -yLo;
    for (const Aabb& b : bounds_) {
        yLo = std::min(yLo, b.min.y);
        yHi = std::max(yHi, b.max.y);
    }
    flatY_ = !(yHi - yLo > 4 * cell_);

    ranges_.resize(n);
    large_.assign(n, 0);
    largeList_.clear();
    entries_.clear();
    occupiedLo_ = {kLimit, kLimit, kLimit};
    occupiedHi_ = {-kLimit, -kLimit, -kLimit};
    for (uint32_t i = 0; i < uint32_t(n); ++i) {
        const Range r = RangeOf(bounds_[i]);
        ranges_[i] = r;
        const uint64_t cells = uint64_t(r.hi.x - r.lo.x + 1) * uint64_t(r.hi.y - r.lo.y + 1) *
                               uint64_t(r.hi.z - r.lo.z + 1);
        if (cells > kMaxCellsPerProxy) {
            large_[i] = 1;
            largeList_.push_back(i);
            continue;
        }
        occupiedLo_ = {std::min(occupiedLo_.x, r.lo.x), std::min(occupiedLo_.y, r.lo.y),
                       std::min(occupiedLo_.z, r.lo.z)};
        occupiedHi_ = {std::max(occupiedHi_.x, r.hi.x), std::max(occupiedHi_.y, r.hi.y),
                       std::max(occupiedHi_.z, r.hi.z)};
        for (int32_t x = r.lo.x; x <= r.hi.x; ++x)
            for (int32_t y = r.lo.y; y <= r.hi.y; ++y)
                for (int32_t z = r.lo.z; z <= r.hi.z; ++z) entries_.push_back({Key(x, y, z), i});
    }

    // Counting sort into buckets; scattering in proxy order keeps each bucket in proxy order.
    size_t table = 2;
    bucketBits_ = 1;
    while (table < entries_.size() * 2 && bucketBits_ < 30) {
        table *= 2;
        ++bucketBits_;
    }
    bucketStart_.assign(table + 1, 0);
    for (const Entry& e : entries_) ++bucketStart_[BucketOf(e.key) + 1];
    for (size_t b = 0; b < table; ++b) bucketStart_[b + 1] += bucketStart_[b];
    buckets_.resize(entries_.size());
    for (const Entry& e : entries_) {
        const size_t b = BucketOf(e.key);
        buckets_[bucketStart_[b]++] = e;
    }
    // The scatter moved every start to the next bucket's start: shift them back.
    for (size_t b = table; b > 0; --b) bucketStart_[b] = bucketStart_[b - 1];
    bucketStart_[0] = 0;
}

void Broadphase::CollectPairs(std::vector<std::pair<uint32_t, uint32_t>>& out) const {
    out.clear();
    // Walk the entries, not the (mostly empty) table: each entry meets those after it in its
    // bucket.
    for (uint32_t a = 0; a < uint32_t(buckets_.size()); ++a) {
        const Entry& ea = buckets_[a];
        const uint32_t end = bucketStart_[BucketOf(ea.key) + 1];
        if (a + 1 == end) continue;
        const Range& ra = ranges_[ea.proxy];
        const Cell cell = CellOf(ea.key);
        for (uint32_t b = a + 1; b < end; ++b) {
            const Entry& eb = buckets_[b];
            // Same cell (a bucket may mix cells), two proxies, and this cell first shared.
            if (eb.key != ea.key || eb.proxy == ea.proxy) continue;
            if (!FirstShared(ra, ranges_[eb.proxy], cell)) continue;
            if (AabbOverlap(bounds_[ea.proxy], bounds_[eb.proxy]))
                out.emplace_back(ea.proxy, eb.proxy);
        }
    }
    // Kept-apart boxes against every other box; a pair of them once, from the lower index.
    for (uint32_t i : largeList_)
        for (uint32_t j = 0; j < uint32_t(bounds_.size()); ++j) {
            if (j == i || (large_[j] && j < i)) continue;
            if (AabbOverlap(bounds_[i], bounds_[j]))
                out.emplace_back(std::min(i, j), std::max(i, j));
        }
}

}  // namespace engine
